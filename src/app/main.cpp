#include "commandline.h"
#include "store/pagestore.h"
#include "ui/application.h"
#include "ui/mainwindow.h"
#include "ui/terminationwatcher.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    // --help and --version answer before any display is opened or page touched.
    if (const std::optional<int> answered = brelu::answerCommandLine(argc, argv))
        return *answered;
    brelu::Application app(argc, argv);
    // Before anything else, so that no signal finds the default action (an
    // end with no clean-up) once the page file is held.
    brelu::TerminationWatcher termination;

    // Qt's own texts (Yes and No in the boxes) follow the desktop's language.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale::system(), u"qtbase"_s, u"_"_s,
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);

    brelu::Form1 window([] { QCoreApplication::exit(0); });
    QObject::connect(&termination, &brelu::TerminationWatcher::endRequested, &window,
                     &brelu::Form1::endUnasked);
    if (!window.StartUp(brelu::PageStore::defaultLocation()))
        return 1;
    window.show();
    const int code = app.exec();
    // A run that a signal ended, cleanly, still says which signal it was.
    return termination.signalNumber() != 0 ? 128 + termination.signalNumber() : code;
}
