/*
 * Decides whether the program may end, and builds the version message. The quit, close and logout
 * requests share one test for unsaved work and one question; they only return a decision, leaving
 * the closing to the caller.
 */
#include "shellcommands.h"

#include "brelu/version.h"
#include "model/texts.h"

namespace brelu {

namespace {
QuitDecision askUnsaved(UserInterface &ui)
{
    const auto answer = ui.message(texts::QuitUnsaved.toString(), UserInterface::Icon::Question,
                                   UserInterface::Buttons::YesNo);
    // Any answer but Yes stays.
    return answer == UserInterface::Answer::Yes ? QuitDecision::CloseStoreAndExit
                                                : QuitDecision::Stay;
}
} // namespace

bool WouldLoseWork(const PageState &page)
{
    return !page.isInFile();
}

QuitOutcome QuitCommand(const PageState &page, UserInterface &ui)
{
    // Tested before unsaved work, so an empty reference refuses even when the file holds the page.
    if (page.ref.isEmpty())
        return {QuitDecision::Stay,
                Refusal{texts::QuitNoReference.toString(), UserInterface::Icon::Warning}};
    if (!WouldLoseWork(page))
        return {QuitDecision::CloseStoreAndExit, std::nullopt};
    // A No gives Stay without a refusal, so there is no second box to show.
    return {askUnsaved(ui), std::nullopt};
}

QuitDecision CloseRequest(const PageState &page, UserInterface &ui)
{
    if (!WouldLoseWork(page))
        return QuitDecision::CloseStoreAndExit;
    return askUnsaved(ui);
}

bool LogoutRequest(const PageState &page, UserInterface &ui)
{
    if (!WouldLoseWork(page))
        return true;
    return askUnsaved(ui) != QuitDecision::Stay;
}

QString VersionMessage()
{
    return texts::AboutLines.toString() + Version.toString();
}

} // namespace brelu
