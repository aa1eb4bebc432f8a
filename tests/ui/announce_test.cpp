#include "accessiblepress.h"
#include "boxanswerer.h"
#include "model/texts.h"
#include "pagefiletest.h"
#include "ui/baremedialog.h"
#include "ui/layout.h"
#include "ui/mainwindow.h"
#include "ui/mismatchdialog.h"
#include "ui/season/archivewindow.h"
#include "windowdriver.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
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
    QStringList said;
    QList<Change> changes;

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
         u"5 lettres à placer"_s},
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
