#include "pagecommands.h"

#include "engine/rules.h"
#include "export/forummessage.h"
#include "model/texts.h"
#include "store/pagestore.h"

#include "model/bounds.h"

#include <QDir>
#include <QLocale>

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

std::optional<Refusal> InitialiseCommand(PageState &page)
{
    if (page.ref.isEmpty())
        return error(texts::NoReference);
    // The length as typed, before the spaces are collapsed.
    if (page.ref.size() > MaxTextLength)
        return error(texts::TooLong);
    ResetPage(page);
    // ref is rewritten too, so ref and soluce keep the same positions.
    page.ref = CollapseSpaces(page.ref);
    const Initialisation init = MaskAndPool(page.ref);
    page.soluce = init.soluce;
    page.lettres = init.lettres;
    page.lettres_restantes = QString::number(init.total);
    return std::nullopt;
}

std::optional<Refusal> GenerateCommand(PageState &page, LastCheck &lastCheck, UserInterface &ui)
{
    if (page.soluce.isEmpty())
        return warning(texts::NotInitialised);
    if (page.propal().isEmpty())
        return warning(texts::NoProposal);
    if (page.propal().size() > MaxTextLength)
        return error(texts::TooLong);

    const Alignment alignment = CheckWordAlignment(page.soluce, page.propal());
    page.setPropal(alignment.propal);
    MismatchReport &last = lastCheck.report;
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

    const LetterPool pool = RecountLetterPool(page.ref, page.soluce);
    page.lettres = pool.lettres;
    page.lettres_restantes = QString::number(pool.total);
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
    page.markInFile();
    return std::nullopt;
}

void CopyCommand(const PageState &page, UserInterface &ui)
{
    const QString message =
        ForumMessage(page.soluce, page.lettres, page.lettres_restantes, page.lettres_trouvées);
    ui.clearClipboard();
    ui.setClipboardText(message);
}

void ClearProposalCommand(PageState &page)
{
    page.setPropal(QString());
}

void ClearPageCommand(PageState &page)
{
    page.ref.clear();
    ResetPage(page);
}

RightClick RightClickPaste(PageState &page, UserInterface &ui)
{
    if (!page.propal().isEmpty())
        return {};
    const ClipboardText offer = ui.clipboardText();
    if (offer.length > FieldBound)
        return {true, FieldTooLong(offer.length)};
    page.setPropal(offer.text);
    return {true, std::nullopt};
}

Refusal FieldTooLong(qsizetype length)
{
    // Grouped in threes, as a French reader counts: «2 000 001».
    const QLocale french(QLocale::French);
    return warning(texts::PasteTooLong.toString().arg(french.toString(qlonglong(length)),
                                                      french.toString(qlonglong(FieldBound))));
}

} // namespace brelu
