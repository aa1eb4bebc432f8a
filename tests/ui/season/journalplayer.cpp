// ui_journal_player PAGE [NEXT]: the program's window on the page file PAGE,
// started as the program starts it (offscreen here), where a puzzle is
// initialised, two turns of two named players are played and a third
// player is named for the next turn («Ana»), and with NEXT
// a new puzzle initialised on that reference, which keeps the first among
// the puzzles played before; prints "played" once they are, then runs until
// it is killed. The journal and the season tests run it.

#include "journaldriver.h"

#include "ui/application.h"
#include "ui/programrun.h"

#include <QPlainTextEdit>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    const QByteArray session = brelu::SessionClient::takeAddress();
    brelu::Application app(argc, argv);
    if (app.arguments().size() != 2 && app.arguments().size() != 3)
        return 2;
    const QString next = app.arguments().value(2);
    brelu::ProgramRun run(session);
    if (!run.start(brelu::PageLocation{app.arguments().at(1), {}, {}}))
        return 1;
    brelu::Form1 &window = run.window();
    QTimer::singleShot(0, &window, [&window, next] {
        auto *ref = window.findChild<QPlainTextEdit *>(u"ref"_s);
        ref->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(ref, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(ref, u"LE CHAT DORT"_s);
        QTest::mouseClick(window.findChild<QPushButton *>(u"init"_s), Qt::LeftButton);
        journaldriver::playTurn(window, u"Zoé"_s, u"LE CHOU DORS"_s);
        journaldriver::playTurn(window, u"Léo 🦊"_s, u"LE CHAT DORS"_s);
        journaldriver::nameNext(journaldriver::open(window), u"Ana"_s);
        if (!next.isEmpty()) {
            ref->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(ref, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(ref, next);
            QTest::mouseClick(window.findChild<QPushButton *>(u"init"_s), Qt::LeftButton);
        }
        std::printf("played\n");
        std::fflush(stdout);
    });
    return run.exec();
}
