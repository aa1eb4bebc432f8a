/*
 * Builds the post by plain concatenation, so a «%1» inside a text stays as it is. The remaining
 * count alone chooses between the running and the finished form.
 */
#include "forummessage.h"

#include <QStringBuilder>

using namespace Qt::StringLiterals;

namespace brelu {

QString ForumMessage(const QString &soluce, const QString &lettres,
                     const QString &lettres_restantes, const QString &lettres_trouvées)
{
    // Built with % so that each form costs one or two allocations, not one per piece.
    const QChar cr(u'\r');
    QString message = FoundTextLine(soluce);
    // The first line already ends with a CR, so the one added here makes the empty line. The pool
    // and the found count are left out of this form.
    if (CountValue(lettres_restantes) == 0)
        return message % cr % WinningLineText() % cr;
    message +=
        u"[b][color=#FF0000]"_s % lettres_trouvées % u"[/color][/b] lettre(s) trouvée(s). "_s % cr %
        u"[b][color=#FF0000]"_s % lettres_restantes % u"[/color][/b] lettres à placer "_s % cr %
        u"[font=Courier New][size=5][color=#4132F5]"_s % lettres % u"[/color][/size][/font]"_s % cr;
    return message;
}

QString WinningLineText()
{
    return u"[b][color=#FF0000]Bravo, c'est gagné ![/color][/b]"_s;
}

QString FoundTextLine(const QString &soluce)
{
    return u"[font=Courier New][size=5]"_s % soluce % u"[/size][/font]\r"_s;
}

} // namespace brelu
