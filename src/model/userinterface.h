#pragma once

#include <QString>

namespace brelu {

struct MismatchReport;

namespace texts {
// "Initialiser" and "Enregistrer" both refuse an empty reference with it.
inline constexpr char16_t NoReference[] = u"Il n'y a pas de texte de référence !";
} // namespace texts

// All a command needs of the user: message boxes, the mismatch dialog and the
// clipboard's plain text. The window implements it with Qt; tests with a fake.
class UserInterface
{
public:
    enum class Icon { None, Error, Warning, Question };
    enum class Buttons { Ok, YesNo };
    enum class Answer { Ok, Yes, No };

    virtual ~UserInterface() = default;

    // A modal box under the application's title; returns the button pressed.
    virtual Answer message(const QString &text, Icon icon, Buttons buttons = Buttons::Ok) = 0;

    // Fills the mismatch dialog with the report and shows it, without waiting.
    virtual void showMismatch(const MismatchReport &report) = 0;

    // The clipboard's plain text, "" when it holds none or cannot be read.
    virtual QString clipboardText() = 0;
    virtual void clearClipboard() = 0;
    virtual void setClipboardText(const QString &text) = 0;
};

} // namespace brelu
