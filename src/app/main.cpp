#include "store/pagestore.h"
#include "ui/application.h"
#include "ui/mainwindow.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    brelu::Application app(argc, argv);

    // Qt's own texts (Yes and No in the boxes) follow the desktop's language.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale::system(), u"qtbase"_s, u"_"_s,
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTexts);

    brelu::Form1 window([] { QCoreApplication::exit(0); });
    if (!window.StartUp(brelu::PageStore::defaultPath()))
        return 1;
    window.show();
    return app.exec();
}
