#pragma once

#include "model/pagestate.h"

#include <QString>

// The page the crash writer saves as its n-th: every stored field is made
// from n, so a file holding one field of one save and another of the next is
// caught.
inline brelu::PageState crashPage(int n)
{
    using Field = brelu::PageFields::Field;
    brelu::PageState page;
    const QString tag = QString::number(n);
    int at = 0;
    for (const Field &field : brelu::PageFieldTable) {
        if (!field.isStored())
            continue;
        // Each text's length varies with n in a step of its own, so a torn
        // write would not keep the old sizes; accents and a quote go through
        // the engine's encoding too.
        const int filler = n % (97 - 6 * at++);
        page.setField(field, field.kind == brelu::PageFields::Kind::Count
                                 ? tag
                                 : field.column.toString() + QStringLiteral(" ÉŒ' ") + tag +
                                       QString(filler, QChar(u'Œ')));
    }
    return page;
}
