#pragma once

#include "crashpage.h"
#include "store/recoverycopy.h"

// The recovery copy the crash writer writes as its n-th: crashPage(n)'s fields,
// each stretched to tens of thousands of characters so that a kill often
// lands inside a write, and lettres_trouvées telling n.
inline brelu::RecoveryContent crashCopy(int n)
{
    brelu::PageFields fields = crashPage(n);
    const qsizetype stretch = 40'000 + (n % 7) * 9'000;
    fields.ref += QString(stretch, QChar(u'R'));
    fields.setPropal(fields.propal() + QString(stretch, QChar(u'P')));
    fields.lettres_trouvées = QString::number(n);
    return {QDateTime::fromSecsSinceEpoch(1'798'000'000 + n, Qt::UTC), fields};
}

// The copies of the full-disk case: a whole one with a short propal, then a
// new one whose propal of 80,000 characters does not fit in the little room
// the disk has left.
inline brelu::RecoveryContent fullDiskCopy(bool large)
{
    const int n = large ? 2 : 1;
    brelu::PageFields fields = crashPage(n);
    fields.setPropal(QString(large ? 80'000 : 13, QChar(u'P')));
    fields.lettres_trouvées = QString::number(n);
    return {QDateTime::fromSecsSinceEpoch(1'798'000'000 + n, Qt::UTC), fields};
}
