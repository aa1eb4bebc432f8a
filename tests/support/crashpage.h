#pragma once

#include "model/pagestate.h"

#include <QString>

// The page the crash writer saves as its n-th: every field is made from n, so
// a file holding texts of one save and the count of another is caught.
inline brelu::PageState crashPage(int n)
{
    brelu::PageState page;
    const QString tag = QString::number(n);
    // Lengths vary with n so a torn write would not keep the old sizes.
    page.ref = QStringLiteral("RÉFÉRENCE ") + tag + QString(n % 97, QChar(u'Œ'));
    page.soluce = QStringLiteral("*É*É*E*C* ") + tag + QString(n % 89, QChar(u'*'));
    page.setPropal(QStringLiteral("PROPOSITION ") + tag + QString(n % 83, QChar(u'\'')));
    page.lettres = QStringLiteral("A Ç ") + tag + QString(n % 79, QChar(u' '));
    page.lettres_restantes = tag;
    return page;
}
