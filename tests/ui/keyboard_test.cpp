#include "accessiblepress.h"
#include "boxanswerer.h"
#include "pagefiletest.h"
#include "ui/layout.h"
#include "ui/mainwindow.h"
#include "ui/mismatchdialog.h"
#include "windowdriver.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The ways a master presses a button other than by clicking it with the focus
// moving there: each leaves the focus where it was until the command runs.
enum class Activation { Mouse, Click, ScreenReader, Mnemonic, InactiveWindow };

// Answers the next message box with a key, sent where the box has the focus.
class KeyAnswerer : public QObject
{
public:
    explicit KeyAnswerer(Qt::Key key) : m_key(key)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            // The box is modal a moment before it has the focus: a key
            // pressed then would go to the window behind it.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QWidget *focus = QApplication::focusWidget();
            if (!box || count > 0 || !focus || !box->isAncestorOf(focus))
                return;
            ++count;
            QTest::keyClick(QApplication::focusWidget(), m_key);
        });
        m_timer.start(10);
    }
    int count = 0;

private:
    Qt::Key m_key;
    QTimer m_timer;
};

} // namespace

Q_DECLARE_METATYPE(Activation)

class KeyboardTest : public PageFileTest
{
    Q_OBJECT

private Q_SLOTS:
    void screenReaderPressWithTheFocusInRef();
    void buttonLeavesTheFieldOnce_data();
    void buttonLeavesTheFieldOnce();
    void shortcuts_data();
    void shortcuts();
    void mnemonicsDistinct();
    void menusByF10KeepTheTextBoxLeft_data();
    void menusByF10KeepTheTextBoxLeft();
    void arrowsStepOverTheLine_data();
    void arrowsStepOverTheLine();
    void dialogMnemonic();
    void altLetterTypesNothing_data();
    void altLetterTypesNothing();
    void questionKeysKeepThePage_data();
    void questionKeysKeepThePage();
};

// The secret must not show: "Initialiser" pressed by a screen reader while
// the cursor is still in ref masks the normalised text.
void KeyboardTest::screenReaderPressWithTheFocusInRef()
{
    Window w(m_path);
    QVERIFY(w.started);
    w.type(w.ref(), u"Le chat dort"_s);
    pressThroughAccessibility(w.child(u"init"_s));
    QTRY_COMPARE(w.soluce()->toPlainText(), u"** **** ****"_s);
    QCOMPARE(w.ref()->toPlainText(), u"LE CHAT DORT"_s);
    QCOMPARE(w.lettres()->toPlainText(), u"A C D E H L O R TT "_s);
    QCOMPARE(w.count(u"lettres_restantes"_s), u"10"_s);
}

void KeyboardTest::buttonLeavesTheFieldOnce_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<Activation>("activation");
    const std::pair<const char *, Activation> activations[] = {
        {"mouse", Activation::Mouse},
        {"click()", Activation::Click},
        {"screen reader", Activation::ScreenReader},
        {"mnemonic", Activation::Mnemonic},
        {"inactive window", Activation::InactiveWindow},
    };
    for (const QString &field : {u"ref"_s, u"propal"_s}) {
        for (const auto &[name, activation] : activations)
            QTest::addRow("%s, %s", qPrintable(field), name) << field << activation;
    }
}

// "Enregistrer" saves the field as one leaving normalises it (a break at the
// end becomes a space, which a second run would trim), and the focus ends on
// the button as a click leaves it, so nothing normalises the field again.
void KeyboardTest::buttonLeavesTheFieldOnce()
{
    QFETCH(QString, field);
    QFETCH(Activation, activation);
    Window w(m_path);
    QVERIFY(w.started);
    const bool inRef = field == u"ref";
    if (!inRef)
        w.type(w.ref(), u"le chat"_s);
    QWidget *typedIn = w.child(field);
    w.type(typedIn, inRef ? u"le chat"_s : u"quoi?"_s);
    QTest::keyClick(typedIn, Qt::Key_Return);

    auto *record = w.child<QPushButton>(u"record"_s);
    QSignalSpy clicked(record, &QPushButton::clicked);
    QWidget other;
    switch (activation) {
    case Activation::Mouse:
        w.click(u"record"_s);
        break;
    case Activation::Click:
        record->click();
        break;
    case Activation::ScreenReader:
        pressThroughAccessibility(record);
        break;
    case Activation::Mnemonic:
        QTest::keyClick(typedIn, Qt::Key_E, Qt::AltModifier);
        break;
    case Activation::InactiveWindow:
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(w.form.focusWidget(), typedIn);
        record->click();
        break;
    }
    QTRY_COMPARE(clicked.count(), 1);

    const QString once = inRef ? u"LE CHAT "_s : u"QUOI "_s;
    const auto shown = [&] { return inRef ? w.ref()->toPlainText() : w.propal()->toPlainText(); };
    QCOMPARE(shown(), once);
    QCOMPARE(inRef ? w.form.page().ref : w.form.page().propal(), once);
    // The save wrote the field as left: quitting now asks nothing.
    QVERIFY(!brelu::WouldLoseWork(w.form.page()));
    QCOMPARE(w.form.focusWidget(), record);

    if (activation == Activation::InactiveWindow) {
        other.close();
        w.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        QCOMPARE(QApplication::focusWidget(), record);
    }
    w.soluce()->setFocus(Qt::MouseFocusReason);
    QCOMPARE(shown(), once);
}

void KeyboardTest::shortcuts_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("target"); // a button clicked or a menu opened
    const std::pair<Qt::Key, const char *> buttons[] = {
        {Qt::Key_I, "init"},    {Qt::Key_E, "record"}, {Qt::Key_C, "bt_copier"},
        {Qt::Key_G, "Générer"}, {Qt::Key_Q, "quit"},   {Qt::Key_T, "Command1"},
    };
    for (const auto &[key, name] : buttons)
        QTest::addRow("Alt+%c", char(key))
            << int(key) << Qt::KeyboardModifiers(Qt::AltModifier) << QString::fromUtf8(name);
    QTest::newRow("Alt+F") << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::AltModifier)
                           << u"menu_Fichier"_s;
    QTest::newRow("Alt+D") << int(Qt::Key_D) << Qt::KeyboardModifiers(Qt::AltModifier)
                           << u"menu_edition"_s;
    QTest::newRow("Alt+A") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::AltModifier)
                           << u"mnu_about"_s;
    QTest::newRow("F10") << int(Qt::Key_F10) << Qt::KeyboardModifiers() << u"menu_Fichier"_s;
    // The caption «Texte proposé» puts the focus in the box it names.
    QTest::newRow("Alt+X") << int(Qt::Key_X) << Qt::KeyboardModifiers(Qt::AltModifier)
                           << u"propal"_s;
}

// Each mnemonic reaches its own control from ref: a letter two controls
// shared would only move the focus between them.
void KeyboardTest::shortcuts()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, target);
    Window w(m_path);
    QVERIFY(w.started);
    w.type(w.ref(), u"le chat"_s);
    BoxAnswerer answerer(QMessageBox::No);

    if (auto *menu = w.form.findChild<QMenu *>(target)) {
        QTest::keyClick(w.ref(), Qt::Key(key), modifiers);
        QTRY_VERIFY(menu->isVisible());
        // The menu's own letters then choose its items: V is "Version".
        if (target == u"mnu_about") {
            QTest::keyClick(menu, Qt::Key_V);
            QTRY_COMPARE(answerer.count, 1);
            QVERIFY(answerer.text.startsWith(u"Gestion des brelus."_s));
        }
        menu->close();
        // Opening a menu is no leaving of ref.
        QCOMPARE(w.form.page().ref, u"le chat"_s);
        return;
    }
    if (auto *box = w.form.findChild<QTextEdit *>(target)) {
        QTest::keyClick(w.ref(), Qt::Key(key), modifiers);
        QTRY_COMPARE(QApplication::focusWidget(), box);
        return;
    }
    auto *button = w.child<QPushButton>(target);
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::keyClick(w.ref(), Qt::Key(key), modifiers);
    QTRY_COMPARE(clicked.count(), 1);
    QCOMPARE(w.form.page().ref, u"LE CHAT"_s);
}

// No two mnemonics of the window share a letter: the buttons', the
// captions' and the menu bar's.
void KeyboardTest::mnemonicsDistinct()
{
    QHash<QChar, QString> taken;
    const auto take = [&taken](QStringView caption, QStringView name) {
        const qsizetype mark = caption.indexOf(u'&');
        if (mark < 0)
            return;
        const QChar letter = caption.at(mark + 1).toUpper();
        QVERIFY2(!taken.contains(letter),
                 qPrintable(name.toString() + u" and "_s + taken.value(letter)));
        taken.insert(letter, name.toString());
    };
    for (const brelu::ControlPlace &place : brelu::MainWindowControls)
        take(place.caption, place.name);
    for (const brelu::MenuEntry &entry : brelu::MainWindowMenus) {
        if (entry.opensMenu)
            take(entry.caption, entry.name);
    }
    QVERIFY(taken.contains(u'X'));
}

void KeyboardTest::menusByF10KeepTheTextBoxLeft_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("F10") << int(Qt::Key_F10) << Qt::KeyboardModifiers();
    QTest::newRow("Alt+F") << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::AltModifier);
}

// F10 opens the menus as Alt+F does: while one is open the window's focus
// stands on the menu bar, so that when the desktop gives the window back
// its focus between two menus (on X11, as the arrows go from one to the
// next), no text box gets it. Once the menus are left, the box has it back.
void KeyboardTest::menusByF10KeepTheTextBoxLeft()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    Window w(m_path);
    QVERIFY(w.started);
    w.type(w.ref(), u"le chat"_s);
    auto *fichier = w.child<QMenu>(u"menu_Fichier"_s);
    auto *edition = w.child<QMenu>(u"menu_edition"_s);
    QTest::keyClick(w.ref(), Qt::Key(key), modifiers);
    QTRY_VERIFY(fichier->isVisible());
    QCOMPARE(w.form.focusWidget(), w.form.menuBar());
    QTest::keyClick(fichier, Qt::Key_Right);
    QTRY_VERIFY(edition->isVisible());
    QCOMPARE(w.form.focusWidget(), w.form.menuBar());
    // Alt+F leaves the bar lit after the menu: a second Escape leaves it.
    QTest::keyClick(edition, Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
    if (w.form.focusWidget() == w.form.menuBar())
        QTest::keyClick(w.form.menuBar(), Qt::Key_Escape);
    QTRY_COMPARE(w.form.focusWidget(), w.ref());
    // Opening the menus is no leaving of ref.
    QCOMPARE(w.form.page().ref, u"le chat"_s);
}

void KeyboardTest::arrowsStepOverTheLine_data()
{
    QTest::addColumn<int>("opening"); // the key that opens Fichier
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QStringList>("items"); // the item active after each key
    const int down = Qt::Key_Down, up = Qt::Key_Up;
    QTest::newRow("Alt+F, down") << int(Qt::Key_F) << QList<int>{down, down}
                                 << QStringList{u"menu_quit"_s, u"menu_delete"_s};
    QTest::newRow("Alt+F, up") << int(Qt::Key_F) << QList<int>{up, up}
                               << QStringList{u"menu_quit"_s, u"menu_delete"_s};
    QTest::newRow("F10, down") << int(Qt::Key_F10) << QList<int>{down, down, down}
                               << QStringList{u"menu_delete"_s, u"menu_quit"_s, u"menu_delete"_s};
}

// The line of Fichier is drawn and heard, but the arrows step over it.
void KeyboardTest::arrowsStepOverTheLine()
{
    QFETCH(int, opening);
    QFETCH(QList<int>, keys);
    QFETCH(QStringList, items);
    Window w(m_path);
    QVERIFY(w.started);
    auto *fichier = w.child<QMenu>(u"menu_Fichier"_s);
    QTest::keyClick(w.ref(), Qt::Key(opening),
                    opening == Qt::Key_F ? Qt::AltModifier : Qt::NoModifier);
    QTRY_VERIFY(fichier->isVisible());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QTest::keyClick(fichier, Qt::Key(keys.at(i)));
        QVERIFY(fichier->activeAction());
        QCOMPARE(fichier->activeAction()->objectName(), items.at(i));
    }
    fichier->close();
}

// The dialog's OK has its own mnemonic, which marks the word as OK does.
void KeyboardTest::dialogMnemonic()
{
    Window w(m_path);
    QVERIFY(w.started);
    w.playTurn(u"le chat dort"_s, u"le chats dort"_s);
    brelu::MismatchDialog *dialog = w.form.mismatchDialog();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(dialog, Qt::Key_O, Qt::AltModifier);
    QTRY_VERIFY(!dialog->isVisible());
    QCOMPARE(w.propal()->textCursor().selectedText(), u"CHATS"_s);
}

void KeyboardTest::altLetterTypesNothing_data()
{
    QTest::addColumn<QString>("field");
    for (const QString &field : {u"ref"_s, u"propal"_s, u"lettres"_s})
        QTest::newRow(qPrintable(field)) << field;
}

// Alt+letter, taken by a mnemonic or by nothing, never types its letter.
void KeyboardTest::altLetterTypesNothing()
{
    QFETCH(QString, field);
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        Window w(m_path);
        QVERIFY(w.started);
        auto *edit = w.child<QAbstractScrollArea>(field);
        w.type(edit, u"abc"_s);
        for (const bool shift : {false, true}) {
            QTest::keyClick(edit, shift ? char(letter - 'a' + 'A') : letter,
                            shift ? Qt::AltModifier | Qt::ShiftModifier : Qt::AltModifier);
            const QString text = field == u"propal"
                                     ? w.propal()->toPlainText()
                                     : qobject_cast<QPlainTextEdit *>(edit)->toPlainText();
            // Alt+X leaves the field for propal, which upper-cases ref.
            QVERIFY2(text.toLower() == u"abc",
                     qPrintable(u"Alt+"_s + QChar::fromLatin1(letter) + u": "_s + text));
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        }
    }
}

void KeyboardTest::questionKeysKeepThePage_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("desktopClose");
    for (const bool close : {false, true}) {
        const char *how = close ? "desktop close" : "Quitter";
        QTest::addRow("%s, Enter", how) << int(Qt::Key_Return) << close;
        QTest::addRow("%s, Escape", how) << int(Qt::Key_Escape) << close;
        QTest::addRow("%s, Space", how) << int(Qt::Key_Space) << close;
    }
}

// The question starts on "Non": a key pressed without reading keeps the run.
void KeyboardTest::questionKeysKeepThePage()
{
    QFETCH(int, key);
    QFETCH(bool, desktopClose);
    Window w(m_path);
    QVERIFY(w.started);
    w.type(w.ref(), u"le chat"_s);
    w.type(w.propal(), u"le"_s);
    KeyAnswerer answerer{Qt::Key(key)};
    if (desktopClose)
        w.form.close();
    else
        w.click(u"quit"_s);
    QCOMPARE(answerer.count, 1);
    QCOMPARE(w.ends, 0);
    QVERIFY(w.form.isVisible());
    QVERIFY(w.form.store().isOpen());
}

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
