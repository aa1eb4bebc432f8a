#include "gamefiletest.h"
#include "journaldriver.h"
#include "windowdriver.h"

#include "ui/usersettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QShortcut>
#include <QStringListModel>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace brelu;

namespace {

// A key as the master presses it: to whatever has the focus.
void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus, "no control has the focus");
    QTest::keyClick(focus, key, modifiers);
}

// A text copied on the forum, pasted with Ctrl+V where the focus is.
void paste(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    press(Qt::Key_V, Qt::ControlModifier);
}

// The Alt keys a window answers: its captions' and buttons' mnemonics, its
// menu bar's, and its own keys; Ctrl ones left out.
QStringList altKeysOf(const QWidget *window)
{
    QList<QKeySequence> keys;
    // Its own controls, not those of the windows it owns.
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (label->window() == window && label->buddy())
            keys << QKeySequence::mnemonic(label->text());
    }
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->window() == window)
            keys << QKeySequence::mnemonic(button->text());
    }
    if (const auto *main = qobject_cast<const QMainWindow *>(window)) {
        for (const QAction *menu : main->menuBar()->actions())
            keys << QKeySequence::mnemonic(menu->text());
    }
    for (const QShortcut *shortcut : window->findChildren<QShortcut *>()) {
        if (shortcut->parentWidget()->window() == window)
            keys << shortcut->key();
    }
    for (const QAction *action : window->actions())
        keys << action->shortcuts();
    QStringList alt;
    for (const QKeySequence &key : keys) {
        if (!key.isEmpty() && key[0].keyboardModifiers() == Qt::AltModifier)
            alt << key.toString();
    }
    return alt;
}

QString nameOf(const QWidget *widget)
{
    return widget ? widget->objectName() : u"(none)"_s;
}

} // namespace

// A step of a test that goes no further once it failed.
#define STEP(call)                                                                                 \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

class TurnKeysTest : public GameFileTest
{
    Q_OBJECT

    // The focus, once the key's effect is out (a mnemonic clicks after a moment).
    static void focusIs(const QString &name)
    {
        QTRY_COMPARE(nameOf(QApplication::focusWidget()), name);
    }

    static QString tally(const Window &w)
    {
        return w.form.journalWindow()->findChild<QLabel *>(u"journal_bilan"_s)->text();
    }

    static QLineEdit *nextPlayer(const Window &w)
    {
        return w.form.journalWindow()->findChild<QLineEdit *>(u"journal_joueur"_s);
    }

    // The player one key away: Alt+J, the name pasted, Return, and the focus
    // back in the proposal with its whole text selected, the journal as it was.
    static void name(const Window &w, const QString &player, qsizetype turns)
    {
        press(Qt::Key_J, Qt::AltModifier);
        focusIs(u"journal_joueur"_s);
        QVERIFY(w.form.journalWindow()->isVisible());
        QCOMPARE(w.form.page().journal.turns().size(), turns);
        QCOMPARE(nextPlayer(w)->selectedText(), nextPlayer(w)->text());
        if (!player.isEmpty()) {
            paste(player);
            QCOMPARE(nextPlayer(w)->text(), player);
            focusIs(u"journal_joueur"_s);
        }
        press(Qt::Key_Return);
        focusIs(u"propal"_s);
        QCOMPARE(w.form.page().journal.nextPlayer(),
                 player.isEmpty() ? nextPlayer(w)->text() : player);
        QCOMPARE(w.propal()->textCursor().selectedText(),
                 w.propal()->toPlainText().replace(u'\n', QChar::ParagraphSeparator));
        QCOMPARE(w.form.page().journal.turns().size(), turns);
    }

    // The turn's end: Alt+C puts the post of soluce on the clipboard, Alt+E
    // saves, the focus staying on the button Alt+G left it on.
    static void postAndSave(const Window &w, const QString &soluce)
    {
        STEP(press(Qt::Key_C, Qt::AltModifier));
        STEP(focusIs(u"Générer"_s));
        QTRY_VERIFY(QGuiApplication::clipboard()->text().startsWith(
            u"[font=Courier New][size=5]"_s + soluce + u"[/size][/font]\r"_s));
        STEP(press(Qt::Key_E, Qt::AltModifier));
        STEP(focusIs(u"Générer"_s));
        QTRY_VERIFY(w.form.page().isInFile());
    }

private Q_SLOTS:
    // A puzzle played with the keys of a turn alone, a word corrected after
    // the dialog among them: the journal, the tally and the focus after each.
    void puzzleByKeys()
    {
        Window w(m_page);
        QVERIFY(w.started);
        w.type(w.ref(), u"le chat dort"_s);
        w.click(u"init"_s);

        // Zoé: L E C H and D O R.
        STEP(name(w, u"Zoé"_s, 0));
        STEP(paste(u"le chou dors"_s));
        STEP(focusIs(u"propal"_s));
        QCOMPARE(w.form.page().propal(), u"le chou dors"_s);
        STEP(press(Qt::Key_G, Qt::AltModifier));
        QTRY_COMPARE(w.form.page().journal.turns().size(), 1);
        STEP(focusIs(u"Générer"_s));
        QCOMPARE(w.form.page().journal.turns().at(0).player, u"Zoé"_s);
        QCOMPARE(w.form.page().journal.turns().at(0).found, 7);
        QCOMPARE(tally(w),
                 u"Lettres trouvées par joueur :\nZoé : 7 point(s), 7 lettre(s) en 1 tour(s)"_s);
        // The next turn is named afresh.
        QCOMPARE(w.form.page().journal.nextPlayer(), QString());
        QCOMPARE(nextPlayer(w)->text(), QString());
        STEP(postAndSave(w, u"LE CH** DOR*"_s));

        // Léo's CHIEN is one letter too long: the dialog, then the proposal
        // corrected, the same player's turn.
        STEP(name(w, u"Léo"_s, 1));
        STEP(paste(u"le chien dort"_s));
        STEP(press(Qt::Key_G, Qt::AltModifier));
        MismatchDialog *dialog = w.form.mismatchDialog();
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        QCOMPARE(w.form.page().journal.turns().size(), 2);
        QCOMPARE(w.form.page().journal.turns().at(1).mismatchWord, 2);
        QCOMPARE(w.form.page().journal.nextPlayer(), u"Léo"_s);
        STEP(press(Qt::Key_Return));
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(w.propal()->textCursor().selectedText(), u"CHIEN"_s);
        // Without a window manager no one activates the main window again.
        w.form.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &w.form);
        // The name stays for the correction: Alt+J and Return, no paste.
        STEP(name(w, QString(), 2));
        QCOMPARE(nextPlayer(w)->text(), u"Léo"_s);
        STEP(paste(u"le chat dors"_s));
        // The word marked red went with the text it replaced.
        for (const int at : {1, 5, 11}) {
            QTextCursor cursor(w.propal()->document());
            cursor.setPosition(at);
            QVERIFY(cursor.charFormat().foreground().color() != Qt::red);
        }
        STEP(press(Qt::Key_G, Qt::AltModifier));
        STEP(focusIs(u"Générer"_s));
        QTRY_COMPARE(w.form.page().journal.turns().at(1).proposal, u"LE CHAT DORS"_s);
        QCOMPARE(w.form.page().journal.turns().size(), 2);
        QCOMPARE(w.form.page().journal.turns().at(1).number, 2);
        QCOMPARE(w.form.page().journal.turns().at(1).player, u"Léo"_s);
        QCOMPARE(w.form.page().journal.turns().at(1).found, 2);
        QCOMPARE(w.form.page().journal.turns().at(1).mismatchWord, 0);
        QCOMPARE(tally(w),
                 u"Lettres trouvées par joueur :\nZoé : 7 point(s), 7 lettre(s) en 1 tour(s)\n"
                 u"Léo : 2 point(s), 2 lettre(s) en 1 tour(s)"_s);
        QCOMPARE(w.form.page().journal.nextPlayer(), QString());
        STEP(postAndSave(w, u"LE CHAT DOR*"_s));

        // Ana places the last T and wins.
        STEP(name(w, u"Ana"_s, 2));
        STEP(paste(u"le chat dort"_s));
        STEP(press(Qt::Key_G, Qt::AltModifier));
        QTRY_COMPARE(w.form.page().journal.turns().size(), 3);
        STEP(focusIs(u"Générer"_s));
        QCOMPARE(w.form.page().lettres_restantes, u"0"_s);
        QCOMPARE(tally(w),
                 u"Lettres trouvées par joueur :\nZoé : 7 point(s), 7 lettre(s) en 1 tour(s)\n"
                 u"Léo : 2 point(s), 2 lettre(s) en 1 tour(s)\nAna : 1 point(s), 1 lettre(s) en 1 "
                 u"tour(s)\n"
                 u"Gagnant : Ana"_s);
        STEP(postAndSave(w, u"LE CHAT DORT"_s));
        QVERIFY(QGuiApplication::clipboard()->text().contains(u"Bravo, c'est gagné !"_s));

        // The next puzzle names its first player afresh, among the names used.
        w.ref()->selectAll();
        w.type(w.ref(), u"la mer"_s);
        w.click(u"init"_s);
        QCOMPARE(w.form.page().journal.nextPlayer(), QString());
        QCOMPARE(nextPlayer(w)->text(), QString());
        const auto *names = qobject_cast<QStringListModel *>(nextPlayer(w)->completer()->model());
        QVERIFY(names);
        QCOMPARE(names->stringList(), (QStringList{u"Zoé"_s, u"Léo"_s, u"Ana"_s}));
    }

    // The main window's keys do in the journal window what they do there,
    // a name typed in its field and not yet entered going first.
    void mainKeysInTheJournal_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("focus"); // where the focus is once done
        QTest::addColumn<int>("turns");
        QTest::addColumn<QString>("propal");
        const int alt = int(Qt::AltModifier);
        const int ctrl = int(Qt::ControlModifier);
        QTest::newRow("Alt+G") << int(Qt::Key_G) << alt << u"journal_joueur"_s << 2
                               << u"LE CHAT DORS"_s;
        QTest::newRow("Alt+C") << int(Qt::Key_C) << alt << u"journal_joueur"_s << 1
                               << u"LE CHAT DORS"_s;
        QTest::newRow("Alt+E") << int(Qt::Key_E) << alt << u"journal_joueur"_s << 1
                               << u"LE CHAT DORS"_s;
        QTest::newRow("Alt+T") << int(Qt::Key_T) << alt << u"propal"_s << 1 << QString();
        QTest::newRow("Alt+X") << int(Qt::Key_X) << alt << u"propal"_s << 1 << u"LE CHAT DORS"_s;
        // The name typed is entered, and is the step undone.
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << ctrl << u"journal_joueur"_s << 1
                                << u"LE CHAT DORS"_s;
    }
    void mainKeysInTheJournal()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, focus);
        QFETCH(int, turns);
        QFETCH(QString, propal);
        Window w(m_page);
        QVERIFY(w.started);
        w.playTurn(u"le chat dort"_s, u"le chat dors"_s);
        QGuiApplication::clipboard()->clear();
        JournalWindow *journal = journaldriver::open(w.form);
        QTRY_COMPARE(QApplication::activeWindow(), journal);
        QLineEdit *field = nextPlayer(w);
        field->setFocus(Qt::MouseFocusReason);
        field->insert(u"Zoé"_s);

        press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        focusIs(focus);
        QTRY_COMPARE(w.form.page().journal.turns().size(), turns);
        QCOMPARE(w.form.page().propal(), propal);
        if (key == Qt::Key_G)
            QCOMPARE(w.form.page().journal.turns().constLast().player, u"Zoé"_s);
        else if (key != Qt::Key_Z) // entered, and kept: no turn was played
            QCOMPARE(w.form.page().journal.nextPlayer(), u"Zoé"_s);
        if (key == Qt::Key_C)
            QTRY_VERIFY(QGuiApplication::clipboard()->text().contains(u"LE CHAT DOR*"_s));
        QCOMPARE(w.form.page().isInFile(), key == Qt::Key_E);
        if (key == Qt::Key_Z) {
            QCOMPARE(w.form.page().journal.nextPlayer(), QString());
            QCOMPARE(field->text(), QString());
            // Then the turn before it, which Ctrl+Y makes again.
            press(Qt::Key_Z, Qt::ControlModifier);
            QTRY_COMPARE(w.form.page().journal.turns().size(), 0);
            press(Qt::Key_Y, Qt::ControlModifier);
            QTRY_COMPARE(w.form.page().journal.turns().size(), 1);
            focusIs(u"journal_joueur"_s);
        }
    }

    // No two of a window's Alt keys are the same, in the main window and in
    // the journal's, which answers the main window's own keys too.
    void altKeysDistinct()
    {
        Window w(m_page);
        QVERIFY(w.started);
        JournalWindow *journal = journaldriver::open(w.form);
        const QStringList main = altKeysOf(&w.form);
        const QStringList inJournal = altKeysOf(journal);
        for (const QStringList &keys : {main, inJournal}) {
            QSet<QString> seen;
            for (const QString &key : keys) {
                QVERIFY2(!seen.contains(key), qPrintable(key + u" twice in "_s + keys.join(u' ')));
                seen.insert(key);
            }
        }
        for (const char *key : {"Alt+J", "Alt+G", "Alt+C", "Alt+E", "Alt+T", "Alt+X"}) {
            QVERIFY2(main.contains(QLatin1String(key)), key);
            QVERIFY2(inJournal.contains(QLatin1String(key)), key);
        }
    }

    // Alt+J opens the journal window when it is closed, a window that
    // belongs to the main one: its first place beside it, whole on the
    // screen; at the next runs, the place the master left it, back on the
    // screen if it is no longer there.
    void journalWindowPlace()
    {
        QSettings(userSettingsFile(), QSettings::IniFormat).remove(u"journal/geometry"_s);
        const auto opened = [](Window &w) -> JournalWindow * {
            if (w.form.journalWindow())
                return nullptr;
            press(Qt::Key_J, Qt::AltModifier);
            JournalWindow *journal = w.form.journalWindow();
            if (!journal || !QTest::qWaitForWindowExposed(journal))
                return nullptr;
            return journal;
        };
        const QPoint left(200, 150);
        {
            Window w(m_page);
            QVERIFY(w.started);
            JournalWindow *journal = opened(w);
            QVERIFY(journal);
            focusIs(u"journal_joueur"_s);
            QCOMPARE(journal->windowHandle()->transientParent(), w.form.windowHandle());
            // No room on either side of the main window: below it, as wide
            // as it would be, as high as the screen leaves it.
            const QRect screen = w.form.screen()->availableGeometry();
            const QRect frame = journal->frameGeometry();
            QCOMPARE(frame.topLeft(), w.form.frameGeometry().bottomLeft() + QPoint(0, 1));
            QCOMPARE(frame.bottom(), screen.bottom());
            QCOMPARE(journal->width(), 720);
            journal->move(left);
            journal->close();
        }
        {
            Window w(m_page);
            QVERIFY(w.started);
            JournalWindow *journal = opened(w);
            QVERIFY(journal);
            QCOMPARE(journal->frameGeometry().topLeft(), left);
            // Left on a larger screen, past this one's corner.
            journal->move(2000, 1500);
            journal->close();
        }
        Window w(m_page);
        QVERIFY(w.started);
        JournalWindow *journal = opened(w);
        QVERIFY(journal);
        QVERIFY(w.form.screen()->availableGeometry().contains(journal->frameGeometry()));
    }
};

QTEST_MAIN(TurnKeysTest)
#include "turnkeys_test.moc"
