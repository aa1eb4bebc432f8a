/*
 * Writes and compares page fields by walking PageFieldTable, routing the proposal through
 * setPropal.
 */
#include "pagefields.h"

namespace brelu {

void PageFields::setPropal(const QString &text)
{
    if (text != m_propal)
        m_propal = text;
}

void PageFields::setField(const Field &field, const QString &text)
{
    // Assigning through the member pointer would replace the proposal's text even when it is
    // equal.
    if (field.member == &PageFields::m_propal)
        setPropal(text);
    else
        this->*field.member = text;
}

void PageFields::setFields(const PageFields &from)
{
    for (const Field &field : PageFieldTable)
        setField(field, from.field(field));
}

bool SameStoredFields(const PageFields &a, const PageFields &b)
{
    for (const PageFields::Field &field : PageFieldTable) {
        // lettres_trouvées has no table, so pages that differ only there count as the same.
        if (field.isStored() && a.field(field) != b.field(field))
            return false;
    }
    return true;
}

} // namespace brelu
