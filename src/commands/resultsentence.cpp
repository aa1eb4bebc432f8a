/*
 * Turns a finished command's result into one sentence, reading the page as the command left it and
 * changing nothing. Most results have a fixed text; the others fill in counts, a player or the
 * step, with singular or plural chosen by one helper.
 */
#include "resultsentence.h"

#include "engine/tally.h"
#include "model/texts.h"

namespace brelu {

namespace {

// A count as the page holds it, in the sentence for its number: 0 and 1 take
// the singular in French.
QString counted(QStringView many, QStringView one, const QString &count)
{
    // Compared as text, not as a number: "1" is singular, while "2" and an empty field take the
    // plural.
    const bool singular = count == u"0" || count == u"1";
    return (singular ? one : many).toString().arg(count);
}

} // namespace

QString ResultSentence(CommandResult result, const PageState &page, QStringView step,
                       qsizetype count)
{
    switch (result) {
    case CommandResult::Initialised: {
        const QString toPlace =
            counted(texts::SaidToPlace, texts::SaidToPlaceOne, page.lettres_restantes);
        if (count == 0)
            return toPlace;
        // With count 1 the singular form is taken; toPlace, already a full phrase with its own
        // agreement, goes in second.
        return (count == 1 ? texts::SaidKeptOne : texts::SaidKept)
            .toString()
            .arg(texts::Number(count), toPlace);
    }
    case CommandResult::Generated:
        // Only the exact text "0" counts as won; an empty field goes on to the found sentence.
        if (page.lettres_restantes == u"0") {
            const QList<Turn> &turns = page.journal.turns();
            const std::optional<qsizetype> won = WinningTurn(turns);
            // Without a winning turn, or when its player is empty, the sentence names nobody.
            if (won && !turns.at(*won).player.isEmpty())
                return texts::SaidWonBy.toString().arg(turns.at(*won).player);
            return texts::SaidWon.toString();
        }
        // Only lettres_trouvées decides the form; the second arg fills the marker the helper left.
        return counted(texts::SaidFound, texts::SaidFoundOne, page.lettres_trouvées)
            .arg(page.lettres_restantes);
    case CommandResult::Copied:
        return texts::SaidCopied.toString();
    case CommandResult::SummaryCopied:
        return texts::SaidSummaryCopied.toString();
    case CommandResult::ScoreboardCopied:
        return texts::SaidScoreboardCopied.toString();
    case CommandResult::Saved:
        return texts::SaidSaved.toString();
    case CommandResult::ProposalCleared:
        return texts::SaidProposalCleared.toString();
    case CommandResult::PageCleared:
        return texts::SaidPageCleared.toString();
    case CommandResult::PuzzlesDeleted:
        return counted(texts::SaidPuzzlesDeleted, texts::SaidPuzzleDeleted, QString::number(count));
    case CommandResult::Undone:
        return texts::SaidUndone.toString().arg(step);
    case CommandResult::Redone:
        return texts::SaidRedone.toString().arg(step);
    case CommandResult::BaremeChanged:
        return texts::SaidBaremeChanged.toString();
    }
    // Each case returns, so a new CommandResult needs its own: getting here is undefined
    // behaviour.
    Q_UNREACHABLE();
    return {};
}

} // namespace brelu
