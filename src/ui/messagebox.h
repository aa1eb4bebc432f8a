#pragma once

#include <QMessageBox>
#include <QStringView>

#include <memory>

namespace brelu {

// The program's name: its application name and the title of its boxes.
inline constexpr QStringView ProgramName = u"brelu";

// Qt's own texts ("Oui" and "Non" in the boxes, the text boxes' context
// menus) in the desktop's language, from Qt's translations; loaded once, on
// the first call. The window's first frame shows none of them: the window
// calls this once that frame is out, and every box of the program's before it
// shows.
void LoadQtTexts();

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
