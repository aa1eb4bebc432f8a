#include "scoreboard.h"

#include "tally.h"

#include <QHash>

#include <algorithm>
#include <tuple>

namespace brelu {

namespace {

// The sort key: best first, then names in order.
auto rankKey(const PlayerScore &score)
{
    return std::make_tuple(-score.points, -score.found, -score.won, score.turns);
}

} // namespace

QString PuzzleWinner(const QList<Turn> &turns)
{
    const std::optional<qsizetype> won = WinningTurn(turns);
    return won ? turns.at(*won).player : QString();
}

QList<PlayerScore> Scoreboard(const QList<Puzzle> &puzzles, const QList<Turn> &current,
                              const Bareme &bareme)
{
    QList<PlayerScore> scores;
    QHash<QString, qsizetype> line; // a player's index in scores
    const auto count = [&](const QList<Turn> &turns) {
        // Most turns of a puzzle are one player's after another's: the last
        // line found is tried before the hash.
        qsizetype last = -1;
        for (const Turn &turn : turns) {
            if (turn.player.isEmpty())
                continue;
            if (last < 0 || scores.at(last).player != turn.player) {
                auto found = line.find(turn.player);
                if (found == line.end()) {
                    found = line.insert(turn.player, scores.size());
                    scores.append(PlayerScore{turn.player});
                }
                last = found.value();
            }
            PlayerScore &score = scores[last];
            score.found += turn.found;
            ++score.turns;
            // The winner's bonus is added below, once the winning turn is known.
            score.points += TurnPoints(turn, false, bareme);
        }
        const QString winner = PuzzleWinner(turns);
        if (!winner.isEmpty()) {
            PlayerScore &score = scores[line.value(winner)];
            ++score.won;
            score.points += bareme.winnerBonus;
        }
    };
    for (const Puzzle &puzzle : puzzles)
        count(puzzle.turns);
    count(current);

    std::sort(scores.begin(), scores.end(), [](const PlayerScore &a, const PlayerScore &b) {
        const auto ka = rankKey(a);
        const auto kb = rankKey(b);
        return ka != kb ? ka < kb : a.player < b.player;
    });
    for (qsizetype i = 0; i < scores.size(); ++i) {
        const bool level = i > 0 && rankKey(scores.at(i)) == rankKey(scores.at(i - 1));
        scores[i].rank = level ? scores.at(i - 1).rank : i + 1;
    }
    return scores;
}

} // namespace brelu
