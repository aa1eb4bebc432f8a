#pragma once

#include "commands/userinterface.h"
#include "model/pagestate.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

class QWidget;

namespace brelu {

// What an action leaves for the window to do once its command has run.
struct ActionResult
{
    ActionResult(std::optional<Refusal> refusal = std::nullopt, QWidget *focus = nullptr,
                 qsizetype cursor = -1)
        : refusal(std::move(refusal)), focus(focus), cursor(cursor)
    {
    }
    std::optional<Refusal> refusal; // shown in its box
    QWidget *focus;                 // takes the focus, with no leaving of the field it had
    qsizetype cursor; // when not -1, focus's text cursor goes there (an index in its text)
    QString said;     // said where the focus then stands, unless refused
};

// An action that refuses nothing and moves no focus, and says sentence.
inline ActionResult Saying(QString sentence)
{
    ActionResult result;
    result.said = std::move(sentence);
    return result;
}

// The one path from an action of any of the program's windows to the page:
// the main window's. A window beside it reads the page here and changes it
// only through act, so that each change is a step of the one history.
class PageActions
{
public:
    // An action's command on the page, asking the user through ui.
    using Command = std::function<ActionResult(PageState &page, UserInterface &ui)>;

    // The page as the last action left it.
    virtual const PageState &page() const = 0;
    // Runs command, records its step under the name step (none for an empty
    // name, or when nothing changed), shows its refusal and the page, and
    // says what it did where the focus stands. Its boxes stand over window.
    // Nothing once the run has ended.
    virtual void act(QWidget *window, QStringView step, const Command &command) = 0;

protected:
    ~PageActions() = default;
};

} // namespace brelu
