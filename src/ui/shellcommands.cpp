/*
 * Decides whether the program may end, from the page's state and, where work would be lost, a
 * yes/no question. Quit, window close and logout test the page differently but share that
 * question, and they only return a decision for the caller to carry out. The other commands reset
 * the page and show the version.
 */
#include "shellcommands.h"

using namespace Qt::StringLiterals;

namespace brelu {

namespace {
QuitDecision askUnsaved(UserInterface &ui)
{
    const auto answer = ui.message(QString::fromUtf16(texts::QuitUnsaved),
                                   UserInterface::Icon::Question, UserInterface::Buttons::YesNo);
    return answer == UserInterface::Answer::Yes ? QuitDecision::Exit : QuitDecision::Stay;
}
} // namespace

QuitDecision QuitCommand(const PageState &page, UserInterface &ui)
{
    // Tested before isSaved(), so an empty reference refuses to quit even on a saved page.
    if (page.ref.isEmpty()) {
        ui.message(QString::fromUtf16(texts::QuitNoReference), UserInterface::Icon::Warning);
        return QuitDecision::Stay;
    }
    if (page.isSaved())
        return QuitDecision::CloseStoreAndExit;
    return askUnsaved(ui);
}

QuitDecision CloseRequest(const PageState &page, UserInterface &ui)
{
    if (page.isSaved())
        return QuitDecision::CloseStoreAndExit;
    // Unsaved is already certain here, so only an empty reference with isInFile() true leaves
    // unasked.
    if (!CloseAsks(page))
        return QuitDecision::Exit;
    return askUnsaved(ui);
}

bool CloseAsks(const PageState &page)
{
    // "Quitter" refuses an empty reference; the desktop may still close the
    // window, but asks first when a typed proposal or pool would be lost.
    return !page.isSaved() && !(page.ref.isEmpty() && page.isInFile());
}

bool LogoutRequest(const PageState &page, UserInterface &ui, const std::function<bool()> &mayAsk)
{
    // mayAsk runs only when a question is due; its false lets the logout proceed unasked.
    if (!CloseAsks(page) || !mayAsk())
        return true;
    return askUnsaved(ui) != QuitDecision::Stay;
}

void ClearPageCommand(PageState &page)
{
    page.ref.clear();
    page.soluce.clear();
    page.setPropal(QString());
    page.lettres.clear();
    // The count is text, so an emptied page holds "0", not an empty string.
    page.lettres_restantes = u"0"_s;
}

void VersionMessage(const SharedState &shared, UserInterface &ui)
{
    ui.message(u"Gestion des brelus.\rÉcrit par Rumax\rVersion "_s + shared.VersionText,
               UserInterface::Icon::None);
}

} // namespace brelu
