#pragma once

#include "model/pagefields.h"

#include <QStringList>

// The page's fields, in the order of the page's table, to compare pages whole.
inline QStringList pageFieldsOf(const brelu::PageFields &page)
{
    QStringList fields;
    for (const brelu::PageFields::Field &field : brelu::PageFieldTable)
        fields << page.field(field);
    return fields;
}

// The fields the page file keeps, in the same order.
inline QStringList storedFieldsOf(const brelu::PageFields &page)
{
    QStringList fields;
    for (const brelu::PageFields::Field &field : brelu::PageFieldTable) {
        if (field.isStored())
            fields << page.field(field);
    }
    return fields;
}

// A page whose first fields, in the table's order, hold texts; any field
// past them keeps a new page's value.
inline brelu::PageFields pageFields(const QStringList &texts)
{
    brelu::PageFields page;
    for (qsizetype i = 0; i < texts.size(); ++i)
        page.setField(brelu::PageFieldTable[i], texts[i]);
    return page;
}
