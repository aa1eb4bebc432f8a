/*
 * Puts the puzzle's summary together from the found text, the tally's rows in the order given, and
 * an ending chosen by the state of winner: no value adds nothing, an empty name and a real name
 * each add their own line.
 */
#include "summarypost.h"

#include "bbcodetext.h"
#include "forummessage.h"
#include "model/texts.h"

using namespace Qt::StringLiterals;

namespace brelu {

QString SummaryPost(const QString &soluce, const QList<PlayerTally> &tally,
                    const std::optional<QString> &winner)
{
    const QChar cr(u'\r');
    QString post = FoundTextLine(soluce);
    // FoundTextLine already ends with a CR, so this leading one makes the empty line.
    post += cr + u"[b]"_s + texts::SummaryTitle.toString() + u"[/b]"_s + cr;
    if (tally.isEmpty())
        post += texts::SummaryNoPlayer.toString() + cr;
    for (const PlayerTally &row : tally) {
        const QString name = u"[b]"_s + HarmlessInBBCode(row.player) + u"[/b]"_s;
        post += texts::SummaryRow.arg(name, QString::number(row.points), QString::number(row.found),
                                      QString::number(row.turns)) +
                cr;
    }
    // A winner without a name gets the message's own winning line.
    if (winner && winner->isEmpty())
        post += cr + WinningLineText() + cr;
    else if (winner)
        post += cr + u"[b][color=#FF0000]"_s + texts::SummaryWinner.arg(HarmlessInBBCode(*winner)) +
                u"[/color][/b]"_s + cr;
    return post;
}

} // namespace brelu
