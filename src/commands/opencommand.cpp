#include "opencommand.h"

#include "model/texts.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace brelu {

std::optional<Refusal> OpenPageCommand(PageStore &store, const PageLocation &where,
                                       UserInterface &ui)
{
    if (!where.error.isEmpty())
        return Refusal{where.error};
    const QString error = store.OpenStore(where.path);
    if (error.isEmpty()) {
        if (where.movedNow())
            ui.message(texts::PageNowLivesIn.arg(
                           QDir::toNativeSeparators(QFileInfo(where.seed).absolutePath()),
                           QDir::toNativeSeparators(where.path)),
                       UserInterface::Icon::Warning);
        return std::nullopt;
    }
    // A lock held by another window, a lock file that is itself at fault
    // (its box names it), or a page of a newer Brelu, is no fault of the
    // page: setting it aside would not help.
    const QString page = QDir::toNativeSeparators(where.path);
    if (!where.isUsersCopy() || store.refusedNewer() || error == texts::AlreadyOpen.arg(page) ||
        error.contains(page + u".lock"_s))
        return Refusal{error};

    const QString aside = setAsideName(where.path);
    const QString question = texts::OfferSetAside.arg(
        error, QDir::toNativeSeparators(aside),
        where.seedInstalled ? texts::InstalledPage : texts::ProgramFolderPage);
    if (ui.message(question, UserInterface::Icon::Question, UserInterface::Buttons::YesNo) !=
        UserInterface::Answer::Yes)
        return std::nullopt;
    const PageLocation fresh = setPageAside(where);
    if (!fresh.error.isEmpty())
        return Refusal{fresh.error};
    if (const QString again = store.OpenStore(fresh.path); !again.isEmpty())
        return Refusal{again};
    return std::nullopt;
}

} // namespace brelu
