#pragma once

#include "model/bareme.h"

#include <QDialog>

#include <array>

class QSpinBox;

namespace brelu {

// «Barème…»: a spin box a figure of the barème, each named for screen
// readers by its label, in BaremeTable's order and bounds; OK keeps the
// figures shown, Annuler and Escape none. Modal: the window asks, then
// records what it answered.
class BaremeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit BaremeDialog(const Bareme &bareme, QWidget *parent = nullptr);

    // The figures as the spin boxes hold them.
    Bareme bareme() const;
    // The spin box of BaremeTable's row.
    QSpinBox *box(qsizetype row) const { return m_boxes.at(std::size_t(row)); }

private:
    std::array<QSpinBox *, BaremeTable.size()> m_boxes{};
};

} // namespace brelu
