/*
 * Carries out the page's commands: the ones that can refuse test their input before they change
 * the page, then let the engine's functions do the text work and store the results in PageState.
 * InitialiseCommand masks ref into soluce, and GenerateCommand then uncovers soluce turn by turn,
 * so it refuses while soluce is empty. The journal gains its turns through recordTurn, and a
 * journal with turns moves to the archive when the next puzzle starts. LastCheck links one
 * GenerateCommand to the next: a mismatch leaves a correction pending there, which CopyCommand
 * cancels.
 */
#include "pagecommands.h"

#include "engine/rules.h"
#include "engine/tally.h"
#include "export/forummessage.h"
#include "export/scoreboardpost.h"
#include "export/summarypost.h"
#include "model/texts.h"
#include "store/pagestore.h"

#include "model/bounds.h"

#include <QDateTime>
#include <QDir>
#include <QLocale>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {
Refusal error(QStringView text)
{
    return {text.toString(), UserInterface::Icon::Error};
}
Refusal warning(QStringView text)
{
    return {text.toString(), UserInterface::Icon::Warning};
}

void toClipboard(UserInterface &ui, const QString &text)
{
    ui.clearClipboard();
    ui.setClipboardText(text);
}

// The turn that "Générer" just played goes last in the journal; after a
// mismatch of the same post, for the same player, it corrects that turn,
// which keeps its number, player and time and counts the letters of both
// runs. A turn that opened the dialog is noted for its correction.
void recordTurn(PageState &page, LastCheck &lastCheck, UserInterface &ui, qint32 mismatchWord,
                qint64 found, qint64 left)
{
    JournalState &journal = page.journal;
    // Taken out at once, so a pending correction serves one run at most; it is set again at the
    // end only if this run mismatches too.
    const std::optional<LastCheck::Correction> correcting =
        std::exchange(lastCheck.correcting, std::nullopt);
    // Initialiser empties the journal, so its turns are never corrected.
    if (correcting && !journal.turns().isEmpty() &&
        journal.turns().constLast().number == correcting->turn &&
        journal.nextPlayer() == correcting->player) {
        Turn turn = journal.turns().constLast();
        turn.proposal = page.propal();
        // found adds up while left is replaced, since the pool is already counted after both runs:
        // 4 letters found, then 3 with 20 left, make a turn of 7 found and 20 left.
        turn.found += found;
        turn.left = left;
        turn.mismatchWord = mismatchWord;
        journal.correctLastTurn(turn);
    } else if (journal.turns().size() >= TurnBound) {
        // A full journal still lets its last turn be corrected, as that branch is tested first.
        // Returning here leaves no correction pending, so a mismatch that was not recorded cannot
        // later overwrite the last turn kept.
        if (!journal.toldFull)
            ui.message(texts::JournalFull.arg(texts::Number(TurnBound)),
                       UserInterface::Icon::Warning);
        journal.toldFull = true;
        return;
    } else {
        Turn turn;
        // Numbers count from 1: with 4 turns held, the new one is number 5.
        turn.number = qint32(journal.turns().size() + 1);
        turn.when = QDateTime::currentMSecsSinceEpoch();
        turn.proposal = page.propal();
        turn.found = found;
        turn.left = left;
        turn.mismatchWord = mismatchWord;
        turn.player = journal.nextPlayer();
        journal.addTurn(turn);
    }
    // The turn just added or corrected is the last one. The next player's name is noted with it,
    // so changing that name before the next run makes a turn of its own.
    if (mismatchWord != 0)
        lastCheck.correcting =
            LastCheck::Correction{journal.turns().constLast().number, journal.nextPlayer()};
}
} // namespace

void LeaveReference(PageState &page)
{
    page.ref = NormaliseReference(page.ref);
}

void LeaveProposal(PageState &page)
{
    if (!page.propal().isEmpty())
        page.setPropal(NormaliseProposal(page.propal()));
}

std::optional<Refusal> InitialiseCommand(PageState &page, UserInterface &ui)
{
    if (page.ref.isEmpty())
        return error(texts::NoReference);
    // The length as typed, before the spaces are collapsed.
    if (page.ref.size() > MaxTextLength)
        return error(texts::TooLong);
    // Only after both refusals, so a refused reference leaves the running puzzle as it was.
    ResetPage(page);
    // ref is rewritten too, so ref and soluce keep the same positions.
    page.ref = CollapseSpaces(page.ref);
    const Initialisation init = MaskAndPool(page.ref);
    page.soluce = init.soluce;
    page.lettres = init.lettres;
    page.lettres_restantes = QString::number(init.total);
    // replaceTurns hands back the puzzle the journal held and starts an empty one for the new
    // sentence; it must follow the collapsing of ref, so that the journal keeps the same text as
    // the page.
    PuzzleEnded(page, page.journal.replaceTurns({}, page.ref), ui);
    page.journal.nameNextPlayer({});
    return std::nullopt;
}

void PuzzleEnded(PageState &page, Puzzle puzzle, UserInterface &ui)
{
    // Pressing "Initialiser" twice without playing therefore adds nothing to the archive.
    if (puzzle.turns.isEmpty())
        return;
    if (page.archive.puzzles().size() >= PuzzleBound) {
        // Said before it goes: "Annuler Initialiser" brings it back, and the
        // file keeps it until "Enregistrer". A puzzle whose turns could not
        // be read has no day.
        const QList<Turn> &oldest = page.archive.puzzles().first().turns;
        const QString day =
            oldest.isEmpty()
                ? u"?"_s
                : QLocale(QLocale::French)
                      .toString(QDateTime::fromMSecsSinceEpoch(oldest.first().when).date(),
                                QLocale::ShortFormat);
        ui.message(texts::ArchiveFull.arg(texts::Number(PuzzleBound), day),
                   UserInterface::Icon::Warning);
    }
    page.archive.keep(std::move(puzzle));
}

std::optional<Refusal> GenerateCommand(PageState &page, LastCheck &lastCheck, UserInterface &ui)
{
    if (page.soluce.isEmpty())
        return warning(texts::NotInitialised);
    if (page.propal().isEmpty())
        return warning(texts::NoProposal);
    if (page.propal().size() > MaxTextLength)
        return error(texts::TooLong);

    // Words are checked against soluce as it stood before this turn. The aligned proposal goes
    // back into the page because RevealPass below reads it from there.
    const Alignment alignment = CheckWordAlignment(page.soluce, page.propal());
    page.setPropal(alignment.propal);
    // 0 stands for "no mismatch"; recordTurn relies on it to decide whether a correction stays
    // pending.
    const qint32 mismatchWord = alignment.mismatch ? alignment.report.WordNumber : 0;
    MismatchReport &last = lastCheck.report;
    last.FoundWord = alignment.report.FoundWord;
    last.ProposedWord = alignment.report.ProposedWord;
    last.WordNumber = alignment.report.WordNumber;
    if (alignment.mismatch) {
        // Set on a mismatch only; after a run without one, the report keeps the earlier position.
        last.HighlightStart = alignment.report.HighlightStart;
        ui.showMismatch(last);
    }

    // A mismatch does not stop the turn: the letters that match are revealed and counted all the
    // same.
    const Reveal reveal = RevealPass(page.ref, page.propal(), page.soluce);
    page.soluce = reveal.soluce;
    page.lettres_trouvées = QString::number(reveal.found);

    // Counted anew from ref and the updated soluce, not by subtracting reveal.found, so the pool
    // always agrees with what soluce still hides.
    const LetterPool pool = RecountLetterPool(page.ref, page.soluce);
    page.lettres = pool.lettres;
    page.lettres_restantes = QString::number(pool.total);
    // Must come before the next player's name is cleared, since a new turn takes its player from
    // there.
    recordTurn(page, lastCheck, ui, mismatchWord, reveal.found, pool.total);
    // The next post is another player's, to be named afresh; a correction
    // of this one is the same player's.
    if (!alignment.mismatch)
        page.journal.nameNextPlayer({});
    return std::nullopt;
}

std::optional<Refusal> SaveCommand(PageState &page, PageStore &store)
{
    if (page.ref.isEmpty())
        return error(texts::NoReference);
    const QString why = store.savePage(page);
    // The page stays as it is, so the master can try again or copy it out.
    if (!why.isEmpty())
        return error(texts::CannotSave.arg(QDir::toNativeSeparators(store.path()), why));
    // Only after a successful save: this mark is what tells RecoveryKeeper that no recovery copy
    // is needed.
    page.markInFile();
    return std::nullopt;
}

void CopyCommand(const PageState &page, LastCheck &lastCheck, UserInterface &ui)
{
    lastCheck.correcting.reset();
    toClipboard(
        ui, ForumMessage(page.soluce, page.lettres, page.lettres_restantes, page.lettres_trouvées));
}

// Unlike CopyCommand, this leaves LastCheck alone: copying the summary between a mismatch and its
// repair still lets the next "Générer" correct the turn.
void CopySummaryCommand(const PageState &page, UserInterface &ui)
{
    const QList<Turn> &turns = page.journal.turns();
    // Stays nullopt while no turn has won; a winning turn without a name gives an empty string
    // instead, so the two cases remain distinct.
    std::optional<QString> winner;
    if (const auto won = WinningTurn(turns))
        winner = turns.at(*won).player;
    toClipboard(ui, SummaryPost(page.soluce, Tally(turns, page.bareme), winner));
}

void CopyScoreboardCommand(const QList<PlayerScore> &scores, UserInterface &ui)
{
    toClipboard(ui, ScoreboardPost(scores));
}

qsizetype DeletePuzzlesCommand(PageState &page, QList<qsizetype> places, UserInterface &ui)
{
    // Places outside the list are dropped, then the rest sorted, because std::unique only removes
    // neighbours that are equal. With 5 puzzles, {4, 1, 4, 7} becomes {1, 4}, and the question
    // speaks of 2.
    places.removeIf(
        [&page](qsizetype place) { return place < 0 || place >= page.archive.puzzles().size(); });
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    if (places.isEmpty())
        return 0;
    const QString question = places.size() == 1
                                 ? texts::DeleteOnePuzzle.toString()
                                 : texts::DeletePuzzles.arg(QString::number(places.size()));
    if (ui.message(question, UserInterface::Icon::Question, UserInterface::Buttons::YesNo) !=
        UserInterface::Answer::Yes)
        return 0;
    // Read before the list is moved away on the next line.
    const qsizetype count = places.size();
    page.archive.remove(std::move(places));
    return count;
}

void NamePlayerCommand(PageState &page, qsizetype index, QStringView typed)
{
    page.journal.nameTurn(index, typed);
}

void NameNextPlayerCommand(PageState &page, QStringView typed)
{
    page.journal.nameNextPlayer(typed);
}

void ClearProposalCommand(PageState &page)
{
    page.setPropal(QString());
}

void ChangeBaremeCommand(PageState &page, const Bareme &bareme)
{
    // Q_ASSERT does nothing in a release build, so passing a valid bareme is the caller's duty.
    Q_ASSERT(bareme.isValid());
    page.bareme = bareme;
}

void ClearPageCommand(PageState &page)
{
    // Cleared here because ResetPage leaves ref alone, as InitialiseCommand needs it to.
    page.ref.clear();
    ResetPage(page);
}

RightClick RightClickPaste(PageState &page, UserInterface &ui)
{
    if (!page.propal().isEmpty())
        return {};
    const ClipboardText offer = ui.clipboardText();
    // A text of exactly FieldBound units is accepted. The length is tested before the page is
    // touched, so a refusal leaves the proposal empty.
    if (offer.length > FieldBound)
        return {true, FieldTooLong(offer.length)};
    page.setPropal(offer.text);
    return {true, std::nullopt};
}

Refusal FieldTooLong(qsizetype length)
{
    return warning(
        texts::PasteTooLong.toString().arg(texts::Number(length), texts::Number(FieldBound)));
}

} // namespace brelu
