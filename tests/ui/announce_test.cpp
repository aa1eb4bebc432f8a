#include "accessiblepress.h"
#include "boxanswerer.h"
#include "model/texts.h"
#include "pagefiletest.h"
#include "ui/baremedialog.h"
#include "ui/layout.h"
#include "ui/mainwindow.h"
#include "ui/mismatchdialog.h"
#include "ui/season/archivewindow.h"
#include "ui/season/journalwindow.h"
#include "windowdriver.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

using namespace Qt::StringLiterals;

namespace {

// What the window hands the accessibility bridge, as a screen reader gets
// it: the name of each notification shown, and each change of a name or a
// description, with its object and whether that was hidden then.
struct Bridge
{
    struct Change
    {
        QObject *object;
        QString text;
        bool hidden;
    };
    // A control or a table's cell given the focus: row is the cell's, -1
    // for a control.
    struct Focus
    {
        QPointer<QObject> object; // null once gone, as a box's buttons go
        int row;
    };
    QStringList said;
    QList<Change> changes;
    QList<Focus> focused;

    Bridge()
    {
        current = this;
        QAccessible::installUpdateHandler(&Bridge::update);
    }
    ~Bridge()
    {
        QAccessible::installUpdateHandler(nullptr);
        current = nullptr;
    }
    Bridge(const Bridge &) = delete;
    Bridge &operator=(const Bridge &) = delete;

    int changesOf(const QObject *object) const
    {
        return int(std::count_if(changes.cbegin(), changes.cend(),
                                 [object](const Change &c) { return c.object == object; }));
    }
    void clear()
    {
        said.clear();
        changes.clear();
        focused.clear();
    }
    // The rows of object's cells given the focus, in turn.
    QList<int> rowsFocused(const QObject *object) const
    {
        QList<int> rows;
        for (const Focus &focus : focused) {
            if (focus.object == object && focus.row >= 0)
                rows.append(focus.row);
        }
        return rows;
    }

private:
    static inline Bridge *current = nullptr;
    static void update(QAccessibleEvent *event)
    {
        QAccessibleInterface *heard = event->accessibleInterface();
        if (!current || !heard)
            return;
        if (event->type() == QAccessible::ObjectShow && heard->role() == QAccessible::Notification)
            current->said.append(heard->text(QAccessible::Name));
        if (event->type() == QAccessible::Focus) {
            QAccessibleTableCellInterface *cell = heard->tableCellInterface();
            current->focused.append({event->object(), cell ? cell->rowIndex() : -1});
        }
        if (event->type() == QAccessible::NameChanged ||
            event->type() == QAccessible::DescriptionChanged) {
            const auto *widget = qobject_cast<QWidget *>(event->object());
            current->changes.append(
                {event->object(),
                 heard->text(event->type() == QAccessible::NameChanged ? QAccessible::Name
                                                                       : QAccessible::Description),
                 widget && !widget->isVisible()});
        }
    }
};

enum class Press { Mouse, Space, Enter, Mnemonic, ScreenReader };
enum class Write { SetContents, Insert };

} // namespace

Q_DECLARE_METATYPE(Press)
Q_DECLARE_METATYPE(Write)

class AnnounceTest : public PageFileTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void saidAfterEachCommand();
    void refusalSaysNothing();
    void dialogHeardWhole();
    void nothingHiddenHeardAtStartUp();
    void seasonWindowsHeard();
    void writtenThroughAccessibility_data();
    void writtenThroughAccessibility();
};

// Qt hands the bridge nothing while no screen reader listens: the test runs
// on an accessibility bus that says one does (a11y-session.sh).
void AnnounceTest::initTestCase()
{
    QAccessible::isActive(); // the bridge is made at the first question
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 5000);
}

// Each command's result is said once, in one sentence, wherever the focus is.
void AnnounceTest::saidAfterEachCommand()
{
    Window w(m_path);
    QVERIFY(w.started);
    Bridge bridge;
    const auto key = [&w](Qt::Key key) {
        QTest::keyClick(w.form.focusWidget(), key, Qt::ControlModifier);
    };
    // A new puzzle on reference, typed over the one before.
    const auto initialise = [&w](const QString &reference) {
        w.ref()->selectAll();
        w.type(w.ref(), reference);
        w.click(u"init"_s);
    };
    const struct
    {
        const char *what;
        std::function<void()> action;
        QString said;
    } steps[] = {
        {"one letter",
         [&] {
             w.type(w.ref(), u"a"_s);
             w.click(u"init"_s);
         },
         u"1 lettre à placer"_s},
        {"Initialiser", [&] { initialise(u"a chat dort"_s); }, u"9 lettres à placer"_s},
        {"Générer",
         [&] {
             w.type(w.propal(), u"a chat dors"_s);
             w.click(u"Générer"_s);
         },
         u"8 lettres trouvées, 1 à placer"_s},
        {"Copier", [&] { w.click(u"bt_copier"_s); }, u"Message copié"_s},
        {"Enregistrer", [&] { w.click(u"record"_s); }, u"Page enregistrée"_s},
        {"undo", [&] { key(Qt::Key_Z); }, u"Annulé : Générer"_s},
        {"redo", [&] { key(Qt::Key_Y); }, u"Rétabli : Générer"_s},
        {"Effacer texte ci-dessus", [&] { w.click(u"Command1"_s); }, u"Proposition effacée"_s},
        {"undo of a typing",
         [&] {
             w.type(w.propal(), u"x"_s);
             key(Qt::Key_Z);
         },
         u"Annulé : la saisie"_s},
        {"won",
         [&] {
             w.type(w.propal(), u"a chat dort"_s);
             w.click(u"Générer"_s);
         },
         u"Partie gagnée"_s},
        {"Copier le bilan",
         [&] {
             w.choose(u"menu_partie"_s, u"menu_journal"_s);
             QTest::mouseClick(w.child<QPushButton>(u"journal_copier_bilan"_s), Qt::LeftButton);
         },
         u"Bilan copié"_s},
        {"Copier le classement",
         [&] {
             w.choose(u"menu_partie"_s, u"menu_archive"_s);
             QTest::mouseClick(w.child<QPushButton>(u"copyScoreboard"_s), Qt::LeftButton);
         },
         u"Classement copié"_s},
        {"Initialiser keeps the won puzzle",
         [&] {
             w.form.activateWindow();
             QVERIFY(QTest::qWaitForWindowActive(&w.form));
             initialise(u"la mer"_s);
         },
         u"Partie précédente gardée : 2 tours ; 5 lettres à placer"_s},
        {"Supprimer",
         [&] {
             QWidget *archive = w.form.archiveWindow();
             archive->activateWindow();
             QVERIFY(QTest::qWaitForWindowActive(archive));
             archive->findChild<QTableView *>(u"puzzles"_s)->selectRow(0);
             BoxAnswerer yes(QMessageBox::Yes);
             QTest::mouseClick(w.child<QPushButton>(u"delete"_s), Qt::LeftButton);
         },
         u"1 partie supprimée"_s},
        {"undo in the puzzles' window",
         [&] {
             // Without a window manager, no one gives the window back its activation after the box.
             w.form.archiveWindow()->activateWindow();
             QVERIFY(QTest::qWaitForWindowActive(w.form.archiveWindow()));
             QTest::keyClick(w.child<QTableView>(u"puzzles"_s), Qt::Key_Z, Qt::ControlModifier);
         },
         u"Annulé : la suppression"_s},
        {"won by a named player",
         [&] {
             w.form.activateWindow();
             QVERIFY(QTest::qWaitForWindowActive(&w.form));
             w.choose(u"menu_partie"_s, u"menu_journal"_s);
             auto *next = w.child<QLineEdit>(u"journal_joueur"_s);
             next->setText(u"Hélène"_s);
             QTest::keyClick(next, Qt::Key_Return);
             w.type(w.propal(), u"la mer"_s);
             w.click(u"Générer"_s);
         },
         u"Partie gagnée par Hélène"_s},
        {"Barème",
         [&] {
             w.form.activateWindow();
             QVERIFY(QTest::qWaitForWindowActive(&w.form));
             QTimer answer;
             QObject::connect(&answer, &QTimer::timeout, [] {
                 if (auto *dialog =
                         qobject_cast<brelu::BaremeDialog *>(QApplication::activeModalWidget())) {
                     dialog->box(1)->setValue(10);
                     dialog->accept();
                 }
             });
             answer.start(10);
             w.choose(u"menu_partie"_s, u"menu_bareme"_s);
         },
         u"Barème modifié"_s},
        {"Effacer les données de la page", [&] { w.choose(u"menu_Fichier"_s, u"menu_delete"_s); },
         u"Page effacée"_s},
    };
    for (const auto &step : steps) {
        bridge.said.clear();
        step.action();
        QVERIFY2(bridge.said == QStringList{step.said},
                 qPrintable(u"%1: %2"_s.arg(QLatin1String(step.what), bridge.said.join(u" | "))));
    }
    // Nothing of it shows.
    QVERIFY(!w.form.findChild<QWidget *>(u"said"_s)->isVisible());
}

// A refusal is its box; a command with nothing to take back says nothing.
void AnnounceTest::refusalSaysNothing()
{
    Window w(m_path);
    QVERIFY(w.started);
    Bridge bridge;
    BoxAnswerer answerer;
    w.click(u"init"_s);
    QCOMPARE(answerer.count, 1);
    w.click(u"Générer"_s);
    QCOMPARE(answerer.count, 2);
    QTest::keyClick(w.ref(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(bridge.said, QStringList());
}

// The dialog is heard as its labels that name no control: each value with
// its caption, «vide» for an empty one; the captions label their values,
// so are not heard apart.
void AnnounceTest::dialogHeardWhole()
{
    Window w(m_path);
    QVERIFY(w.started);
    brelu::MismatchDialog *dialog = w.form.mismatchDialog();
    const auto heard = [&w](const QString &label) {
        return QAccessible::queryAccessibleInterface(w.inDialog(label));
    };
    const QStringList values{u"err_label_soluce"_s, u"err_label_propal"_s, u"err_label_position"_s};
    Bridge bridge;
    dialog->showReport({u"****"_s, QString(), 3, 12});
    for (const QString &value : values)
        QCOMPARE(bridge.changesOf(w.inDialog(value)), 1);
    QCOMPARE(heard(u"err_label_soluce"_s)->text(QAccessible::Name), u"Texte trouvé = ****"_s);
    QCOMPARE(heard(u"err_label_propal"_s)->text(QAccessible::Name), u"Texte proposé = vide"_s);
    QCOMPARE(heard(u"err_label_position"_s)->text(QAccessible::Name), u"Position du mot = 3"_s);
    for (const QString &value : values)
        QVERIFY(heard(value)->relations().isEmpty());
    for (const QString &caption : {u"label_soluce"_s, u"label_propal"_s, u"label_position"_s})
        QVERIFY(!heard(caption)->relations(QAccessible::Label).isEmpty());

    bridge.clear();
    dialog->showReport({u"****"_s, u"CHIEN"_s, 3, 12});
    QCOMPARE(heard(u"err_label_propal"_s)->text(QAccessible::Name), u"Texte proposé = CHIEN"_s);
    QCOMPARE(bridge.changesOf(w.inDialog(u"err_label_propal"_s)), 1);
    QCOMPARE(bridge.changesOf(w.inDialog(u"err_label_soluce"_s)), 0);
    QCOMPARE(bridge.changesOf(w.inDialog(u"err_label_position"_s)), 0);
    QCOMPARE(w.inDialog<QLabel>(u"err_label_propal"_s)->text(), u"CHIEN"_s);
}

// Once the window shows, the dialog made after its first frame tells no
// change while it is hidden: nothing is heard of it before a report.
void AnnounceTest::nothingHiddenHeardAtStartUp()
{
    Bridge bridge;
    Window w(m_path);
    QVERIFY(w.started);
    bridge.clear();
    QTRY_VERIFY(!w.form.windowIcon().isNull()); // the first frame is out
    QStringList hidden;
    for (const Bridge::Change &change : bridge.changes) {
        if (change.hidden)
            hidden.append(change.object->objectName() + u": "_s + change.text);
    }
    QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(u" | ")));
}

// The season's windows: a table reached says its current row, the window
// opening too; an export is heard where the focus stands, a failed one as
// its box, whole, with the focus left put until it opens; the tally changes
// once a turn; a Joueur cell edited says the name the turn took.
void AnnounceTest::seasonWindowsHeard()
{
    Window w(m_path);
    QVERIFY(w.started);
    // A puzzle won and kept by the next Initialiser, and a turn of that one.
    w.playTurn(u"le chat"_s, u"le chat"_s);
    w.ref()->selectAll();
    w.playTurn(u"le chien"_s, u"le chat"_s);
    Bridge bridge;
    w.press(w.ref(), Qt::Key_H, Qt::ControlModifier);
    brelu::ArchiveWindow *archive = w.form.archiveWindow();
    QVERIFY(archive);
    auto *puzzles = archive->findChild<QTableView *>(u"puzzles"_s);
    auto *journal = archive->findChild<QTableView *>(u"journal"_s);
    // Each arrival: the table, then its current row, once.
    const auto heardLast = [&bridge](QTableView *table) {
        return bridge.rowsFocused(table) == QList<int>{0} && bridge.focused.last().row == 0;
    };
    QTRY_VERIFY(heardLast(puzzles));
    // Without a window manager the main window may take the focus back.
    archive->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(archive));
    QTRY_COMPARE(QApplication::focusWidget(), puzzles);
    // From the first row of one table to the first of another, a screen
    // reader reads the cell alone: the row is said too.
    const auto rowSaid = [](QTableView *table) {
        QStringList texts;
        for (int column = 0; column < table->model()->columnCount(); ++column) {
            const QString text = table->model()->index(0, column).data().toString();
            if (!text.isEmpty())
                texts << text;
        }
        return QStringList{texts.join(u", ")};
    };
    bridge.clear();
    QTest::keyClick(puzzles, Qt::Key_Tab);
    QTRY_VERIFY(heardLast(journal));
    QCOMPARE(bridge.said, rowSaid(journal));
    QVERIFY(bridge.said.first().endsWith(u", LE CHAT, 6, 0"_s));
    bridge.clear();
    QTest::keyClick(journal, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(heardLast(puzzles));
    QCOMPARE(bridge.said, rowSaid(puzzles));

    // Exported: how many turns, the kept puzzle's and the current one's, and where.
    QTemporaryDir folder;
    QString path = folder.filePath(u"parties.csv"_s);
    archive->setFileChooser([&path](QWidget *, const QString &) { return path; });
    auto *exportButton = archive->findChild<QPushButton *>(u"export"_s);
    exportButton->setFocus(Qt::TabFocusReason);
    QSignalSpy ended(archive, &brelu::ArchiveWindow::exportEnded);
    bridge.clear();
    QTest::keyClick(exportButton, Qt::Key_Space);
    QVERIFY(ended.wait(10000));
    QCOMPARE(bridge.said, QStringList{u"2 tours exportés dans parties.csv"_s});

    // Refused: the box is an alert, its text before its button, and the
    // focus goes nowhere else before it opens.
    path = folder.filePath(u"absent/parties.csv"_s);
    bridge.clear();
    QStringList box;
    QList<Bridge::Focus> focusedBefore;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!shown || !box.isEmpty() || !shown->isVisible())
            return;
        QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(shown);
        focusedBefore = bridge.focused;
        box << QString::number(heard->role());
        for (int i = 0; i < heard->childCount(); ++i) {
            QAccessibleInterface *child = heard->child(i);
            for (int j = 0; j < std::max(child->childCount(), 1); ++j) {
                QAccessibleInterface *part = child->childCount() ? child->child(j) : child;
                if (!part->text(QAccessible::Name).isEmpty())
                    box << part->text(QAccessible::Name);
            }
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    poll.start(10);
    QTest::keyClick(exportButton, Qt::Key_Space);
    QVERIFY(ended.wait(10000));
    const QString error = ended.last().first().toString();
    QVERIFY(error.startsWith(u"Impossible d'exporter les tours dans le fichier"_s));
    QCOMPARE(box, (QStringList{QString::number(QAccessible::AlertMessage), error, u"OK"_s}));
    QCOMPARE(bridge.said, QStringList());
    for (const Bridge::Focus &focus : std::as_const(focusedBefore)) {
        const auto *widget = qobject_cast<QWidget *>(focus.object);
        QVERIFY2(!widget || widget == exportButton || widget->window() != archive,
                 widget ? widget->metaObject()->className() : "");
    }
    QCOMPARE(archive->focusWidget(), exportButton);
    archive->close();

    // The journal: its tally changes once a turn; a name edited is said.
    w.form.findChild<QAction *>(u"menu_journal"_s)->trigger();
    brelu::JournalWindow *turns = w.form.journalWindow();
    QVERIFY(turns);
    auto *tally = turns->findChild<QLabel *>(u"journal_bilan"_s);
    bridge.clear();
    w.propal()->selectAll();
    w.type(w.propal(), u"le chien"_s);
    w.click(u"Générer"_s);
    QCOMPARE(bridge.changesOf(tally), 1);
    QCOMPARE(bridge.said, QStringList{u"Partie gagnée"_s});
    // The newest turn became current there, and no focus went with it.
    QTableView *table = turns->table();
    QCOMPARE(table->currentIndex().row(), 1);
    QCOMPARE(bridge.rowsFocused(table), QList<int>());
    turns->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(turns));
    table->setFocus(Qt::TabFocusReason);
    QTest::keyClick(table, Qt::Key_F2); // the newest turn's Joueur cell
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(editor);
    QCOMPARE(QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Name),
             u"Joueur du tour 2"_s);
    QTest::keyClicks(editor, u"Leon"_s);
    bridge.clear();
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(bridge.said, QStringList{u"Joueur du tour 2 : Leon"_s});
    // The cell is heard through the sentence, not its row once more.
    QCOMPARE(bridge.rowsFocused(table), QList<int>());
}

void AnnounceTest::writtenThroughAccessibility_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<Write>("write");
    QTest::addColumn<QString>("button");
    QTest::addColumn<Press>("press");
    const std::pair<const char *, Press> presses[] = {
        {"mouse", Press::Mouse},
        {"Space", Press::Space},
        {"Enter", Press::Enter},
        {"mnemonic", Press::Mnemonic},
        {"screen reader", Press::ScreenReader},
    };
    for (const QString &field : {u"ref"_s, u"propal"_s}) {
        for (const auto &[writeName, write] :
             {std::pair{"set", Write::SetContents}, std::pair{"insert", Write::Insert}}) {
            for (const char *button :
                 {"init", "record", "bt_copier", "Générer", "quit", "Command1"}) {
                for (const auto &[pressName, press] : presses)
                    QTest::addRow("%s %s, %s by %s", qPrintable(field), writeName, button,
                                  pressName)
                        << field << write << QString::fromUtf8(button) << press;
            }
        }
    }
}

// Text written into a field while the focus stands elsewhere (a screen
// reader, voice control, dictation) is left, exactly once, before the
// command that reads it, however the button is pressed: one step of its own.
void AnnounceTest::writtenThroughAccessibility()
{
    QFETCH(QString, field);
    QFETCH(Write, write);
    QFETCH(QString, button);
    QFETCH(Press, press);
    Window w(m_path);
    QVERIFY(w.started);
    w.type(w.ref(), u"le chat"_s);
    w.click(u"init"_s);
    // The focus in a control the master does not type in.
    w.soluce()->setFocus(Qt::MouseFocusReason);

    // A break at the end becomes a space that a second leaving would trim.
    QWidget *box = w.child(field);
    QAccessibleEditableTextInterface *editable =
        QAccessible::queryAccessibleInterface(box)->editableTextInterface();
    QVERIFY(editable);
    const QString written = u"le chat\n"_s;
    if (write == Write::SetContents) {
        QAccessibleTextInterface *text =
            QAccessible::queryAccessibleInterface(box)->textInterface();
        editable->replaceText(0, text->characterCount(), written);
    } else {
        editable->insertText(0, written);
        if (field == u"ref") // ref held "LE CHAT" after it
            editable->deleteText(written.size(), written.size() + 7);
    }
    QCOMPARE(w.form.focusWidget(), w.soluce());
    const auto pageText = [&] {
        return field == u"ref" ? w.form.page().ref : w.form.page().propal();
    };
    QCOMPARE(pageText(), u"le chat\r\n"_s);

    const QUndoStack &stack = w.form.history().stack();
    const auto tidyings = [&stack] {
        int count = 0;
        for (int i = 0; i < stack.index(); ++i)
            count += stack.text(i) == brelu::TidyingStep;
        return count;
    };
    const int tidiedBefore = tidyings();
    BoxAnswerer answerer(QMessageBox::No);
    auto *pressed = w.child<QPushButton>(button);
    QSignalSpy clicked(pressed, &QPushButton::clicked);
    const QKeySequence mnemonic = QKeySequence::mnemonic(pressed->text());
    switch (press) {
    case Press::Mouse:
        w.click(button);
        break;
    case Press::Space:
    case Press::Enter:
        pressed->setFocus(Qt::TabFocusReason);
        QTest::keyClick(pressed, press == Press::Space ? Qt::Key_Space : Qt::Key_Return);
        break;
    case Press::Mnemonic:
        QTest::keySequence(w.soluce(), mnemonic);
        break;
    case Press::ScreenReader:
        pressThroughAccessibility(pressed);
        break;
    }
    QTRY_COMPARE(clicked.count(), 1);

    QCOMPARE(tidyings(), tidiedBefore + 1);
    // Left once: «LE CHAT », which a second leaving would make «LE CHAT».
    // "Initialiser" and "Effacer texte ci-dessus" then rewrite the page.
    if (button != u"init" && button != u"Command1")
        QCOMPARE(pageText(), u"LE CHAT "_s);
}

QTEST_MAIN(AnnounceTest)
#include "announce_test.moc"
