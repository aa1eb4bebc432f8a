#pragma once

#include "model/pagestate.h"
#include "model/userinterface.h"

#include <Qt>

// The engine's commands: each applies the rules to the page and speaks to the
// user only through UserInterface.
namespace brelu {

// Runs when the focus leaves ref.
void LeaveReference(PageState &page);

// Runs when the focus leaves propal: an empty proposal is left alone.
void LeaveProposal(PageState &page);

// "Initialiser": refuses an empty or over-long reference, else a fresh puzzle.
void InitialiseCommand(PageState &page, SharedState &shared, UserInterface &ui);

// "Générer": refuses missing or over-long input, else checks the words, reveals
// the matching positions, counts them and recounts the pool.
void GenerateCommand(PageState &page, SharedState &shared, UserInterface &ui);

// "Effacer texte ci-dessus": empties the proposal (the window then gives it the focus).
void ClearProposalCommand(PageState &page);

// A mouse button down over propal: a right click on an empty proposal pastes
// the clipboard's plain text. Returns true when it pasted.
bool RightClickPaste(PageState &page, UserInterface &ui, Qt::MouseButton button);

// Shown by "Générer" as well as "Initialiser".
namespace texts {
inline constexpr char16_t TooLong[] =
    u"La taille du texte ne peut d'dépasser 500 caractères.\rMerci de réduire votre texte.";
} // namespace texts

inline constexpr int MaxTextLength = 500;

} // namespace brelu
