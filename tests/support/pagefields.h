#pragma once

#include "model/pagestate.h"

#include <QStringList>

// The page's six fields, in the window's order, to compare pages whole.
inline QStringList pageFieldsOf(const brelu::PageState &page)
{
    return {page.ref,
            page.soluce,
            page.propal(),
            page.lettres,
            page.lettres_restantes,
            page.lettres_trouvées};
}
