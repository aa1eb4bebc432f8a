/*
 * Builds one spin box for each row of BaremeTable and reads the figures back through the same
 * rows. m_boxes shares the table's order, which ties a box to its member. The Bareme passed in is
 * only read: the caller gets the new figures from bareme(), once the dialog is accepted.
 */
#include "baremedialog.h"

#include "model/texts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace brelu {

// CustomizeWindowHint drops the default window decorations, so only the title and close button
// named here are asked for.
BaremeDialog::BaremeDialog(const Bareme &bareme, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(u"bareme"_s);
    setWindowTitle(texts::BaremeTitle.toString());
    auto *form = new QFormLayout;
    for (std::size_t row = 0; row < BaremeTable.size(); ++row) {
        const Bareme::Figure &figure = BaremeTable[row];
        auto *box = new QSpinBox;
        box->setObjectName(figure.column.toString());
        // The range refuses what lies outside it, typed or stepped.
        box->setRange(figure.minimum, figure.maximum);
        // Set after the range, since a new QSpinBox stops at 99: a figure of 150 set first would
        // be cut to 99. A figure outside the range is brought to its nearest bound.
        box->setValue(bareme.*figure.member);
        box->setAccelerated(true);
        // The label is the box's buddy: a screen reader names the box by it.
        auto *label = new QLabel(figure.label.toString());
        label->setBuddy(box);
        form->addRow(label, box);
        m_boxes[row] = box;
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(texts::BaremeOk.toString());
    buttons->button(QDialogButtonBox::Cancel)->setText(texts::BaremeCancel.toString());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    // The labels and boxes were made without a parent; adding the form to the dialog's layout
    // gives them to the dialog, which then deletes them.
    layout->addLayout(form);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_boxes.front()->setFocus();
    // With the first figure selected, typing replaces it at once.
    m_boxes.front()->selectAll();
}

Bareme BaremeDialog::bareme() const
{
    Bareme shown;
    for (std::size_t row = 0; row < BaremeTable.size(); ++row)
        shown.*BaremeTable[row].member = m_boxes[row]->value();
    return shown;
}

} // namespace brelu
