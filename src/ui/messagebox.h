#pragma once

#include <QMessageBox>
#include <QStringView>

#include <memory>

namespace brelu {

// The program's name: its application name and the title of its boxes.
inline constexpr QStringView ProgramName = u"brelu";

// Shows a box of the program's, under its name, with text as written (never
// read as rich text), and returns the button pressed. Enter presses
// defaultButton and Escape escapeButton; NoButton leaves either to Qt.
QMessageBox::StandardButton
execMessageBox(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons,
               QWidget *parent = nullptr,
               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
               QMessageBox::StandardButton escapeButton = QMessageBox::NoButton);

// The same box, made and not shown: for a caller that must reach it while
// it runs.
std::unique_ptr<QMessageBox>
makeMessageBox(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons,
               QWidget *parent = nullptr,
               QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
               QMessageBox::StandardButton escapeButton = QMessageBox::NoButton);

} // namespace brelu
