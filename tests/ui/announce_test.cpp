#include "accessiblepress.h"
#include "boxanswerer.h"
#include "model/texts.h"
#include "pagefiletest.h"
#include "ui/announcer.h"
#include "ui/layout.h"
#include "ui/mainwindow.h"
#include "ui/mismatchdialog.h"
#include "windowdriver.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleEditableTextInterface>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

using namespace Qt::StringLiterals;

namespace {

// What the window hands the accessibility bridge: each sentence said, and
// what the notification it shows is heard as at that moment. (Qt passes
// the bridge's events on to no handler while no screen reader listens, so
// the announcer's own signal stands for them.)
struct Heard
{
    explicit Heard(const Window &w)
    {
        QObject::connect(w.form.findChild<brelu::Announcer *>(), &brelu::Announcer::said,
                         [this, &w](const QString &sentence) {
                             QAccessibleInterface *note = QAccessible::queryAccessibleInterface(
                                 w.form.findChild<QWidget *>(u"said"_s));
                             said.append(sentence);
                             if (note->role() != QAccessible::Notification ||
                                 note->text(QAccessible::Name) != sentence)
                                 misheard.append(sentence);
                         });
    }
    QStringList said;
    QStringList misheard; // said, but not what the notification is heard as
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
    void saidAfterEachCommand();
    void refusalSaysNothing();
    void dialogHeardWhole();
    void writtenThroughAccessibility_data();
    void writtenThroughAccessibility();
};

// Each command's result is said once, in one sentence, wherever the focus is.
void AnnounceTest::saidAfterEachCommand()
{
    Window w(m_path);
    QVERIFY(w.started);
    Heard heard(w);
    const auto key = [&w](Qt::Key key) {
        QTest::keyClick(w.form.focusWidget(), key, Qt::ControlModifier);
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
        {"Initialiser",
         [&] {
             w.ref()->selectAll();
             w.type(w.ref(), u"a chat dort"_s);
             w.click(u"init"_s);
         },
         u"9 lettres à placer"_s},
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
        {"Effacer les données de la page", [&] { w.choose(u"menu_Fichier"_s, u"menu_delete"_s); },
         u"Page effacée"_s},
    };
    for (const auto &step : steps) {
        heard.said.clear();
        step.action();
        QVERIFY2(heard.said == QStringList{step.said},
                 qPrintable(u"%1: %2"_s.arg(QLatin1String(step.what), heard.said.join(u" | "))));
    }
    QCOMPARE(heard.misheard, QStringList());
    // Nothing of it shows.
    QVERIFY(!w.form.findChild<QWidget *>(u"said"_s)->isVisible());
}

// A refusal is its box; a command with nothing to take back says nothing.
void AnnounceTest::refusalSaysNothing()
{
    Window w(m_path);
    QVERIFY(w.started);
    Heard heard(w);
    BoxAnswerer answerer;
    w.click(u"init"_s);
    QCOMPARE(answerer.count, 1);
    w.click(u"Générer"_s);
    QCOMPARE(answerer.count, 2);
    QTest::keyClick(w.ref(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(heard.said, QStringList());
}

// The dialog is heard as its labels that name no control: each value with
// its caption, «vide» for an empty one; the captions are not heard apart.
void AnnounceTest::dialogHeardWhole()
{
    Window w(m_path);
    QVERIFY(w.started);
    brelu::MismatchDialog *dialog = w.form.mismatchDialog();
    const auto heard = [&w](const QString &label) {
        return QAccessible::queryAccessibleInterface(w.inDialog(label));
    };
    dialog->showReport({u"****"_s, QString(), 3, 12});
    QCOMPARE(heard(u"err_label_soluce"_s)->text(QAccessible::Name), u"Texte trouvé = ****"_s);
    QCOMPARE(heard(u"err_label_propal"_s)->text(QAccessible::Name), u"Texte proposé = vide"_s);
    QCOMPARE(heard(u"err_label_position"_s)->text(QAccessible::Name), u"Position du mot = 3"_s);
    for (const QString &value :
         {u"err_label_soluce"_s, u"err_label_propal"_s, u"err_label_position"_s}) {
        QVERIFY(heard(value)->relations().isEmpty());
        QVERIFY(!heard(value)->state().invisible);
    }
    for (const QString &caption : {u"label_soluce"_s, u"label_propal"_s, u"label_position"_s})
        QVERIFY(heard(caption)->state().invisible);

    dialog->showReport({u"****"_s, u"CHIEN"_s, 3, 12});
    QCOMPARE(heard(u"err_label_propal"_s)->text(QAccessible::Name), u"Texte proposé = CHIEN"_s);
    QCOMPARE(w.inDialog<QLabel>(u"err_label_propal"_s)->text(), u"CHIEN"_s);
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
