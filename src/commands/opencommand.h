#pragma once

#include "commands/userinterface.h"
#include "store/pagepath.h"
#include "store/pagestore.h"

#include <optional>

namespace brelu {

// Opens this run's page at start-up. A user's own page that does not open is
// offered to be set aside ("Oui": renamed beside itself and copied afresh
// from the seed, then opened; nothing is deleted). A page beside the program
// is opened as it is. nullopt when the store is open or the master answered
// "Non"; otherwise why the page could not be opened. Either way the run goes
// on only when store.isOpen().
[[nodiscard]] std::optional<Refusal> OpenPageCommand(PageStore &store, const PageLocation &where,
                                                     UserInterface &ui);

} // namespace brelu
