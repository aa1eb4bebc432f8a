/*
 * Drives the main window on a page file with simulated keys, clicks and menu choices, then
 * compares the boxes, the page behind them, the red marks, the message boxes and the file on disk.
 * Most tests start a Window on m_path and check its started flag before touching a control. An
 * edit goes from a box into form.page(), the "record" button stores it, and a second start or a
 * fresh PageStore reads it back. A BoxAnswerer has to exist before the action that may open a
 * message box, since it supplies the answer and counts the boxes. Functions ending in _data supply
 * the rows that the test of the same name fetches by column name.
 */
#include "boxanswerer.h"
#include "brelu/version.h"
#include "filebytes.h"
#include "model/texts.h"
#include "pagefile.h"
#include "pagefiletest.h"
#include "store/pagestore.h"
#include "ui/mainwindow.h"
#include "ui/mismatchdialog.h"
#include "ui/pagetext.h"
#include "desktop/terminationwatcher.h"
#include "ui/textboxes.h"
#include "windowdriver.h"

#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <csignal>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Asks the run to end from outside the window; false when it cannot.
using EndRequest = std::function<bool()>;

// Tells whether the character at position is drawn in pure red. The position must be that of a
// real character, from 0 to characterCount() - 2, because the cursor is set one place further on.
bool isRed(const QTextDocument *document, int position)
{
    // QTextCursor takes only a non-const document, hence the cast; the cursor is used here to read
    // a format and changes nothing.
    QTextCursor cursor(const_cast<QTextDocument *>(document));
    cursor.setPosition(position + 1); // the format of the character before
    return cursor.charFormat().foreground().color() == QColor(255, 0, 0);
}

QList<int> redPositions(const QTextDocument *document)
{
    QList<int> red;
    // characterCount() includes the paragraph end that closes every document, even an empty one,
    // so the last index is left out. "LE CHATS DORS" has 13 characters and a count of 14, and the
    // loop runs from 0 to 12; for an empty document it doesn't run at all.
    for (int i = 0; i < document->characterCount() - 1; ++i) {
        if (isRed(document, i))
            red.append(i);
    }
    return red;
}

} // namespace

// The slots are called by Qt Test through the meta-object, so a new test has to be declared among
// the private slots to run.
class MainWindowTest : public PageFileTest
{
    Q_OBJECT

private Q_SLOTS:
    void wholePuzzle();
    void startUp();
    void firstFrameFirst();
    void storeThatCannotBeOpened();
    void secondWindowOnThePage();
    void tabOrder();
    void keyboardOnly();
    void focusOutBeforeClick();
    void menuCommandDoesNotNormalise();
    void clearPageMenu();
    void quitTheWindow_data();
    void quitTheWindow();
    void dialogUsesTheLastCheck();
    void endWithoutAQuestion_data();
    void endWithoutAQuestion();
    void emptyClipboard();
    void mouseButtonOnPropal_data();
    void mouseButtonOnPropal();
    void longUnbrokenPage();
    void clearLongPage();
    void editsReachThePage_data();
    void editsReachThePage();
};

void MainWindowTest::wholePuzzle()
{
    Window w(m_path);
    QVERIFY(w.started);

    // A reference with a line break: the page sees the pair CR LF.
    w.type(w.ref(), u"le chat"_s);
    // Return makes one paragraph break in the box but two characters in the page: 12 positions in
    // the box stand for the 13 characters of "le chat\r\ndort". Positions in the box and in the
    // page therefore differ after a break.
    QTest::keyClick(w.ref(), Qt::Key_Return);
    QTest::keyClicks(w.ref(), u"dort"_s);
    QCOMPARE(w.form.page().ref, u"le chat\r\ndort"_s);

    // The click takes the focus from ref first, which puts the text in capitals and turns the
    // break into a space. Only then is the mask made: 2 + 4 + 4 letters are hidden, which gives
    // the count of 10, and the spaces stay visible.
    w.click(u"init"_s);
    QCOMPARE(w.ref()->toPlainText(), u"LE CHAT DORT"_s);
    QCOMPARE(w.soluce()->toPlainText(), u"** **** ****"_s);
    QCOMPARE(w.count(u"lettres_restantes"_s), u"10"_s);

    // A proposal copied from a page with bare LF line ends, pasted by a right click.
    QGuiApplication::clipboard()->setText(u"le chats\ndors"_s);
    QTest::mouseClick(w.propal()->viewport(), Qt::RightButton);
    QCOMPARE(w.propal()->toPlainText(), u"le chats\ndors"_s);
    QCOMPARE(w.form.page().propal(), u"le chats\r\ndors"_s);

    // Leaving propal for the button normalises the proposal; word 2 is too long.
    w.click(u"Générer"_s);
    // LE gives 2 letters and the first four of CHATS match CHAT, so 6 are found and 10 - 6 = 4 are
    // left. The check ends at the word that is too long: DORS shows nothing of DORT yet.
    QCOMPARE(w.propal()->toPlainText(), u"LE CHATS DORS"_s);
    QCOMPARE(w.soluce()->toPlainText(), u"LE CHAT ****"_s);
    QCOMPARE(w.count(u"lettres_trouvées"_s), u"6"_s);
    QCOMPARE(w.count(u"lettres_restantes"_s), u"4"_s);
    brelu::MismatchDialog *dialog = w.form.mismatchDialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->findChild<QLabel *>(u"err_label_soluce"_s)->text(), u"****"_s);
    QCOMPARE(dialog->findChild<QLabel *>(u"err_label_propal"_s)->text(), u"CHATS"_s);
    QCOMPARE(dialog->findChild<QLabel *>(u"err_label_position"_s)->text(), u"2"_s);

    QTest::mouseClick(dialog->findChild<QPushButton *>(u"bt_non"_s), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    // In "LE CHATS DORS" the second word begins at 3, after two letters and a space, and its five
    // letters take positions 3 to 7. The selection and the red mark must cover the same range.
    QCOMPARE(w.propal()->textCursor().selectionStart(), 3);
    QCOMPARE(w.propal()->textCursor().selectedText(), u"CHATS"_s);
    QCOMPARE(redPositions(w.propal()->document()), (QList<int>{3, 4, 5, 6, 7}));

    // The master types over the marked word, in red as any editor would.
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    // The focus is set directly because a click in the box would move the cursor and drop the
    // selection that the typed word has to replace.
    w.propal()->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(w.propal(), u"chat"_s);
    QCOMPARE(w.form.page().propal(), u"LE chat DORS"_s);
    QCOMPARE(redPositions(w.propal()->document()), (QList<int>{3, 4, 5, 6}));

    w.click(u"Générer"_s);
    QCOMPARE(w.propal()->toPlainText(), u"LE CHAT DORS"_s);
    // Rewriting the proposal must not spread the mark over all of it.
    QCOMPARE(redPositions(w.propal()->document()), QList<int>());
    QVERIFY(!dialog->isVisible());
    // DORS agrees with DORT in three letters. The found count is that of this check alone, 3 and
    // not 6 + 3 = 9, while the remaining count goes on from the check before: 4 - 3 = 1.
    QCOMPARE(w.soluce()->toPlainText(), u"LE CHAT DOR*"_s);
    QCOMPARE(w.count(u"lettres_trouvées"_s), u"3"_s);
    QCOMPARE(w.count(u"lettres_restantes"_s), u"1"_s);
    QCOMPARE(w.lettres()->toPlainText(), u"T "_s);

    w.click(u"bt_copier"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             u"[font=Courier New][size=5]LE CHAT DOR*[/size][/font]\r"
             u"[b][color=#FF0000]3[/color][/b] lettre(s) trouvée(s). \r"
             u"[b][color=#FF0000]1[/color][/b] lettres à placer \r"
             u"[font=Courier New][size=5][color=#4132F5]T [/color][/size][/font]\r"_s);

    w.click(u"record"_s);
    // Created after the save and before the click on "quit", so its count covers the quitting
    // alone. With "No" as the answer, an unexpected question would also keep the run from ending.
    BoxAnswerer noQuestion(QMessageBox::No);
    w.click(u"quit"_s);
    QCOMPARE(w.ends, 1);
    QCOMPARE(noQuestion.count, 0);

    // The next run.
    Window again(m_path);
    // This start succeeds although w is still in scope, because "quit" has closed its store; a
    // page that is still open elsewhere is refused, as secondWindowOnThePage shows.
    QVERIFY(again.started);
    QCOMPARE(again.ref()->toPlainText(), u"LE CHAT DORT"_s);
    QCOMPARE(again.soluce()->toPlainText(), u"LE CHAT DOR*"_s);
    QCOMPARE(again.propal()->toPlainText(), u"LE CHAT DORS"_s);
    QCOMPARE(again.lettres()->toPlainText(), u"T "_s);
    QCOMPARE(again.count(u"lettres_restantes"_s), u"1"_s);
    // The found count belongs to the last check of a run and starts again at 0, though that check
    // had found 3 letters. The remaining count is still 1 in the new run.
    QCOMPARE(again.count(u"lettres_trouvées"_s), u"0"_s);
    // Nothing changed since the start: quitting would ask nothing.
    QVERIFY(!brelu::WouldLoseWork(again.form.page()));
    QCOMPARE(again.ends, 0);
}

void MainWindowTest::startUp()
{
    Window w(m_path);
    QVERIFY(w.started);
    QCOMPARE(w.form.windowTitle(),
             u"VORD - Brelu : Jeux de mots - Version "_s + brelu::Version.toString());
    QCOMPARE(w.count(u"lettres_trouvées"_s), u"0"_s);
    QCOMPARE(w.count(u"lettres_restantes"_s), u"0"_s);
    QCOMPARE(QApplication::focusWidget(), w.ref());
    // The title bar offers no close box, but the desktop can still ask the window to close;
    // quitTheWindow covers that way out.
    QVERIFY(!(w.form.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(w.form.centralWidget()->size(), QSize(1036, 653));
    QCOMPARE(w.ref()->geometry(), QRect(8, 48, 333, 417));
    // A screen reader tells the three large fields apart by their labels.
    QCOMPARE(w.ref()->accessibleName(), u"Texte de référence  (500 car. maxi)"_s);
    QCOMPARE(w.soluce()->accessibleName(), u"Texte trouvé"_s);
    QCOMPARE(w.propal()->accessibleName(), u"Texte proposé"_s);
}

// The icon and the mismatch dialog with its picture, which the first frame
// does not show, wait until that frame is out, then come without the master
// doing anything.
void MainWindowTest::firstFrameFirst()
{
    // The form is built directly rather than through Window, so that the test can look at it
    // between show() and the first exposure.
    brelu::Form1 form([] {});
    QVERIFY(form.StartUp(m_path));
    // Counts the mismatch dialogs among the application's top-level windows, so the test can see
    // that there is none yet without asking the form for one.
    const auto dialogs = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::count_if(windows.begin(), windows.end(), [](QWidget *window) {
            return qobject_cast<brelu::MismatchDialog *>(window) != nullptr;
        });
    };
    form.show();
    // These two checks must come straight after show(), before anything runs the event loop. The
    // waits below process events, and the icon and the dialog appear during them.
    QCOMPARE(dialogs(), 0);
    QVERIFY(form.windowIcon().isNull());
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY(!form.windowIcon().isNull());
    QCOMPARE(dialogs(), 1);
    const auto *picture = form.mismatchDialog()->findChild<QLabel *>(u"Image1"_s);
    QVERIFY(picture && !picture->pixmap().isNull());
}

void MainWindowTest::storeThatCannotBeOpened()
{
    // The folder "nowhere" is not there, so the store can neither be opened nor created at this
    // path.
    const QString missing = m_file->dir.filePath(u"nowhere/brelu.mdb"_s);
    BoxAnswerer answerer;
    int ends = 0;
    brelu::Form1 form([&ends] { ++ends; });
    QVERIFY(!form.StartUp(missing));
    QCOMPARE(answerer.count, 1);
    QVERIFY2(answerer.text.contains(missing), qPrintable(answerer.text));
    QCOMPARE(answerer.icon, QMessageBox::Critical);
    QCOMPARE(answerer.title, u"brelu"_s);
    QVERIFY(!form.isVisible());
}

// A second start on the page file says so, opens nothing and changes
// nothing; the first window goes on and still saves.
void MainWindowTest::secondWindowOnThePage()
{
    Window first(m_path);
    QVERIFY(first.started);
    first.type(first.ref(), u"le chat"_s);
    // Read after the typing, so that the comparison below covers the refused start only. The text
    // typed in the first window is not saved yet, and the click on "record" at the end shows that
    // this window can still store it.
    const QByteArray before = contents(m_path);

    BoxAnswerer answerer;
    int ends = 0;
    brelu::Form1 second([&ends] { ++ends; });
    QVERIFY(!second.StartUp(m_path));
    QCOMPARE(answerer.count, 1);
    QCOMPARE(answerer.text,
             u"La page \"%1\" est déjà ouverte dans une autre fenêtre de Brelu.\n"
             "Fermez cette fenêtre-là avant d'ouvrir la page à nouveau."_s.arg(m_path));
    QCOMPARE(answerer.icon, QMessageBox::Critical);
    QCOMPARE(answerer.title, u"brelu"_s);
    QVERIFY(!second.isVisible() && !second.store().isOpen());
    QCOMPARE(ends, 0);
    QFile file(m_path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);

    QVERIFY(first.form.isVisible());
    first.click(u"record"_s);
    QVERIFY(!brelu::WouldLoseWork(first.form.page()));
    // The answerer is still in place during the save, so a count that stays at 1 means that saving
    // raised no box of its own.
    QCOMPARE(answerer.count, 1);
}

void MainWindowTest::tabOrder()
{
    Window w(m_path);
    QVERIFY(w.started);
    QStringList visited;
    // The name is noted before Tab is pressed, so the list begins with the control that has the
    // focus at the start. Ten names take ten Tabs, and the tenth must lead from propal back to
    // ref.
    for (int i = 0; i < 10; ++i) {
        visited.append(QApplication::focusWidget()->objectName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited,
             (QStringList{u"ref"_s, u"soluce"_s, u"lettres"_s, u"record"_s, u"Générer"_s, u"quit"_s,
                          u"init"_s, u"Command1"_s, u"bt_copier"_s, u"propal"_s}));
    QCOMPARE(QApplication::focusWidget(), w.ref());
}

void MainWindowTest::keyboardOnly()
{
    Window w(m_path);
    QVERIFY(w.started);
    // Looks up the focused widget again for every key, because a Tab moves the focus and the next
    // key must go where it landed.
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    QTest::keyClicks(w.ref(), u"le chat"_s);
    press(Qt::Key_Tab); // leaving ref by Tab normalises it
    QCOMPARE(w.ref()->toPlainText(), u"LE CHAT"_s);
    // The first Tab led to soluce; five more pass lettres, record, Générer and quit to reach init.
    // These numbers follow the sequence in tabOrder and have to change with it.
    press(Qt::Key_Tab, {}, 5);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"init"_s);
    press(Qt::Key_Return);
    QCOMPARE(w.soluce()->toPlainText(), u"** ****"_s);

    // From init the three steps are Command1, bt_copier and propal.
    press(Qt::Key_Tab, {}, 3);
    QTest::keyClicks(w.propal(), u"le chat"_s);
    // Five steps back from propal: bt_copier, Command1, init, quit, Générer. The first of them
    // already leaves propal, and that is what puts the proposal in capitals before the check runs.
    press(Qt::Key_Tab, Qt::ShiftModifier, 5);
    QCOMPARE(w.propal()->toPlainText(), u"LE CHAT"_s);
    QCOMPARE(QApplication::focusWidget()->objectName(), u"Générer"_s);
    press(Qt::Key_Space);
    QCOMPARE(w.soluce()->toPlainText(), u"LE CHAT"_s);
}

void MainWindowTest::focusOutBeforeClick()
{
    Window w(m_path);
    QVERIFY(w.started);
    w.type(w.ref(), u"  le chat  "_s);
    w.type(w.propal(), u"quoi?"_s); // leaves ref by a click in propal
    QCOMPARE(w.ref()->toPlainText(), u"LE CHAT"_s);

    // The save sees the proposal normalised, so quitting after it asks nothing.
    w.click(u"record"_s);
    // Normalising also drops the question mark. It has to come before the save: if "quoi?" were
    // stored and the box then changed to "QUOI", the page would differ from the file and count as
    // unsaved.
    QCOMPARE(w.propal()->toPlainText(), u"QUOI"_s);
    QVERIFY(!brelu::WouldLoseWork(w.form.page()));

    // Command1 empties the proposal and hands it the focus.
    w.click(u"Command1"_s);
    QCOMPARE(w.propal()->toPlainText(), QString());
    QCOMPARE(QApplication::focusWidget(), w.propal());
    // The saved proposal was "QUOI", so emptying it is itself an unsaved change.
    QVERIFY(brelu::WouldLoseWork(w.form.page()));
}

void MainWindowTest::menuCommandDoesNotNormalise()
{
    Window w(m_path);
    QVERIFY(w.started);
    w.type(w.ref(), u"le chat"_s);
    BoxAnswerer answerer;
    w.choose(u"mnu_about"_s, u"mnu_version"_s);
    // Waits for the count instead of reading it once, since the box may open only after choose()
    // has returned.
    QTRY_COMPARE(answerer.count, 1);
    QCOMPARE(answerer.text,
             u"Gestion des brelus.\nÉcrit par Rumax\nVersion "_s + brelu::Version.toString());
    QCOMPARE(answerer.title, u"brelu"_s);
    QCOMPARE(answerer.icon, QMessageBox::NoIcon);
    QCOMPARE(answerer.buttons.size(), 1);
    // Unlike a click on a button, a menu command leaves the text of ref as typed, in lower case,
    // both in the page and in the box.
    QCOMPARE(w.form.page().ref, u"le chat"_s);
    QCOMPARE(w.ref()->toPlainText(), u"le chat"_s);
}

void MainWindowTest::clearPageMenu()
{
    Window w(m_path);
    QVERIFY(w.started);
    w.type(w.ref(), u"le chat"_s);
    w.click(u"init"_s);
    w.type(w.propal(), u"le chien"_s);
    w.choose(u"menu_Fichier"_s, u"menu_delete"_s);
    QCOMPARE(w.ref()->toPlainText(), QString());
    QCOMPARE(w.soluce()->toPlainText(), QString());
    QCOMPARE(w.propal()->toPlainText(), QString());
    QCOMPARE(w.lettres()->toPlainText(), QString());
    QCOMPARE(w.count(u"lettres_restantes"_s), u"0"_s);
    QCOMPARE(QApplication::focusWidget(), w.ref());
}

// The two ways the master ends a run from the window: "Quitter" and the
// desktop's close (Alt+F4, the window manager).
enum class QuitEntry { Button, DesktopClose };

// An empty text column means that the step is skipped, and an empty "shows" means that no question
// may appear. The order of the steps is fixed: type, save, edit again, quit.
void MainWindowTest::quitTheWindow_data()
{
    QTest::addColumn<QuitEntry>("entry");
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("propal");
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("refAfterSave");
    QTest::addColumn<QString>("propalAfterSave");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<QString>("shows");
    QTest::addColumn<int>("ends"); // an end closes the store too

    // The text keeps its line ends as CR, while the message box is expected to show LF, so they
    // are replaced before comparing.
    const QString question = brelu::texts::QuitUnsaved.toString().replace(u'\r', u'\n');
    const QString none;
    const QString chat = u"le chat"_s;
    const auto button = QuitEntry::Button;
    const auto close = QuitEntry::DesktopClose;
    QTest::newRow("Quitter: saved")
        << button << chat << none << true << none << none << QMessageBox::Yes << none << 1;
    // The edit is not stored: ask.
    QTest::newRow("Quitter: saved, then ref edited, No")
        << button << chat << none << true << u" dort"_s << none << QMessageBox::No << question << 0;
    QTest::newRow("Quitter: saved, then ref edited, Yes")
        << button << chat << none << true << u" dort"_s << none << QMessageBox::Yes << question
        << 1;
    QTest::newRow("Quitter: saved, then propal edited, Yes")
        << button << chat << none << true << none << u"le"_s << QMessageBox::Yes << question << 1;
    QTest::newRow("Quitter: saved, then propal edited, No")
        << button << chat << none << true << none << u"le"_s << QMessageBox::No << question << 0;
    QTest::newRow("Quitter: never saved, No")
        << button << chat << none << false << none << none << QMessageBox::No << question << 0;

    QTest::newRow("close: unsaved, Yes")
        << close << chat << none << false << none << none << QMessageBox::Yes << question << 1;
    QTest::newRow("close: unsaved, No")
        << close << chat << none << false << none << none << QMessageBox::No << question << 0;
    // The prepared answer is "No" although no question is expected: if one came, the window would
    // stay open and the row would fail on "ends" too.
    QTest::newRow("close: saved") << close << chat << none << true << none << none
                                  << QMessageBox::No << none << 1;
    // Nothing would be lost: the run ends without a question.
    QTest::newRow("close: empty reference")
        << close << none << none << false << none << none << QMessageBox::No << none << 1;
    // With no reference there is still a proposal to lose, so the question comes, unlike in the
    // row above where both are empty.
    QTest::newRow("close: empty reference, proposal typed, No")
        << close << none << u"le chien"_s << false << none << none << QMessageBox::No << question
        << 0;
    QTest::newRow("close: empty reference, proposal typed, Yes")
        << close << none << u"le chien"_s << false << none << none << QMessageBox::Yes << question
        << 1;
}

void MainWindowTest::quitTheWindow()
{
    QFETCH(QuitEntry, entry);
    QFETCH(QString, ref);
    QFETCH(QString, propal);
    QFETCH(bool, save);
    QFETCH(QString, refAfterSave);
    QFETCH(QString, propalAfterSave);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(QString, shows);
    QFETCH(int, ends);

    Window w(m_path);
    QVERIFY(w.started);
    if (!ref.isEmpty())
        w.type(w.ref(), ref);
    if (!propal.isEmpty())
        w.type(w.propal(), propal);
    if (save)
        w.click(u"record"_s);
    if (!refAfterSave.isEmpty())
        w.type(w.ref(), refAfterSave);
    if (!propalAfterSave.isEmpty())
        w.type(w.propal(), propalAfterSave);

    // Set up only now, so that the count covers the way out and not the typing or the save before
    // it.
    BoxAnswerer answerer(answer);
    if (entry == QuitEntry::Button)
        w.click(u"quit"_s);
    else
        QCOMPARE(w.form.close(), ends == 1);
    // One value decides the rest: when ends is 1 the store is closed and the window hidden, and
    // when it is 0 both are still open. For the desktop's close, close() itself must return the
    // same verdict.
    QCOMPARE(answerer.count, shows.isEmpty() ? 0 : 1);
    QCOMPARE(answerer.text, shows);
    QCOMPARE(w.ends, ends);
    QCOMPARE(w.form.store().isOpen(), ends == 0);
    QCOMPARE(w.form.isVisible(), ends == 0);
}

void MainWindowTest::dialogUsesTheLastCheck()
{
    Window w(m_path);
    QVERIFY(w.started);
    w.type(w.ref(), u"le chat dort"_s);
    w.click(u"init"_s);
    brelu::MismatchDialog *dialog = w.form.mismatchDialog();
    QPushButton *ok = dialog->findChild<QPushButton *>(u"bt_non"_s);

    // A proposal that stops early: the empty word is expected past its end.
    w.type(w.propal(), u"le"_s);
    w.click(u"Générer"_s);
    QVERIFY(dialog->isVisible());
    // LE matches, and where CHAT is expected the proposal has no word left, so the dialog shows an
    // empty one. OK then only puts the cursor at 2, the end of "LE", as there is nothing to
    // select.
    QCOMPARE(dialog->findChild<QLabel *>(u"err_label_propal"_s)->text(), QString());
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(w.propal()->textCursor().position(), 2);
    QVERIFY(!w.propal()->textCursor().hasSelection());

    // Left open while a later check finds nothing: OK then marks nothing.
    w.click(u"Command1"_s);
    QTest::keyClicks(w.propal(), u"le chats dort"_s);
    w.click(u"Générer"_s);
    QVERIFY(dialog->isVisible());
    w.click(u"Command1"_s);
    QTest::keyClicks(w.propal(), u"le chat dort"_s);
    w.click(u"Générer"_s);
    // The dialog still shows CHATS from the earlier check, but OK goes by the latest one, which
    // found no mismatch. Marking by the old report would select part of a correct proposal.
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!w.propal()->textCursor().hasSelection());
    QCOMPARE(redPositions(w.propal()->document()), QList<int>());

    // The close box only closes.
    w.click(u"Command1"_s);
    QTest::keyClicks(w.propal(), u"les chat dort"_s);
    w.click(u"Générer"_s);
    QVERIFY(dialog->isVisible());
    dialog->close();
    QVERIFY(!w.propal()->textCursor().hasSelection());
    QCOMPARE(redPositions(w.propal()->document()), QList<int>());
}

// A signal or the session's end, on an unsaved page: no question, the store
// closed and the file as it was.
void MainWindowTest::endWithoutAQuestion_data()
{
    QTest::addColumn<EndRequest>("request");
    QTest::addColumn<int>("signal"); // the one the watcher saw, 0 for none
    // raise() returns 0 when the signal was sent, and in that case the handler has already run.
    // The request is kept as a function because the signal may only be sent once the test has its
    // watcher in place.
    const auto raise = [](int signal) {
        return EndRequest([signal] { return std::raise(signal) == 0; });
    };
    QTest::newRow("SIGTERM") << raise(SIGTERM) << SIGTERM;
    QTest::newRow("SIGHUP") << raise(SIGHUP) << SIGHUP;
    QTest::newRow("SIGINT") << raise(SIGINT) << SIGINT;
    // The session manager's Quit event.
    QTest::newRow("session end") << EndRequest([] {
        // The event can live on the stack: sendEvent() delivers it before returning and does not
        // take ownership, as postEvent() would.
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(qApp, &quit);
        return true;
    }) << 0;
}

void MainWindowTest::endWithoutAQuestion()
{
    QFETCH(EndRequest, request);
    QFETCH(int, signal);
    Window w(m_path);
    QVERIFY(w.started);
    // Must exist before request() is called. Without a handler the default action of these signals
    // ends the whole test process.
    brelu::TerminationWatcher watcher;
    connect(&watcher, &brelu::TerminationWatcher::endRequested, &w.form, &brelu::Form1::endUnasked);
    w.type(w.ref(), u"le chat"_s);
    w.click(u"init"_s);
    QVERIFY(brelu::WouldLoseWork(w.form.page()));
    const QByteArray before = contents(m_path);

    BoxAnswerer answerer(QMessageBox::No);
    QVERIFY(request());
    // Runs the event loop until the end has been carried out, since the request may reach the form
    // only after request() has returned.
    QTRY_COMPARE(w.ends, 1);
    QCOMPARE(watcher.signalNumber(), signal);
    QCOMPARE(answerer.count, 0);
    QVERIFY(!w.form.isVisible());
    QVERIFY(!w.form.store().isOpen());
    // The typed reference is given up, not saved: the bytes equal those read before the request.
    // The lock file beside the page must be gone as well.
    QCOMPARE(contents(m_path), before);
    QVERIFY(!QFile::exists(m_path + u".lock"_s));

    // A second request finds the run over.
    std::raise(SIGTERM);
    // Gives a second request time to arrive. A plain wait is needed, because the expected result
    // is that nothing more happens.
    QTest::qWait(20);
    QCOMPARE(w.ends, 1);
}

// Nothing copied yet: each paste leaves the page as it was, and the window runs on.
void MainWindowTest::emptyClipboard()
{
    Window w(m_path);
    QVERIFY(w.started);
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(w.ref(), Qt::Key_V, Qt::ControlModifier);
    w.press(w.lettres(), Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(w.propal()->viewport(), Qt::RightButton);
    QTest::keyClick(w.propal(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.form.page().ref, QString());
    QCOMPARE(w.form.page().lettres, QString());
    QCOMPARE(w.form.page().propal(), QString());
    QCOMPARE(w.ends, 0);
}

void MainWindowTest::mouseButtonOnPropal_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QString>("expected");
    QTest::newRow("right") << Qt::RightButton << u"le chat"_s;
    QTest::newRow("left") << Qt::LeftButton << QString();
    QTest::newRow("middle") << Qt::MiddleButton << QString();
}

// Only the right button pastes the clipboard into an empty proposal.
void MainWindowTest::mouseButtonOnPropal()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QString, expected);
    Window w(m_path);
    QVERIFY(w.started);
    // Fills the clipboard only, not the separate mouse selection that a middle click pastes on
    // X11, so the row for that button expects an empty proposal.
    QGuiApplication::clipboard()->setText(u"le chat"_s);
    QTest::mouseClick(w.propal()->viewport(), button);
    QCOMPARE(w.form.page().propal(), expected);
    QCOMPARE(w.propal()->toPlainText(), expected);
}

// A page file holding one unbroken word of a million characters in each text.
static void savePageOfLongWords(const QString &path, const QString &word)
{
    // The mask is as long as the word and made of "*" alone, as on a page where no letter is found
    // yet. This has to run before a Window opens the path.
    brelu::PageState page;
    page.ref = word;
    page.soluce = QString(word.size(), u'*');
    page.setPropal(word);
    page.lettres = word;
    // savePageFile() reports through its result, and an empty string means that the file was
    // written.
    QCOMPARE(savePageFile(path, page), QString());
}

// Such a page opens whole, and is saved back as it was.
void MainWindowTest::longUnbrokenPage()
{
    const QString word(1'000'000, u'W');
    savePageOfLongWords(m_path, word);
    Window w(m_path);
    QVERIFY(w.started);
    QCOMPARE(w.form.page().ref, word);
    QCOMPARE(w.form.page().propal(), word);
    QCOMPARE(w.propal()->toPlainText(), word);
    QCOMPARE(w.soluce()->toPlainText().size(), word.size());
    w.click(u"record"_s);
    w.click(u"quit"_s);
    // The run must be over before the file is opened again below, because the window holds the
    // page until its store is closed.
    QCOMPARE(w.ends, 1);
    brelu::PageState reloaded;
    brelu::PageStore store;
    QCOMPARE(store.OpenStore(m_path), QString());
    store.LoadPage(reloaded);
    QCOMPARE(reloaded.ref, word);
    QCOMPARE(reloaded.propal(), word);
    QCOMPARE(reloaded.lettres, word);
}

// The master clears such a page with the button and the menu: each field
// empties at once, without laying the long word out by words first.
void MainWindowTest::clearLongPage()
{
    savePageOfLongWords(m_path, QString(1'000'000, u'W'));
    Window w(m_path);
    QVERIFY(w.started);
    w.click(u"Command1"_s);
    QCOMPARE(w.propal()->toPlainText(), QString());
    w.choose(u"menu_Fichier"_s, u"menu_delete"_s);
    QCOMPARE(w.ref()->toPlainText(), QString());
    QCOMPARE(w.soluce()->toPlainText(), QString());
    QCOMPARE(w.lettres()->toPlainText(), QString());
    QCOMPARE(w.form.page().ref, QString());
}

// Edits in a box: a selection replaced by a paste, keys, Backspace. The page
// follows the box exactly, the box wraps as its text needs, and one undo and
// one redo take the page back and forth.
void MainWindowTest::editsReachThePage_data()
{
    // "stored" and "expected" are page texts, where a break is CR LF, but "position" and
    // "selected" count in the box, where it is one character. The test selects first, then pastes,
    // types and presses Backspace, in that order.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("position"); // in the box's document
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<QString>("expected");
    const QString word(1500, u'W');
    QTest::newRow("a key inside a line") << u"ref"_s << u"le chat\r\ndort"_s << 3 << 0 << QString()
                                         << u"X"_s << 0 << u"le Xchat\r\ndort"_s;
    // The box holds ab, cd and ef on three lines. Three characters from position 1 are "b", the
    // break and "c"; the paste replaces them, and its LF and its CR each become a CR LF in the
    // page.
    QTest::newRow("lines pasted over a break")
        << u"ref"_s << u"ab\r\ncd\r\nef"_s << 1 << 3 << u"1\n2\r3"_s << QString() << 0
        << u"a1\r\n2\r\n3d\r\nef"_s;
    // Position 4 is just before "cd", after two letters and two breaks. Each Backspace removes a
    // whole break, thus two characters of the page.
    QTest::newRow("Backspace joins two lines")
        << u"ref"_s << u"ab\r\n\r\ncd"_s << 4 << 0 << QString() << QString() << 2 << u"abcd"_s;
    // Five characters cover "ab", the break and "cd", so a single Backspace deletes the selection
    // and leaves the page empty.
    QTest::newRow("everything deleted")
        << u"ref"_s << u"ab\r\ncd"_s << 0 << 5 << QString() << QString() << 1 << QString();
    QTest::newRow("typed into an empty box")
        << u"ref"_s << QString() << 0 << 0 << QString() << u"abc"_s << 0 << u"abc"_s;
    QTest::newRow("a key at the end, after a break")
        << u"ref"_s << u"ab\r\n"_s << 3 << 0 << QString() << u"c"_s << 0 << u"ab\r\nc"_s;
    // The first edit turns all the breaks of the page into CR LF, also those it did not touch. The
    // undo must still bring back the lone LF and the lone CR as they were stored.
    QTest::newRow("a break of the page's own, lone LF")
        << u"ref"_s << u"ab\ncd\ref"_s << 1 << 0 << QString() << u"X"_s << 0
        << u"aXb\r\ncd\r\nef"_s;
    QTest::newRow("a space splits a long word")
        << u"ref"_s << word << 700 << 0 << QString() << u" "_s << 0
        << word.first(700) + u' ' + word.sliced(700);
    // Position 601 is just after the space, so Backspace joins two words of 600 letters into one
    // of 1200. The wrap mode has to follow the text in both directions, through the undo and the
    // redo.
    QTest::newRow("a long word made of two")
        << u"ref"_s << word.first(600) + u" "_s + word.first(600) << 601 << 0 << QString()
        << QString() << 1 << word.first(1200);
    QTest::newRow("a long word pasted") << u"ref"_s << u"le chat"_s << 2 << 1 << word << QString()
                                        << 0 << u"le"_s + word + u"chat"_s;
    // Position 8 is the start of the second line: seven letters and spaces, then the break. The
    // "z" typed after the paste is removed again by the Backspace, yet one undo must take back all
    // three steps.
    QTest::newRow("propal: lines pasted") << u"propal"_s << u"le chat\r\ndort"_s << 8 << 0
                                          << u"x\ny"_s << u"z"_s << 1 << u"le chat\r\nx\r\nydort"_s;
    // Shift+Enter puts a line separator in the box, a CR LF in the page.
    QTest::newRow("a line break typed") << u"ref"_s << u"ab\r\ncd"_s << 5 << 0 << QString()
                                        << u"\u2028e"_s << 0 << u"ab\r\ncd\r\ne"_s;
}

void MainWindowTest::editsReachThePage()
{
    QFETCH(QString, box);
    QFETCH(QString, stored);
    QFETCH(int, position);
    QFETCH(int, selected);
    QFETCH(QString, pasted);
    QFETCH(QString, typed);
    QFETCH(int, backspaces);
    QFETCH(QString, expected);
    brelu::PageState page;
    // The result of PageFieldNamed() is used without a check, so a row's "box" has to be the name
    // of a page field.
    page.setField(*brelu::PageFieldNamed(box), stored);
    QCOMPARE(savePageFile(m_path, page), QString());
    Window w(m_path);
    QVERIFY(w.started);
    auto *edit = w.child<QAbstractScrollArea>(box);
    const auto field = [&] { return w.form.page().field(*brelu::PageFieldNamed(box)); };
    // The text boxes are of two classes whose common base, QAbstractScrollArea, has no document()
    // or cursor. applyToEdit() hands the generic lambda the box in a type that has them.
    QTextDocument *document = brelu::applyToEdit(edit, [](auto *e) { return e->document(); });
    edit->setFocus(Qt::MouseFocusReason);
    brelu::applyToEdit(edit, [&](auto *e) {
        QTextCursor cursor(document);
        cursor.setPosition(position);
        // KeepAnchor leaves the anchor at "position" and so selects the characters between. With 0
        // selected it is a bare cursor.
        cursor.setPosition(position + selected, QTextCursor::KeepAnchor);
        e->setTextCursor(cursor);
    });
    if (!pasted.isEmpty()) {
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    // The line separator stands for Shift+Return in a row's text and is sent as that key; the
    // other characters are typed as they are.
    for (const QChar c : typed) {
        if (c == QChar::LineSeparator)
            QTest::keyClick(edit, Qt::Key_Return, Qt::ShiftModifier);
        else
            QTest::keyClicks(edit, QString(c));
    }
    for (int i = 0; i < backspaces; ++i)
        QTest::keyClick(edit, Qt::Key_Backspace);

    QCOMPARE(field(), expected);
    QCOMPARE(brelu::PageTextOf(*document), expected);
    // The mode is compared with what WrapModeFor() gives for the whole expected text, so a box
    // that kept the mode of its earlier text would fail where the two differ.
    QCOMPARE(brelu::applyToEdit(edit, [](auto *e) { return e->wordWrapMode(); }),
             brelu::WrapModeFor(expected));
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field(), stored);
    QCOMPARE(brelu::applyToEdit(edit, [](auto *e) { return e->wordWrapMode(); }),
             brelu::WrapModeFor(stored));
    QTest::keyClick(edit, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(field(), expected);
    QCOMPARE(brelu::PageTextOf(*document), expected);
    // A key after the redo still reaches the page as the box holds it.
    QTest::keyClick(edit, Qt::Key_Q);
    // Compared with the box and not with a fixed text, since the row does not say where the redo
    // leaves the cursor. What counts is that page and box still agree.
    QCOMPARE(field(), brelu::PageTextOf(*document));
}

// Makes the main function, with a QApplication, that runs the slots. The class is declared in a
// .cpp file, so the moc output has to be included after it.
QTEST_MAIN(MainWindowTest)
#include "mainwindow_test.moc"
