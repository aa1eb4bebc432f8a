/*
 * Drives a BaremeDialog as a user would: each test builds its own dialog from a Bareme, changes or
 * reads the spin boxes, then checks the values, the labels or the result code. Rows passed to
 * box() follow the order of the Bareme's three figures. Tests that send keys first show the dialog
 * and wait until it is exposed.
 */
#include "ui/baremedialog.h"

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace brelu;

class BaremeDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void figuresNamedByTheirLabels();
    void typedOutsideTheRange_data();
    void typedOutsideTheRange();
    void okKeepsWhatIsShown();
    void escapeKeepsNothing();
};

// Each box, in the table's order, shows its figure within its bounds and is
// named by its label for a screen reader.
void BaremeDialogTest::figuresNamedByTheirLabels()
{
    BaremeDialog dialog(Bareme{2, 10, -1});
    QCOMPARE(dialog.windowTitle(), u"Barème"_s);
    const QStringList labels{u"Points par lettre trouvée"_s, u"Points du gagnant"_s,
                             u"Points par proposition sans lettre"_s};
    // Each inner list is value, minimum, maximum for one row; the cost runs from -1,000 up to 0.
    const QList<QList<int>> figures{{2, 0, 1'000}, {10, 0, 100'000}, {-1, -1'000, 0}};
    for (qsizetype row = 0; row < labels.size(); ++row) {
        QSpinBox *box = dialog.box(row);
        QCOMPARE(QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name),
                 labels.at(row));
        // The extra parentheses keep the commas of the braced list from splitting the macro's
        // arguments.
        QCOMPARE((QList<int>{box->value(), box->minimum(), box->maximum()}), figures.at(row));
    }
    const auto *buttons = dialog.findChild<QDialogButtonBox *>();
    QCOMPARE(buttons->button(QDialogButtonBox::Ok)->text(), u"OK"_s);
    QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), u"Annuler"_s);
}

void BaremeDialogTest::typedOutsideTheRange_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    // 5, 50 and 500 fit; the last 0 would make 5000, so it is dropped and 500 stays.
    QTest::newRow("a letter past 1,000") << 0 << u"5000"_s << 500;
    // With a minimum of 0 the minus sign is refused, and the 3 after it is still taken.
    QTest::newRow("a negative letter") << 0 << u"-3"_s << 3;
    QTest::newRow("a bonus past 100,000") << 1 << u"1000000"_s << 100'000;
    QTest::newRow("a cost that gives") << 2 << u"7"_s << 0;
    // After -200 both remaining zeros are refused, as each would make -2000.
    QTest::newRow("a cost past -1,000") << 2 << u"-20000"_s << -200;
}

// A key that would take a figure out of its range is refused as typed.
void BaremeDialogTest::typedOutsideTheRange()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(int, value);
    BaremeDialog dialog{Bareme()};
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QSpinBox *box = dialog.box(row);
    box->setFocus();
    // Without the selection the first key would be added to the figure already shown instead of
    // replacing it.
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(box->value(), value);
    QVERIFY(box->value() >= box->minimum() && box->value() <= box->maximum());
}

void BaremeDialogTest::okKeepsWhatIsShown()
{
    BaremeDialog dialog{Bareme()};
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The first figure has the focus, selected: typing replaces it.
    QCOMPARE(QApplication::focusWidget(), dialog.box(0));
    QTest::keyClicks(dialog.box(0), u"2"_s);
    dialog.box(1)->setValue(10);
    dialog.box(2)->setValue(-1);
    // Return is pressed in the last box, not on OK, so the dialog must accept from a figure.
    QTest::keyClick(dialog.box(2), Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.bareme(), (Bareme{2, 10, -1}));
}

void BaremeDialogTest::escapeKeepsNothing()
{
    BaremeDialog dialog{Bareme()};
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.box(1)->setValue(50);
    QTest::keyClick(dialog.box(1), Qt::Key_Escape);
    // A new QDialog's result is already Rejected, so it is the hidden window that proves Escape
    // closed it.
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

QTEST_MAIN(BaremeDialogTest)
#include "baremedialog_test.moc"
