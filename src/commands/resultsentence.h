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
// trouvées, 14 à placer», «Partie gagnée» once none is left to place. step
// names what an undo or a redo took back or made again, as the Édition menu
// does: «Annulé : Générer». count is how many puzzles a deletion took: «2
// parties supprimées».
QString ResultSentence(CommandResult result, const PageState &page, QStringView step = {},
                       qsizetype count = 0);

} // namespace brelu
