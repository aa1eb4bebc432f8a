#include "commands.h"

#include "rules.h"

namespace brelu {

namespace {
QString text(const char16_t *chars) { return QString::fromUtf16(chars); }
} // namespace

void LeaveReference(PageState &page) { page.ref = NormaliseReference(page.ref); }

void LeaveProposal(PageState &page)
{
    if (!page.propal().isEmpty())
        page.setPropal(NormaliseProposal(page.propal()));
}

void InitialiseCommand(PageState &page, SharedState &shared, UserInterface &ui)
{
    if (page.ref.isEmpty()) {
        ui.message(text(texts::NoReference), UserInterface::Icon::Error);
        return;
    }
    // The length as typed, before the spaces are collapsed.
    if (page.ref.size() > MaxTextLength) {
        ui.message(text(texts::TooLong), UserInterface::Icon::Error);
        return;
    }
    ResetPage(page, shared);
    // ref is rewritten too, so ref and soluce keep the same positions.
    page.ref = CollapseSpaces(page.ref);
    const Initialisation init = MaskAndPool(page.ref);
    page.soluce = init.soluce;
    page.lettres = init.lettres;
    page.lettres_restantes = QString::number(init.total);
    shared.letterCounts.record(init.counts);
}

void GenerateCommand(PageState &page, SharedState &shared, UserInterface &ui)
{
    if (page.soluce.isEmpty()) {
        ui.message(text(u"Vous n'avez pas initialisé la liste de proposition !"),
                   UserInterface::Icon::Warning);
        return;
    }
    if (page.propal().isEmpty()) {
        ui.message(text(u"Vous n'avez pas renseigné le texte de proposition !"),
                   UserInterface::Icon::Warning);
        return;
    }
    if (page.propal().size() > MaxTextLength) {
        ui.message(text(texts::TooLong), UserInterface::Icon::Error);
        return;
    }

    const Alignment alignment = CheckWordAlignment(page.soluce, page.propal());
    page.setPropal(alignment.propal);
    MismatchReport &last = shared.lastReport;
    last.FoundWord = alignment.report.FoundWord;
    last.ProposedWord = alignment.report.ProposedWord;
    last.WordNumber = alignment.report.WordNumber;
    if (alignment.mismatch) {
        last.HighlightStart = alignment.report.HighlightStart;
        ui.showMismatch(last);
    }

    const Reveal reveal = RevealPass(page.ref, page.propal(), page.soluce);
    page.soluce = reveal.soluce;
    page.lettres_trouvées = QString::number(reveal.found);

    ResetCounts(shared);
    const LetterPool pool = RecountLetterPool(page.ref, page.soluce);
    page.lettres = pool.lettres;
    page.lettres_restantes = QString::number(pool.total);
    shared.letterCounts.record(pool.counts);
}

void ClearProposalCommand(PageState &page) { page.setPropal(QString()); }

bool RightClickPaste(PageState &page, UserInterface &ui, Qt::MouseButton button)
{
    if (button != Qt::RightButton || !page.propal().isEmpty())
        return false;
    page.setPropal(ui.clipboardText());
    return true;
}

} // namespace brelu
