/*
 * Builds the post as one string in a single pass over scores, which it neither sorts nor ranks:
 * the caller gives them ranked, with equal ranks side by side.
 */
#include "scoreboardpost.h"

#include "bbcodetext.h"
#include "model/texts.h"

namespace brelu {

QString ScoreboardPost(const QList<PlayerScore> &scores)
{
    const QChar cr(u'\r');
    QString post = texts::ScoreboardTitle.toString() + cr + cr;
    if (scores.isEmpty())
        return post + texts::ScoreboardEmpty.toString() + cr;
    for (qsizetype i = 0; i < scores.size(); ++i) {
        const PlayerScore &score = scores.at(i);
        // Ranks 1, 2, 2, 4 mark the two middle lines: one matches the line after it, the other the
        // line before.
        const bool tied = (i > 0 && scores.at(i - 1).rank == score.rank) ||
                          (i + 1 < scores.size() && scores.at(i + 1).rank == score.rank);
        // One arg() for all: a name such as «%3» is never filled in itself.
        post += texts::ScoreboardLine.toString().arg(
            QString::number(score.rank), HarmlessInBBCode(score.player),
            QString::number(score.points), QString::number(score.found), QString::number(score.won),
            QString::number(score.turns));
        if (tied)
            post += texts::TiedMark;
        post += cr;
    }
    return post;
}

} // namespace brelu
