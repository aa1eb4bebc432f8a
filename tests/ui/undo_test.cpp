/*
 * Plays the window through simulated keys, clicks and menus and checks that undo history, page and
 * controls stay in step. Tests open a Window on the base fixture's file, act, then compare the
 * fields of form.page(), the same fields as shownBy reads them off the controls, and the undo
 * stack's count or index. Many rows carry functions, run once the window exists. keys types into
 * the focus widget, so the window is made active again where a dialog or box may have taken the
 * focus. The last tests tie the history to quitting, which asks when unsaved work would be lost.
 */
#include "boxanswerer.h"
#include "model/texts.h"
#include "pagefields.h"
#include "pagefile.h"
#include "pagefiletest.h"
#include "ui/pagetext.h"
#include "windowdriver.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QRandomGenerator>
#include <QTimer>
#include <QUndoStack>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Action = std::function<void(Window &)>;

// The page's six fields as the window's controls show them.
QStringList shownBy(const Window &w)
{
    // The order must be that of pageFieldsOf, as the tests compare the two lists whole.
    return {brelu::PageTextOf(*w.ref()->document()),
            brelu::PageTextOf(*w.soluce()->document()),
            brelu::PageTextOf(*w.propal()->document()),
            brelu::PageTextOf(*w.lettres()->document()),
            w.count(u"lettres_restantes"_s),
            w.count(u"lettres_trouvées"_s)};
}

// Looks the action up by object name; callers use the result at once, so the name has to exist in
// the window.
QAction *item(const Window &w, const QString &name)
{
    return w.child<QAction>(name);
}

// Goes to whichever widget has the focus, as a user's keystroke would. Without an active window
// there is no focus widget, so tests wait for activation first where it may have been lost.
void keys(QKeyCombination key)
{
    QTest::keyClick(QApplication::focusWidget(), key.key(), key.keyboardModifiers());
}
const QKeyCombination Undo = Qt::CTRL | Qt::Key_Z;
const QKeyCombination Redo = Qt::CTRL | Qt::Key_Y;
// A second shortcut for redo; undoRedoEachStep tries both.
const QKeyCombination RedoShift = Qt::CTRL | Qt::SHIFT | Qt::Key_Z;

// A puzzle under way: «LE CHAT DORT» initialised, one proposal generated.
void underWay(Window &w)
{
    w.playTurn(u"le chat dort"_s, u"le chat dors"_s);
}

// Leaves the field that has the focus for lettres, with the mouse.
void leaveForLettres(Window &w)
{
    // No click is sent. The focus change alone makes the field left behind tidy its text, which
    // can be a step of its own.
    w.lettres()->setFocus(Qt::MouseFocusReason);
}

} // namespace

class UndoTest : public PageFileTest
{
    Q_OBJECT

private Q_SLOTS:
    void undoRedoEachStep_data();
    void undoRedoEachStep();
    void typingMerges();
    void nothingChangedNoStep_data();
    void nothingChangedNoStep();
    void undoClosesTheDialog();
    void walkBackAndForth();
    void contextMenuUsesThePagesHistory();
    void quitAsksOnlyWhenWorkWouldBeLost_data();
    void quitAsksOnlyWhenWorkWouldBeLost();
    void quitAfterRestart();
};

// The rows store functions because no window exists while the data is built. prepare runs on top
// of underWay and its steps are not counted; step must then add exactly one.
void UndoTest::undoRedoEachStep_data()
{
    QTest::addColumn<Action>("prepare"); // on the puzzle under way
    QTest::addColumn<Action>("step");
    QTest::addColumn<QString>("caption"); // the step's name in the Édition items
    QTest::addColumn<QString>("focus");   // the field that has the focus after the undo

    const Action none = [](Window &) {};
    // The button's name is captured by value, since the action runs long after this function's
    // locals are gone.
    const auto click = [](const QString &button) {
        return Action([button](Window &w) { w.click(button); });
    };
    // Takes a function that finds the field, not the field itself, because the window is created
    // later, in the test.
    const auto typeIn = [](QWidget *(*field)(const Window &), const QString &text) {
        return Action([field, text](Window &w) { w.type(field(w), text); });
    };
    // The written return type matters: a lambda converts to typeIn's function pointer only if it
    // returns QWidget * exactly, not the field's own class.
    const auto ref = [](const Window &w) -> QWidget * { return w.ref(); };
    const auto propal = [](const Window &w) -> QWidget * { return w.propal(); };
    const auto lettres = [](const Window &w) -> QWidget * { return w.lettres(); };
    // Command1 clears the proposal; the clipboard then holds text for the paste that follows as
    // the step.
    const Action emptyProposal = [](Window &w) {
        w.click(u"Command1"_s);
        QGuiApplication::clipboard()->setText(u"le chien"_s);
    };

    // The letters found so far would be lost for good without the undo.
    QTest::newRow("Initialiser") << none << click(u"init"_s) << u"Initialiser"_s << u"soluce"_s;
    // Leaving propal during prepare gets the tidying of the typed text over with, so that the
    // click on Générer adds a single step.
    QTest::newRow("Générer") << Action([](Window &w) {
        w.click(u"Command1"_s);
        w.type(w.propal(), u"le chat dort"_s);
        leaveForLettres(w);
    }) << click(u"Générer"_s) << u"Générer"_s
                             << u"soluce"_s;
    // Only the count of letters found changes; the dialog opens again.
    QTest::newRow("Générer again, mismatch") << Action([](Window &w) {
        // The first Générer is part of prepare, so the step merely repeats it on an unchanged
        // proposal.
        w.click(u"init"_s);
        w.click(u"Command1"_s);
        w.type(w.propal(), u"le chats dort"_s);
        w.click(u"Générer"_s);
    }) << click(u"Générer"_s) << u"Générer"_s << u"Générer"_s;
    QTest::newRow("Effacer texte ci-dessus")
        << none << click(u"Command1"_s) << u"Effacer texte ci-dessus"_s << u"propal"_s;
    QTest::newRow("Effacer les données de la page")
        << none << Action([](Window &w) { w.choose(u"menu_Fichier"_s, u"menu_delete"_s); })
        << u"Effacer les données de la page"_s << u"ref"_s;
    QTest::newRow("right-click paste") << emptyProposal << Action([](Window &w) {
        QTest::mouseClick(w.propal()->viewport(), Qt::RightButton);
    }) << u"le collage"_s << u"propal"_s;
    // The typing belongs to prepare and the step is the loss of focus alone. Lower case and stray
    // spaces give the tidying something to change.
    QTest::newRow("leaving ref") << typeIn(ref, u"  et encore  "_s) << Action(leaveForLettres)
                                 << u"la mise en forme"_s << u"ref"_s;
    QTest::newRow("leaving propal") << typeIn(propal, u" bien"_s) << Action(leaveForLettres)
                                    << u"la mise en forme"_s << u"propal"_s;
    QTest::newRow("typing in ref") << none << typeIn(ref, u"x"_s) << u"la saisie"_s << u"ref"_s;
    QTest::newRow("typing in propal")
        << none << typeIn(propal, u"x"_s) << u"la saisie"_s << u"propal"_s;
    QTest::newRow("typing in lettres")
        << none << typeIn(lettres, u"x"_s) << u"la saisie"_s << u"lettres"_s;
    // Ctrl+V counts as ordinary typing, "la saisie", whereas the right-click paste above has a
    // caption of its own.
    QTest::newRow("pasting in lettres") << emptyProposal << Action([](Window &w) {
        w.press(w.lettres(), Qt::Key_V, Qt::ControlModifier);
    }) << u"la saisie"_s << u"lettres"_s;
    // Two deletions in a row must merge, since the test allows one new step.
    QTest::newRow("deleting in propal") << none << Action([](Window &w) {
        w.press(w.propal(), Qt::Key_End);
        QTest::keyClick(w.propal(), Qt::Key_Backspace);
        QTest::keyClick(w.propal(), Qt::Key_Backspace);
    }) << u"la saisie"_s << u"propal"_s;
}

void UndoTest::undoRedoEachStep()
{
    QFETCH(Action, prepare);
    QFETCH(Action, step);
    QFETCH(QString, caption);
    QFETCH(QString, focus);

    Window w(m_file->path);
    QVERIFY(w.started);
    underWay(w);
    prepare(w);
    const QStringList before = pageFieldsOf(w.form.page());
    const int steps = w.form.history().stack().count();
    step(w);
    const QStringList after = pageFieldsOf(w.form.page());
    // Guards the rest of the test: if the step changed nothing, comparing the page after an undo
    // with before would prove nothing.
    QVERIFY(after != before);
    QCOMPARE(w.form.history().stack().count(), steps + 1);
    QCOMPARE(item(w, u"menu_undo"_s)->text(), u"&Annuler "_s + caption);
    QVERIFY(!item(w, u"menu_redo"_s)->isEnabled());

    w.form.activateWindow(); // from the mismatch dialog, when it opened
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    keys(Undo);
    QVERIFY(!w.form.mismatchDialog()->isVisible());
    QCOMPARE(pageFieldsOf(w.form.page()), before);
    // Page and controls are compared separately, because an undo could restore one and leave the
    // other behind.
    QCOMPARE(shownBy(w), before);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(item(w, u"menu_redo"_s)->text(), u"&Rétablir "_s + caption);
    QVERIFY(item(w, u"menu_redo"_s)->isEnabled());

    keys(Redo);
    QCOMPARE(pageFieldsOf(w.form.page()), after);
    QCOMPARE(shownBy(w), after);
    // A second undo, so that the other redo shortcut has something to bring back.
    keys(Undo);
    keys(RedoShift);
    QCOMPARE(pageFieldsOf(w.form.page()), after);
    QCOMPARE(item(w, u"menu_undo"_s)->text(), u"&Annuler "_s + caption);
    // Undo and redo move the stack's index and leave its count alone; a higher count would mean
    // that replaying a step had recorded a new one.
    QCOMPARE(w.form.history().stack().count(), steps + 1);
}

// Edits of one field make one step until the focus leaves it or another step is made.
void UndoTest::typingMerges()
{
    Window w(m_file->path);
    QVERIFY(w.started);
    const QUndoStack &stack = w.form.history().stack();
    w.type(w.ref(), u"le"_s);
    // Continues in the same field without a focus change, so the count stays at one.
    QTest::keyClicks(w.ref(), u" chat"_s);
    QCOMPARE(stack.count(), 1);
    leaveForLettres(w); // normalises: a step of its own
    QCOMPARE(stack.count(), 2);
    w.press(w.ref(), Qt::Key_End); // back in ref: a new run of typing
    QTest::keyClicks(w.ref(), u" dort"_s);
    QCOMPARE(stack.count(), 3);
    QTest::keyClicks(w.ref(), u"!"_s);
    QCOMPARE(stack.count(), 3);

    // Typing after an undo starts afresh and drops what could be redone.
    keys(Undo);
    // One undo removes " dort" and "!" together, since they had merged into one step.
    QCOMPARE(w.form.page().ref, u"LE CHAT"_s);
    QCOMPARE(w.ref()->textCursor().position(), 7); // where the undone edit was
    QTest::keyClicks(w.ref(), u"x"_s);
    // Three steps less the undone one, which can no longer be redone, plus the new typing make
    // three again.
    QCOMPARE(stack.count(), 3);
    QVERIFY(!stack.canRedo());
    keys(Undo);
    // The "x" went alone, so it had not merged into an earlier step.
    QCOMPARE(w.form.page().ref, u"LE CHAT"_s);

    // A command between two edits of one field parts them.
    w.type(w.propal(), u"le"_s);
    w.click(u"bt_copier"_s); // no step, but the focus left propal
    w.type(w.propal(), u" chat"_s);
    QCOMPARE(stack.undoText(), u"la saisie"_s);
    keys(Undo);
    // Only " chat" was taken back. Had the two edits merged, the undo would have removed "LE" as
    // well.
    QCOMPARE(w.form.page().propal(), u"LE"_s);

    // Typed and deleted back: no step is left, and nothing to redo either.
    const int steps = stack.index();
    w.type(w.lettres(), u"ab"_s);
    QTest::keyClick(w.lettres(), Qt::Key_Backspace);
    QTest::keyClick(w.lettres(), Qt::Key_Backspace);
    // steps is the index after the undo above, when one step could still be redone. A count equal
    // to it shows that both that step and the cancelled typing are gone.
    QCOMPARE(stack.count(), steps);

    while (item(w, u"menu_undo"_s)->isEnabled())
        keys(Undo);
    QCOMPARE(w.form.page().ref, QString());
    QCOMPARE(w.form.page().propal(), QString());
    QVERIFY(!item(w, u"menu_undo"_s)->isEnabled());
    // With nothing to undo, the item loses its caption and keeps the bare verb.
    QCOMPARE(item(w, u"menu_undo"_s)->text(), u"&Annuler"_s);
}

// The last column is the number of message boxes the action is expected to raise; whichever it is,
// the history must stay as it was.
void UndoTest::nothingChangedNoStep_data()
{
    QTest::addColumn<Action>("prepare");
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("boxes");

    const auto click = [](const QString &button) {
        return Action([button](Window &w) { w.click(button); });
    };
    const Action none = [](Window &) {};
    const Action started = underWay;
    QTest::newRow("Initialiser, empty reference") << none << click(u"init"_s) << 1;
    QTest::newRow("Générer, not initialised") << none << click(u"Générer"_s) << 1;
    QTest::newRow("Quitter, empty reference") << none << click(u"quit"_s) << 1;
    QTest::newRow("Effacer texte ci-dessus, no proposal") << none << click(u"Command1"_s) << 0;
    QTest::newRow("Effacer les données, empty page")
        << none << Action([](Window &w) { w.choose(u"menu_Fichier"_s, u"menu_delete"_s); }) << 0;
    QTest::newRow("right click, empty clipboard") << none << Action([](Window &w) {
        QGuiApplication::clipboard()->clear();
        QTest::mouseClick(w.propal()->viewport(), Qt::RightButton);
    }) << 0;
    QTest::newRow("Enregistrer") << started << click(u"record"_s) << 0;
    QTest::newRow("Copier") << started << click(u"bt_copier"_s) << 0;
    QTest::newRow("Version") << started << Action([](Window &w) {
        w.choose(u"mnu_about"_s, u"mnu_version"_s);
    }) << 1;
    // prepare has already reset the puzzle once, so the second Initialiser finds nothing left to
    // change.
    QTest::newRow("Initialiser a fresh puzzle") << Action([](Window &w) {
        underWay(w);
        w.click(u"init"_s);
    }) << click(u"init"_s) << 0;
    QTest::newRow("leaving a tidy ref") << started << Action([](Window &w) {
        w.ref()->setFocus(Qt::MouseFocusReason);
        leaveForLettres(w);
    }) << 0;
}

void UndoTest::nothingChangedNoStep()
{
    QFETCH(Action, prepare);
    QFETCH(Action, action);
    QFETCH(int, boxes);

    Window w(m_file->path);
    QVERIFY(w.started);
    prepare(w);
    const QUndoStack &stack = w.form.history().stack();
    const int steps = stack.count();
    const QString undoText = item(w, u"menu_undo"_s)->text();
    // Created after prepare, so it counts the boxes of the action alone.
    BoxAnswerer answerer(QMessageBox::No);
    action(w);
    // Waits for the count to be reached instead of reading it once, as a box may be answered a
    // little after the action returns.
    QTRY_COMPARE(answerer.count, boxes);
    QCOMPARE(stack.count(), steps);
    QCOMPARE(item(w, u"menu_undo"_s)->text(), undoText);
    // Rows that start from an untouched page have no steps and expect a disabled item; those with
    // a puzzle under way expect it enabled.
    QCOMPARE(item(w, u"menu_undo"_s)->isEnabled(), steps > 0);
}

void UndoTest::undoClosesTheDialog()
{
    Window w(m_file->path);
    QVERIFY(w.started);
    // "chats" is one letter longer than the reference's "chat", which is what opens the dialog.
    w.playTurn(u"le chat dort"_s, u"le chats dort"_s);
    brelu::MismatchDialog *dialog = w.form.mismatchDialog();
    QVERIFY(dialog->isVisible());
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    keys(Undo);
    QVERIFY(!dialog->isVisible());
    // The one undo takes back Générer: the solution is again all stars, two, four and four for LE
    // CHAT DORT.
    QCOMPARE(w.form.page().soluce, u"** **** ****"_s);
    QCOMPARE(w.form.page().lettres_trouvées, u"0"_s);
}

// A long session of mixed actions, undos and redos among them: undoing every
// step leads back to the empty page, and redoing them forth and back again
// passes through the same pages each time.
void UndoTest::walkBackAndForth()
{
    Window w(m_file->path);
    QVERIFY(w.started);
    const QStringList empty = pageFieldsOf(w.form.page());
    BoxAnswerer answerer(QMessageBox::Ok);
    const QStringList words{u"le chat "_s, u"dort "_s, u"x"_s, u"  les chiens  "_s};
    // Ten actions share the turn number i, and the typing ones use it to pick a word: i = 6 gives
    // 6 % 4 = 2, the "x".
    const std::function<void(int)> actions[] = {
        [&](int i) { w.type(w.ref(), words.at(i % words.size())); },
        [&](int i) { w.type(w.propal(), words.at(i % words.size())); },
        [&](int i) { w.type(w.lettres(), words.at(i % words.size())); },
        [&](int) { w.click(u"init"_s); },
        [&](int) { w.click(u"Générer"_s); },
        [&](int) { w.click(u"Command1"_s); },
        [&](int) {
            QGuiApplication::clipboard()->setText(u"le chien dort"_s);
            QTest::mouseClick(w.propal()->viewport(), Qt::RightButton);
        },
        [&](int) { w.choose(u"menu_Fichier"_s, u"menu_delete"_s); },
        [&](int) { keys(Undo); },
        [&](int) { keys(Redo); },
    };
    // The fixed seed makes each run draw the same sequence of actions, so a failure can be
    // repeated.
    QRandomGenerator random(17);
    for (int i = 0; i < 80; ++i) {
        // The action before may have opened a dialog, and the keys of undo and redo need the focus
        // back in the window.
        w.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        actions[random.bounded(int(std::size(actions)))](i);
        QCOMPARE(shownBy(w), pageFieldsOf(w.form.page()));
    }
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    const QUndoStack &stack = w.form.history().stack();
    // Makes sure the random session left a history long enough for the walk to mean something.
    QVERIFY(stack.count() > 10);
    // Starts the walk from the newest step, so that the undos below pass through the whole stack.
    while (stack.canRedo())
        keys(Redo);
    // Indexed by the number of steps applied: n steps have n + 1 pages, from the empty page at 0
    // to the newest at n. Each slot is filled on the way back and compared on the way forth.
    QList<QStringList> pages(stack.count() + 1);
    pages[stack.index()] = pageFieldsOf(w.form.page());
    while (stack.canUndo()) {
        keys(Undo);
        pages[stack.index()] = pageFieldsOf(w.form.page());
        QCOMPARE(shownBy(w), pages.at(stack.index()));
    }
    QCOMPARE(pages.first(), empty);
    while (stack.canRedo()) {
        keys(Redo);
        QCOMPARE(pageFieldsOf(w.form.page()), pages.at(stack.index()));
        QCOMPARE(shownBy(w), pages.at(stack.index()));
    }
}

// The boxes' own "Annuler" and "Rétablir" are the window's items.
void UndoTest::contextMenuUsesThePagesHistory()
{
    Window w(m_file->path);
    QVERIFY(w.started);
    w.type(w.lettres(), u"ab"_s);
    QStringList seen;
    // Armed before the event is sent, because the checks on seen come straight after sendEvent and
    // need the menu to have been read by then.
    QTimer::singleShot(50, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator())
                seen.append(action->objectName());
            // Triggers the undo from inside the menu, which the last check of this test relies on.
            if (action->objectName() == u"menu_undo"_s)
                action->trigger();
        }
        menu->close();
    });
    const QPoint place = w.lettres()->viewport()->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, place,
                            w.lettres()->viewport()->mapToGlobal(place));
    QApplication::sendEvent(w.lettres()->viewport(), &event);
    QVERIFY(seen.contains(u"menu_undo"_s) && seen.contains(u"menu_redo"_s));
    // These are the object names of Qt's own undo and redo items, which would act on the box's
    // private history instead of the page's.
    QVERIFY(!seen.contains(u"edit-undo"_s) && !seen.contains(u"edit-redo"_s));
    QVERIFY(seen.contains(u"edit-paste"_s));
    // The typed "ab" is gone, so the menu's item really reached the page's history.
    QCOMPARE(w.form.page().lettres, QString());
}

void UndoTest::quitAsksOnlyWhenWorkWouldBeLost_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("asks");

    const Action save = [](Window &w) { w.click(u"record"_s); };
    const Action edit = [](Window &w) { w.type(w.propal(), u"le chien"_s); };
    const Action editLettres = [](Window &w) { w.type(w.lettres(), u"abc"_s); };
    const Action undo = [](Window &) { keys(Undo); };
    // Copies the actions into a QList, because the array behind an initializer_list does not
    // outlive the call while the returned action runs later.
    const auto then = [](std::initializer_list<Action> actions) {
        return Action([list = QList<Action>(actions)](Window &w) {
            for (const Action &action : list)
                action(w);
        });
    };
    QTest::newRow("saved") << save << false;
    QTest::newRow("saved, then edited") << then({save, edit}) << true;
    QTest::newRow("saved, edited, undone back to it") << then({save, edit, undo}) << false;
    // The file holds the page with the letters and the undo steps back before them, so going back
    // in the history can also create a difference.
    QTest::newRow("saved, undone past it") << then({save, editLettres, save, undo}) << true;
    QTest::newRow("never saved") << Action([](Window &) {}) << true;
}

// "Quitter" after the master typed «le chat»: asked exactly when the page
// differs from the file.
void UndoTest::quitAsksOnlyWhenWorkWouldBeLost()
{
    QFETCH(Action, action);
    QFETCH(bool, asks);
    Window w(m_file->path);
    QVERIFY(w.started);
    w.type(w.ref(), u"le chat"_s);
    action(w);
    // The page's own answer is checked first, so a failure shows whether the verdict or the
    // quitting went wrong.
    QCOMPARE(brelu::WouldLoseWork(w.form.page()), asks);
    BoxAnswerer answerer(QMessageBox::Yes);
    w.click(u"quit"_s);
    QCOMPARE(answerer.count, asks ? 1 : 0);
    // The box's text has line feeds where the stored text has carriage returns, hence the
    // replacement before comparing.
    if (asks)
        QCOMPARE(answerer.text, brelu::texts::QuitUnsaved.toString().replace(u'\r', u'\n'));
    // The answer is Yes, so the run ends once whether or not the question came up.
    QCOMPARE(w.ends, 1);
}

// The next start finds the page as the file holds it: nothing to ask until
// an edit, and again once the edit is undone.
void UndoTest::quitAfterRestart()
{
    brelu::PageState saved;
    saved.ref = u"LE CHAT"_s;
    saved.soluce = u"** ****"_s;
    saved.setPropal(u"LE CHIEN"_s);
    // Writes the file without any window, so no history or earlier save in memory can influence
    // the first start.
    QCOMPARE(savePageFile(m_file->path, saved), QString());
    {
        // The scope closes the first window before a second one opens the same file.
        Window w(m_file->path);
        QVERIFY(w.started);
        BoxAnswerer answerer(QMessageBox::No);
        w.click(u"quit"_s);
        QCOMPARE(answerer.count, 0);
        QCOMPARE(w.ends, 1);
    }
    Window w(m_file->path);
    QVERIFY(w.started);
    BoxAnswerer answerer(QMessageBox::No);
    w.type(w.lettres(), u"x"_s);
    w.click(u"quit"_s);
    QCOMPARE(answerer.count, 1);
    // The answer No keeps the run going, so the same window can go on to undo the edit.
    QCOMPARE(w.ends, 0);
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    keys(Undo);
    QVERIFY(!brelu::WouldLoseWork(w.form.page()));
    w.click(u"quit"_s);
    // Still one: the second Quitter raised no further question, and this time the run ends.
    QCOMPARE(answerer.count, 1);
    QCOMPARE(w.ends, 1);
}

QTEST_MAIN(UndoTest)
#include "undo_test.moc"
