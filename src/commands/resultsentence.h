#pragma once

#include "model/pagestate.h"

#include <QString>
#include <QStringView>

namespace brelu {

// The commands whose result is said where the focus stands.
enum class CommandResult {
    Initialised,
    Generated,
    Copied,
    SummaryCopied,
    ScoreboardCopied,
    Saved,
    ProposalCleared,
    PageCleared,
    PuzzlesDeleted,
    Undone,
    Redone,
    BaremeChanged,
};

// The one short sentence a screen reader says once result's command has run
// without refusal, from the page it left: «20 lettres à placer», «4 lettres
// trouvées, 14 à placer», «Partie gagnée» once none is left to place, «Partie
// gagnée par Zoé» when the winning turn has a player. step names what an
// undo or a redo took back or made again, as the Édition menu does:
// «Annulé : Générer». count is, for "Initialiser", the turns of the puzzle
// it ended and kept, «Partie précédente gardée : 8 tours ; 20 lettres à
// placer» (0 when it kept none), and for a deletion how many puzzles it
// took, «2 parties supprimées».
QString ResultSentence(CommandResult result, const PageState &page, QStringView step = {},
                       qsizetype count = 0);

} // namespace brelu
