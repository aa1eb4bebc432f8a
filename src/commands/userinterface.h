#pragma once

#include <QString>

#include <optional>

namespace brelu {

struct MismatchReport;
struct Refusal;

// The clipboard's plain text as a paste takes it, and its length in UTF-16
// code units; a text too long to take is left where it is: text is then
// empty and length still gives the offer's.
struct ClipboardText
{
    QString text;
    qsizetype length = 0;
};

// All a command needs of the user: message boxes, the mismatch dialog and the
// clipboard's plain text. The window implements it with Qt; tests with a fake.
class UserInterface
{
public:
    enum class Icon { None, Error, Warning, Question };
    // YesNoDefaultYes: Yes is the default and the Escape button, for the one
    // question whose Yes loses nothing.
    enum class Buttons { Ok, YesNo, YesNoDefaultYes };
    enum class Answer { Ok, Yes, No };

    virtual ~UserInterface() = default;

    // A modal box under the application's title; returns the button pressed.
    virtual Answer message(const QString &text, Icon icon, Buttons buttons = Buttons::Ok) = 0;

    // Fills the mismatch dialog with the report and shows it, without waiting.
    virtual void showMismatch(const MismatchReport &report) = 0;

    // The clipboard's plain text, "" when it holds none or cannot be read.
    virtual ClipboardText clipboardText() = 0;
    virtual void clearClipboard() = 0;
    virtual void setClipboardText(const QString &text) = 0;

    // A command's refusal in a box with an OK button; nothing when there is none.
    void showRefusal(const std::optional<Refusal> &refusal);
};

// What a command refuses to do and the icon of its box: the command has left
// the page as it was, and the window tells the master why.
struct Refusal
{
    QString text;
    UserInterface::Icon icon = UserInterface::Icon::Error;

    bool operator==(const Refusal &) const = default;
};

inline void UserInterface::showRefusal(const std::optional<Refusal> &refusal)
{
    if (refusal)
        message(refusal->text, refusal->icon);
}

} // namespace brelu
