#include "shellcommands.h"

#include "model/texts.h"

namespace brelu {

namespace {
QuitDecision askUnsaved(UserInterface &ui)
{
    const auto answer = ui.message(texts::QuitUnsaved.toString(), UserInterface::Icon::Question,
                                   UserInterface::Buttons::YesNo);
    return answer == UserInterface::Answer::Yes ? QuitDecision::Exit : QuitDecision::Stay;
}
} // namespace

QuitOutcome QuitCommand(const PageState &page, UserInterface &ui)
{
    if (page.ref.isEmpty())
        return {QuitDecision::Stay,
                Refusal{texts::QuitNoReference.toString(), UserInterface::Icon::Warning}};
    if (page.isSaved())
        return {QuitDecision::CloseStoreAndExit, std::nullopt};
    return {askUnsaved(ui), std::nullopt};
}

QuitDecision CloseRequest(const PageState &page, UserInterface &ui)
{
    if (page.isSaved())
        return QuitDecision::CloseStoreAndExit;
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
    if (!CloseAsks(page) || !mayAsk())
        return true;
    return askUnsaved(ui) != QuitDecision::Stay;
}

QString VersionMessage(const SharedState &shared)
{
    return texts::AboutLines.toString() + shared.VersionText;
}

} // namespace brelu
