#pragma once

#include "commands/userinterface.h"
#include "model/pagestate.h"
#include "model/score.h"

#include <optional>

// The commands on the page: each applies the rules to the page, returns what it
// refuses, and asks the user only through UserInterface.
namespace brelu {

class PageStore;

// Runs when the focus leaves ref.
void LeaveReference(PageState &page);

// Runs when the focus leaves propal: an empty proposal is left alone.
void LeaveProposal(PageState &page);

// "Initialiser": refuses an empty or over-long reference, else a fresh
// puzzle: the journal starts empty and without a next player, and the
// puzzle it held ends (PuzzleEnded).
// When the oldest puzzle played before makes room for it, ui says which.
[[nodiscard]] std::optional<Refusal> InitialiseCommand(PageState &page, UserInterface &ui);

// The puzzle that "Initialiser" ended, its turns as the journal held them:
// the one place where the puzzles played before receive it (the newest,
// past PuzzleBound in place of the oldest). A puzzle without a turn is none.
void PuzzleEnded(PageState &page, Puzzle puzzle, UserInterface &ui);

// "Générer": refuses missing or over-long input, else checks the words (a
// mismatch goes to ui's dialog), reveals the matching positions, counts them
// and recounts the pool. The journal gains the turn, up to TurnBound turns;
// past them ui is told once a puzzle that it keeps no more. A Générer that
// follows one that opened the dialog, with no "Copier" or "Initialiser"
// between and the same next player, corrects that turn instead
// (LastCheck::correcting). Unless the dialog opened, the next player is then
// unnamed.
[[nodiscard]] std::optional<Refusal> GenerateCommand(PageState &page, LastCheck &lastCheck,
                                                     UserInterface &ui);

// "Enregistrer": an empty reference is refused; a save the engine refuses is
// returned with the file's name and the page, what the file holds included,
// stays as it was.
[[nodiscard]] std::optional<Refusal> SaveCommand(PageState &page, PageStore &store);

// "Copier": the page's message replaces whatever the clipboard held; the
// post is out, so the next Générer is a turn of its own.
void CopyCommand(const PageState &page, LastCheck &lastCheck, UserInterface &ui);

// "Copier le bilan": the summary post (SummaryPost) of the page and its
// journal replaces whatever the clipboard held, as "Copier" does.
void CopySummaryCommand(const PageState &page, UserInterface &ui);

// «Copier le classement»: the post of the season's scoreboard (ScoreboardPost)
// replaces whatever the clipboard held, as "Copier" does. scores is the
// scoreboard as the window shows it, which a long season counts off the
// window's thread: Scoreboard over the page's puzzles played before and its journal.
void CopyScoreboardCommand(const QList<PlayerScore> &scores, UserInterface &ui);

// «Supprimer» in the window of the puzzles played before: asks first, naming
// one puzzle or how many, and on "Oui" takes the puzzles at places (indexes
// in the page's list, oldest first) out of the page; the file keeps them
// until "Enregistrer". How many went: 0 after "Non", or with none chosen.
[[nodiscard]] qsizetype DeletePuzzlesCommand(PageState &page, QList<qsizetype> places,
                                             UserInterface &ui);

// The journal's "Joueur" cell of the turn at index, and its field for the
// next turn's player: the name as PlayerName makes it.
void NamePlayerCommand(PageState &page, qsizetype index, QStringView typed);
void NameNextPlayerCommand(PageState &page, QStringView typed);

// «Barème…» answered with OK: the season's points are counted with bareme,
// which lies within BaremeTable's bounds (the dialog's boxes keep it there).
void ChangeBaremeCommand(PageState &page, const Bareme &bareme);

// "Effacer texte ci-dessus": empties the proposal (the window then gives it the focus).
void ClearProposalCommand(PageState &page);

// "Effacer les données de la page": ref emptied and the page reset as for an
// initialisation (ResetPage); lettres_trouvées and the store untouched. The
// window then focuses ref.
void ClearPageCommand(PageState &page);

// What a right click on propal did: taken when it pasted or refused to (the
// press goes no further then), with what that paste refused.
struct RightClick
{
    bool taken = false;
    std::optional<Refusal> refusal;
};

// A right click on propal: an empty proposal takes the clipboard's plain
// text, or refuses a text longer than FieldBound; a proposal held is left to
// the click's own handling.
[[nodiscard]] RightClick RightClickPaste(PageState &page, UserInterface &ui);

// The refusal of a paste or a drop that would make a field length units long.
Refusal FieldTooLong(qsizetype length);

inline constexpr int MaxTextLength = 500;
static_assert(MaxTextLength == ProposalBound, "a turn keeps any proposal that is checked");

} // namespace brelu
