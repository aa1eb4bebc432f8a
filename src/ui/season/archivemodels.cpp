/*
 * Turns a puzzle, a turn or a player's score into what one table cell shows. ListModel keeps the
 * list, picks the item of a row through itemAt() and hands it to cell(), which answers by role
 * first and by column next. Turns go through JournalModel's static functions, so these tables and
 * the live journal read alike. An empty QVariant answers a role or column that has nothing to
 * give.
 */
#include "archivemodels.h"

#include "journalmodel.h"

#include "engine/tally.h"
#include "model/texts.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {

template <std::size_t N> QList<QStringView> names(const QStringView (&columns)[N])
{
    // The list's length becomes columnCount(), so the texts must stand in the order of the model's
    // Column enum.
    return QList<QStringView>(std::begin(columns), std::end(columns));
}

// Numbers right, texts left, as a spreadsheet sets them.
QVariant alignment(bool number)
{
    return QVariant::fromValue(number ? Qt::AlignRight | Qt::AlignVCenter
                                      : Qt::AlignLeft | Qt::AlignVCenter);
}

// A puzzle's day and time in local time, «22/12/2026 14:05».
QString shownTime(qint64 when)
{
    return QDateTime::fromMSecsSinceEpoch(when).toString(u"dd/MM/yyyy HH:mm"_s);
}

} // namespace

PuzzleListModel::PuzzleListModel(QObject *parent) : ListModel(names(texts::PuzzleColumns), parent)
{
}

// The row is already resolved: of five puzzles, row 0 arrives here as the one at index 4.
QVariant PuzzleListModel::cell(const Puzzle &puzzle, int column, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return alignment(column == TurnsColumn);
    // An empty list has no first() or last(), hence the check. A puzzle of one turn gives the same
    // time twice.
    if (role == Qt::ToolTipRole && column == DateColumn && !puzzle.turns.isEmpty())
        return shownTime(puzzle.turns.first().when) + u" – "_s +
               shownTime(puzzle.turns.last().when);
    if (role == Qt::ToolTipRole && column == SentenceColumn)
        return puzzle.sentence;
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case DateColumn:
        return puzzle.turns.isEmpty() ? QString() : shownTime(puzzle.turns.first().when);
    case SentenceColumn:
        return puzzle.sentence;
    case TurnsColumn:
        // qsizetype is not the same built-in type on every platform; the cast settles which
        // QVariant constructor takes it.
        return qlonglong(puzzle.turns.size());
    case WinnerColumn: {
        // The result is a place in puzzle.turns, so it must be read against this same list. A
        // winning turn without a player's name still counts as won and shows the text for nobody.
        const std::optional<qsizetype> won = WinningTurn(puzzle.turns);
        if (!won)
            return texts::PuzzleAbandoned.toString();
        const QString &winner = puzzle.turns.at(*won).player;
        return winner.isEmpty() ? texts::JournalNobody.toString() : winner;
    }
    }
    return {};
}

TurnListModel::TurnListModel(QObject *parent) : ListModel(names(texts::JournalColumns), parent) {}

QVariant TurnListModel::cell(const Turn &turn, int column, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return alignment(JournalModel::isNumberColumn(column));
    if (role == Qt::ToolTipRole)
        return JournalModel::turnTip(turn, column);
    if (role != Qt::DisplayRole)
        return {};
    return JournalModel::turnValue(turn, column);
}

ScoreboardModel::ScoreboardModel(QObject *parent) : ListModel(names(texts::ScoreColumns), parent) {}

QVariant ScoreboardModel::cell(const PlayerScore &score, int column, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return alignment(column != PlayerColumn);
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case RankColumn:
        return score.rank;
    case PlayerColumn:
        return score.player;
    case PointsColumn:
        return score.points;
    case FoundColumn:
        return score.found;
    case WonColumn:
        return score.won;
    case TurnsColumn:
        return score.turns;
    }
    return {};
}

} // namespace brelu
