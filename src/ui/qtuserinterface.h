#pragma once

#include "commands/userinterface.h"

#include <QMessageBox>
#include <QPointer>

#include <functional>
#include <utility>

class QWidget;

namespace brelu {

class MismatchDialog;

// The commands' user interface on Qt: message boxes under the program's name,
// the system clipboard and the mismatch dialog.
class QtUserInterface : public UserInterface
{
public:
    // Boxes are centred on window once it is shown; the dialog that dialog
    // gives, when a mismatch comes, shows it.
    QtUserInterface(QWidget *window, std::function<MismatchDialog *()> dialog);

    // Boxes are centred on window from now on (an action of a window beside
    // the main one); the window they were centred on before.
    QWidget *setWindow(QWidget *window) { return std::exchange(m_window, window); }

    Answer message(const QString &text, Icon icon, Buttons buttons = Buttons::Ok) override;
    // Closes the innermost box that message() shows, as Escape would answer
    // it; nothing when none is open.
    void closeOpenBox();
    void showMismatch(const MismatchReport &report) override;
    // Each line break (CR LF, CR or LF) as CR LF, as a paste would put it in
    // the page; read within the clipboard's deadlines on X11.
    ClipboardText clipboardText() override;
    void clearClipboard() override;
    // Plain text, byte for byte: CR line ends stay CR.
    void setClipboardText(const QString &text) override;

private:
    QWidget *m_window;
    QPointer<QMessageBox> m_open; // the innermost box message() shows
    std::function<MismatchDialog *()> m_dialog;
};

} // namespace brelu
