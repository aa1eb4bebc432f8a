#include "boxanswerer.h"
#include "filebytes.h"
#include "gamefiletest.h"
#include "journaldriver.h"
#include "pagefile.h"
#include "storefixture.h"
#include "windowdriver.h"

#include "store/recoverycopy.h"
#include "ui/layout.h"
#include "ui/season/archivewindow.h"
#include "ui/usersettings.h"

#include <QAccessible>
#include <QClipboard>
#include <QProcess>
#include <QSettings>
#include <QTableView>

#include <csignal>

using namespace Qt::StringLiterals;
using namespace brelu;

namespace {

// The turns of the puzzle played below, as the journal keeps them: number,
// proposal, found, left, mismatch word, player.
struct Expected
{
    qint32 number;
    QString proposal;
    qint64 found, left;
    qint32 mismatchWord;
    QString player;
};

void compareTurns(const QList<Turn> &turns, const QList<Expected> &expected)
{
    QCOMPARE(turns.size(), expected.size());
    for (qsizetype i = 0; i < turns.size(); ++i) {
        const Turn &t = turns.at(i);
        const Expected &e = expected.at(i);
        QCOMPARE(t.number, e.number);
        QCOMPARE(t.proposal, e.proposal);
        QCOMPARE(t.found, e.found);
        QCOMPARE(t.left, e.left);
        QCOMPARE(t.mismatchWord, e.mismatchWord);
        QCOMPARE(t.player, e.player);
        QVERIFY(qAbs(t.when - QDateTime::currentMSecsSinceEpoch()) < 3'600'000);
    }
}

QAction *item(const Window &w, const QString &name)
{
    return w.form.findChild<QAction *>(name);
}

const QList<Expected> Played = {
    {1, u"LE CHOU DORS"_s, 7, 3, 0, u"Zoé"_s},
    // CHIEN and CHAT differ in length: the dialog opened on the second word.
    {2, u"LE CHIEN DORT"_s, 0, 3, 2, u"Léon"_s},
    {3, u"LE CHAT DORT"_s, 3, 0, 0, u"Ana"_s},
};

} // namespace

class JournalTest : public GameFileTest
{
    Q_OBJECT

private Q_SLOTS:
    // A whole puzzle through the window with three players: the journal, the
    // tally and the winner, the summary post, undo and redo of a turn and a
    // name, the file after "Enregistrer" and the journal at the next start.
    void wholePuzzle()
    {
        {
            Window w(m_page);
            QVERIFY(w.started);
            w.type(w.ref(), u"le chat dort"_s);
            w.click(u"init"_s);
            journaldriver::playTurn(w.form, u"Zoé"_s, u"LE CHOU DORS"_s);
            journaldriver::playTurn(w.form, u"  Léo "_s, u"LE CHIEN DORT"_s);
            JournalWindow *journal = w.form.journalWindow();
            QVERIFY(journal && journal->isVisible());
            // One window at a time: the item shows the same one.
            QCOMPARE(journaldriver::open(w.form), journal);
            journaldriver::playTurn(w.form, u"Ana"_s, u"LE CHAT DORT"_s);
            QCOMPARE(w.soluce()->toPlainText(), u"LE CHAT DORT"_s);
            // Each turn unnames the next player, and its field shows it.
            QCOMPARE(w.form.page().journal.nextPlayer(), QString());
            QCOMPARE(journal->findChild<QLineEdit *>(u"journal_joueur"_s)->text(), QString());

            // The master corrects a name in its cell: a step of its own.
            JournalModel *model = journal->model();
            QCOMPARE(model->data(model->index(1, JournalModel::PlayerColumn)), u"Léo"_s);
            QVERIFY(model->setData(model->index(1, JournalModel::PlayerColumn), u"Léon"_s));
            compareTurns(w.form.page().journal.turns(), Played);
            QCOMPARE(item(w, u"menu_undo"_s)->text(), u"&Annuler le nom du joueur"_s);

            // The table, newest last and in view; the tally, the winner.
            QCOMPARE(model->rowCount(), 3);
            QCOMPARE(model->headerData(5, Qt::Horizontal), u"À placer"_s);
            QCOMPARE(model->data(model->index(2, JournalModel::ProposalColumn)), u"LE CHAT DORT"_s);
            QTableView *table = journal->table();
            QVERIFY(table->visualRect(model->index(2, 0)).intersects(table->viewport()->rect()));
            QCOMPARE(journal->findChild<QLabel *>(u"journal_bilan"_s)->text(),
                     u"Lettres trouvées par joueur :\nZoé : 7 point(s), 7 lettre(s) en 1 tour(s)\n"
                     u"Ana : 3 point(s), 3 lettre(s) en 1 tour(s)\n"
                     u"Léon : 0 point(s), 0 lettre(s) en 1 tour(s)\nGagnant : Ana"_s);

            // «Copier le bilan», through the clipboard as "Copier" goes.
            QTest::mouseClick(journal->findChild<QPushButton *>(u"journal_copier_bilan"_s),
                              Qt::LeftButton);
            QCOMPARE(QGuiApplication::clipboard()->text(),
                     u"[font=Courier New][size=5]LE CHAT DORT[/size][/font]\r"
                     u"\r[b]Bilan de la partie[/b]\r"
                     u"[b]Zoé[/b] : 7 point(s), 7 lettre(s) trouvée(s) en 1 tour(s)\r"
                     u"[b]Ana[/b] : 3 point(s), 3 lettre(s) trouvée(s) en 1 tour(s)\r"
                     u"[b]Léon[/b] : 0 point(s), 0 lettre(s) trouvée(s) en 1 tour(s)\r"
                     u"\r[b][color=#FF0000]Bravo Ana, c'est gagné ![/color][/b]\r"_s);

            // Undo the name, then the turn; redo both.
            item(w, u"menu_undo"_s)->trigger();
            QCOMPARE(w.form.page().journal.turns().at(1).player, u"Léo"_s);
            QCOMPARE(model->data(model->index(1, JournalModel::PlayerColumn)), u"Léo"_s);
            QCOMPARE(item(w, u"menu_undo"_s)->text(), u"&Annuler Générer"_s);
            item(w, u"menu_undo"_s)->trigger();
            QCOMPARE(w.form.page().journal.turns().size(), 2);
            QCOMPARE(model->rowCount(), 2);
            QCOMPARE(w.soluce()->toPlainText(), u"LE CH** DOR*"_s);
            QVERIFY(journal->findChild<QLabel *>(u"journal_bilan"_s)
                        ->text()
                        .endsWith(u"Léo : 0 point(s), 0 lettre(s) en 1 tour(s)"_s));
            item(w, u"menu_redo"_s)->trigger();
            item(w, u"menu_redo"_s)->trigger();
            compareTurns(w.form.page().journal.turns(), Played);
            QCOMPARE(model->rowCount(), 3);

            // Saved: nothing to lose, until a name changes.
            journaldriver::nameNext(journal, u"Ana"_s);
            QVERIFY(!w.form.page().isInFile());
            w.click(u"record"_s);
            QVERIFY(w.form.page().isInFile());
            SqlFile sql(m_page);
            QCOMPARE(sql.value(u"SELECT group_concat(tour || ':' || proposition || ':' || "
                               u"trouvées || ':' || restantes || ':' || mot_différent || ':' || "
                               u"joueur, ' / ') FROM (SELECT * FROM tours ORDER BY rang)"_s),
                     u"1:LE CHOU DORS:7:3:0:Zoé / 2:LE CHIEN DORT:0:3:2:Léon / "
                     u"3:LE CHAT DORT:3:0:0:Ana"_s);
            QCOMPARE(sql.value(u"SELECT phrase || '|' || joueur_suivant FROM partie"_s),
                     u"LE CHAT DORT|Ana"_s);
            journaldriver::nameNext(journal, u"Zoé"_s);
            QVERIFY(!w.form.page().isInFile());
            BoxAnswerer no(QMessageBox::No);
            w.click(u"quit"_s);
            QCOMPARE(no.count, 1);
            QCOMPARE(w.ends, 0);
            item(w, u"menu_undo"_s)->trigger();
            QVERIFY(w.form.page().isInFile());
            journal->close();
        }
        // The next start reads the journal once its first frame is out.
        Window w(m_page);
        QVERIFY(w.started);
        QTRY_COMPARE(w.form.page().journal.turns().size(), 3);
        compareTurns(w.form.page().journal.turns(), Played);
        QCOMPARE(w.form.page().journal.nextPlayer(), u"Ana"_s);
        QVERIFY(w.form.page().isInFile());
        // The window opens where the master left it, its field on the next player.
        JournalWindow *journal = journaldriver::open(w.form);
        QCOMPARE(journal->findChild<QLineEdit *>(u"journal_joueur"_s)->text(), u"Ana"_s);
        QVERIFY(
            QSettings(userSettingsFile(), QSettings::IniFormat).contains(u"journal/geometry"_s));
        QCOMPARE(journal->model()->rowCount(), 3);
    }

    // The journal window by the keyboard alone: a dialog to a screen reader
    // under its title, Tab from the table to each control and round, the
    // table's caption and the field's mnemonics, a Joueur cell edited, and
    // Escape closing the window with the focus back where it was.
    void walkedByKeyboard()
    {
        Window w(m_page);
        QVERIFY(w.started);
        w.type(w.ref(), u"le chat dort"_s);
        w.click(u"init"_s);
        journaldriver::playTurn(w.form, u"Zoé"_s, u"LE CHOU DORS"_s);
        journaldriver::playTurn(w.form, u"Léo"_s, u"LE CHAT DORS"_s);
        w.form.journalWindow()->close();
        w.ref()->setFocus(Qt::MouseFocusReason);
        JournalWindow *journal = journaldriver::open(w.form);
        QVERIFY(QTest::qWaitForWindowActive(journal));
        QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(journal);
        QCOMPARE(heard->role(), QAccessible::Dialog);
        QCOMPARE(heard->text(QAccessible::Name), u"Journal de la partie"_s);

        const auto key = [](int key, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
            return QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                               : QString();
        };
        // The window gives the focus back to the control that last had it.
        QTRY_COMPARE(QApplication::focusWidget(),
                     journal->findChild<QLineEdit *>(u"journal_joueur"_s));
        QCOMPARE(key(Qt::Key_O, Qt::AltModifier), u"journal_tours"_s);
        QTableView *table = journal->table();
        QStringList walked;
        for (int i = 0; i < 4; ++i)
            walked << key(Qt::Key_Tab);
        QCOMPARE(walked, (QStringList{u"journal_joueur"_s, u"journal_bilan"_s,
                                      u"journal_copier_bilan"_s, u"journal_tours"_s}));
        QCOMPARE(key(Qt::Key_Backtab, Qt::ShiftModifier), u"journal_copier_bilan"_s);
        QCOMPARE(key(Qt::Key_J, Qt::AltModifier), u"journal_joueur"_s);
        QCOMPARE(key(Qt::Key_O, Qt::AltModifier), u"journal_tours"_s);
        QCOMPARE(table->model()->rowCount(), 2);
        // The tally is heard whole, from its Tab stop.
        QAccessibleInterface *tally =
            QAccessible::queryAccessibleInterface(journal->findChild<QLabel *>(u"journal_bilan"_s));
        QCOMPARE(tally->text(QAccessible::Name),
                 u"Lettres trouvées par joueur :\nZoé : 7 point(s), 7 lettre(s) en 1 tour(s)\n"
                 u"Léo : 2 point(s), 2 lettre(s) en 1 tour(s)"_s);

        // F2 on the newest turn, current: an editor of its Joueur cell named
        // after its turn; Return gives the name to the turn and the focus
        // back to the table.
        QCOMPARE(table->currentIndex(), journal->model()->index(1, JournalModel::PlayerColumn));
        key(Qt::Key_F2);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor && table->isAncestorOf(editor));
        QCOMPARE(QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Name),
                 u"Joueur du tour 2"_s);
        editor->selectAll();
        QTest::keyClicks(editor, u"Leon"_s);
        key(Qt::Key_Return); // the editor commits once back in the event loop
        QTRY_COMPARE(w.form.page().journal.turns().at(1).player, u"Leon"_s);
        QCOMPARE(QApplication::focusWidget(), table);
        QVERIFY(journal->isVisible());

        key(Qt::Key_Escape);
        QVERIFY(!journal->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), w.ref());
        QVERIFY(
            QSettings(userSettingsFile(), QSettings::IniFormat).contains(u"journal/geometry"_s));
    }

    // In each season's window every mnemonic is its own; the journal's, and
    // the archive's captions, are none of Form1's buttons' or menus', whose
    // keys may work there too.
    void mnemonicsApart()
    {
        Window w(m_page);
        QVERIFY(w.started);
        QList<QKeySequence> form;
        for (const ControlPlace &place : MainWindowControls)
            form << QKeySequence::mnemonic(place.caption.toString());
        for (const MenuEntry &menu : MainWindowMenus) {
            if (menu.opensMenu)
                form << QKeySequence::mnemonic(menu.caption.toString());
        }
        form.removeAll(QKeySequence());
        w.form.findChild<QAction *>(u"menu_archive"_s)->trigger();
        const std::pair<QWidget *, bool> windows[] = {{journaldriver::open(w.form), true},
                                                      {w.form.archiveWindow(), false}};
        for (const auto &[window, buttonsApart] : windows) {
            QList<QKeySequence> taken;
            const auto take = [&](const QString &caption, bool apart) {
                const QKeySequence key = QKeySequence::mnemonic(caption);
                QVERIFY2(!key.isEmpty() && !taken.contains(key), qPrintable(caption));
                QVERIFY2(!apart || !form.contains(key), qPrintable(caption));
                taken << key;
            };
            for (const QLabel *label : window->findChildren<QLabel *>()) {
                if (label->buddy())
                    take(label->text(), true);
            }
            for (const QPushButton *button : window->findChildren<QPushButton *>())
                take(button->text(), buttonsApart);
            QVERIFY(taken.size() >= 3);
        }
    }

    // Initialiser ends the puzzle: the journal starts empty, and its undo
    // gives the whole journal back.
    void initialiseEmptiesTheJournal()
    {
        Window w(m_page);
        QVERIFY(w.started);
        w.type(w.ref(), u"le chat"_s);
        w.click(u"init"_s);
        // Ctrl+J from a text box opens the window; the box keeps its text.
        w.press(w.ref(), Qt::Key_J, Qt::ControlModifier);
        QVERIFY(w.form.journalWindow() && w.form.journalWindow()->isVisible());
        QCOMPARE(w.form.page().ref, u"LE CHAT"_s);
        journaldriver::playTurn(w.form, u"Zoé"_s, u"LE CHAT"_s);
        w.type(w.ref(), u"x"_s);
        w.click(u"init"_s);
        QCOMPARE(w.form.page().journal.turns().size(), 0);
        QCOMPARE(w.form.journalWindow()->model()->rowCount(), 0);
        QCOMPARE(w.form.page().journal.sentence(), u"XLE CHAT"_s);
        item(w, u"menu_undo"_s)->trigger();
        QCOMPARE(w.form.page().journal.turns().size(), 1);
        QCOMPARE(w.form.page().journal.sentence(), u"LE CHAT"_s);
        QCOMPARE(w.form.journalWindow()->model()->rowCount(), 1);
    }

    // The program killed with unsaved turns: its recovery copy gives them
    // back at the next start, names and all, and the file is untouched.
    void killedRunKeepsTheTurns()
    {
        const QByteArray saved = contents(m_page);
        QProcess player;
        startPlayer(player, {m_page});
        QVERIFY2(player.waitForStarted(), qPrintable(player.errorString()));
        QByteArray output;
        QTRY_VERIFY_WITH_TIMEOUT((output += player.readAllStandardOutput()).contains("played"),
                                 10000);
        const RecoveryCopy copy(m_page);
        const auto turnsInCopy = [&copy] {
            const RecoveryCopy::Reading reading = copy.read();
            return reading.content.journal ? reading.content.journal->turns.size() : -1;
        };
        QTRY_COMPARE_WITH_TIMEOUT(turnsInCopy(), 2, 10000);
        QCOMPARE(::kill(pid_t(player.processId()), SIGKILL), 0);
        QVERIFY(player.waitForFinished(10000));
        QCOMPARE(player.exitStatus(), QProcess::CrashExit);
        QCOMPARE(contents(m_page), saved);

        BoxAnswerer yes(QMessageBox::Yes);
        Window w(m_page);
        QVERIFY(w.started);
        QCOMPARE(yes.count, 1);
        const QList<Turn> &turns = w.form.page().journal.turns();
        QCOMPARE(turns.size(), 2);
        QCOMPARE(turns.at(0).player, u"Zoé"_s);
        QCOMPARE(turns.at(1).player, u"Léo 🦊"_s);
        QCOMPARE(turns.at(1).found, 2);
        QCOMPARE(w.form.page().journal.nextPlayer(), u"Ana"_s);
        QVERIFY(!w.form.page().isInFile());
        w.click(u"record"_s);
        SqlFile sql(m_page);
        QCOMPARE(sql.value(u"SELECT count(*) FROM tours"_s), u"2"_s);
    }
};

QTEST_MAIN(JournalTest)
#include "journal_test.moc"
