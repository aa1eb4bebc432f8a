#pragma once

#include "model/pagestate.h"
#include "model/userinterface.h"

#include <optional>

// The commands of the program around the page: quitting and the version message.
namespace brelu {

// What the window does after a request to end the program.
enum class QuitDecision {
    Stay,              // nothing changes
    CloseStoreAndExit, // the page is saved: close the store, then end at once
    Exit,              // end at once, the store left as it is
};

// What "Quitter" comes to: the decision, and why it stays when it refuses.
struct QuitOutcome
{
    QuitDecision decision = QuitDecision::Stay;
    std::optional<Refusal> refusal;
};

// "Quitter": an empty reference refuses to end; a saved page ends at once;
// an unsaved one asks first and ends only on Yes.
[[nodiscard]] QuitOutcome QuitCommand(const PageState &page, UserInterface &ui);

// The desktop closes the window (Alt+F4, the window manager, logout): ask the
// same question as QuitCommand when a reference has not been saved, never the
// empty-reference warning, which would leave the window impossible to close.
QuitDecision CloseRequest(const PageState &page, UserInterface &ui);

// "Version": three lines joined by CR, the last one "Version " and the version.
QString VersionMessage(const SharedState &shared);

} // namespace brelu
