// ui_recovery_typist PAGE: the program's window on the page file PAGE, started
// and ended as the program does (offscreen here), with a proposal and a pool
// typed into it; prints "typed" once the keys are in, then runs until a
// signal ends it or it is killed. The recovery test kills it.

#include "ui/application.h"
#include "ui/mainwindow.h"
#include "ui/terminationwatcher.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    brelu::Application app(argc, argv);
    brelu::TerminationWatcher termination;
    if (app.arguments().size() != 2)
        return 2;
    brelu::Form1 window([] { QCoreApplication::exit(0); });
    QObject::connect(&termination, &brelu::TerminationWatcher::endRequested, &window,
                     &brelu::Form1::endUnasked);
    if (!window.StartUp(app.arguments().at(1)))
        return 1;
    window.show();
    QTimer::singleShot(0, &window, [&window] {
        auto *propal = window.findChild<QTextEdit *>(u"propal"_s);
        propal->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(propal, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(propal, u"LE RAT DORT"_s);
        auto *lettres = window.findChild<QPlainTextEdit *>(u"lettres"_s);
        lettres->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(lettres, u"Z "_s);
        std::printf("typed\n");
        std::fflush(stdout);
    });
    const int code = app.exec();
    return termination.signalNumber() != 0 ? 128 + termination.signalNumber() : code;
}
