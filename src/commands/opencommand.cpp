#include "opencommand.h"

#include "model/texts.h"

#include <QDir>

namespace brelu {

std::optional<Refusal> OpenPageCommand(PageStore &store, const PageLocation &where,
                                       UserInterface &ui)
{
    if (!where.error.isEmpty())
        return Refusal{where.error};
    const QString error = store.OpenStore(where.path);
    if (error.isEmpty())
        return std::nullopt;
    // A lock held by another window is no fault of the page: setting it aside would not help.
    if (!where.isUsersCopy() ||
        error == texts::AlreadyOpen.arg(QDir::toNativeSeparators(where.path)))
        return Refusal{error};

    const QString aside = PageStore::setAsideName(where.path);
    const QString question = texts::OfferSetAside.arg(error, QDir::toNativeSeparators(aside));
    if (ui.message(question, UserInterface::Icon::Question, UserInterface::Buttons::YesNo) !=
        UserInterface::Answer::Yes)
        return std::nullopt;
    const PageLocation fresh = PageStore::setAside(where);
    if (!fresh.error.isEmpty())
        return Refusal{fresh.error};
    if (const QString again = store.OpenStore(fresh.path); !again.isEmpty())
        return Refusal{again};
    return std::nullopt;
}

} // namespace brelu
