#pragma once

#include "commands/userinterface.h"
#include "model/pagestate.h"

#include <optional>

// The commands of the program around the page: quitting, the desktop's close,
// the logout and the version message.
namespace brelu {

// What the window does after a request to end the program.
enum class QuitDecision {
    Stay,              // nothing changes
    CloseStoreAndExit, // close the store, saving nothing, then end at once
};

// What "Quitter" comes to: the decision, and why it stays when it refuses.
struct QuitOutcome
{
    QuitDecision decision = QuitDecision::Stay;
    std::optional<Refusal> refusal;
};

// Whether ending the run now would lose work: the page differs from what the
// file holds. "Quitter", the desktop's close and the logout ask exactly then.
bool WouldLoseWork(const PageState &page);

// "Quitter": an empty reference refuses to end; a page as the file holds it
// ends at once; any other asks first and ends only on Yes.
[[nodiscard]] QuitOutcome QuitCommand(const PageState &page, UserInterface &ui);

// The desktop closes the window (Alt+F4, the window manager): the same
// question as QuitCommand when work would be lost, never the empty-reference
// warning, which would leave the window impossible to close.
QuitDecision CloseRequest(const PageState &page, UserInterface &ui);

// Before a logout, once the session manager lets the program ask: the
// close's question when work would be lost. True when the logout may go on:
// nothing would be lost, or Yes.
bool LogoutRequest(const PageState &page, UserInterface &ui);

// "Version": three lines joined by CR, the last one "Version " and the version.
QString VersionMessage();

} // namespace brelu
