#include "archivemodels.h"

#include "journalmodel.h"

#include "engine/scoreboard.h"
#include "model/texts.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {

template <std::size_t N> QList<QStringView> names(const QStringView (&columns)[N])
{
    return QList<QStringView>(std::begin(columns), std::end(columns));
}

// Numbers right, texts left, as a spreadsheet sets them.
QVariant alignment(bool number)
{
    return QVariant::fromValue(number ? Qt::AlignRight | Qt::AlignVCenter
                                      : Qt::AlignLeft | Qt::AlignVCenter);
}

// A turn's date and time in local time, «22/12/2026 14:05:09»; a puzzle's
// day and time, «22/12/2026 14:05».
constexpr QStringView DateAndSeconds = u"dd/MM/yyyy HH:mm:ss";

QString shownTime(qint64 when)
{
    return QDateTime::fromMSecsSinceEpoch(when).toString(u"dd/MM/yyyy HH:mm"_s);
}

} // namespace

PuzzleListModel::PuzzleListModel(QObject *parent) : ListModel(names(texts::PuzzleColumns), parent)
{
}

QVariant PuzzleListModel::cell(const Puzzle &puzzle, int column, int role) const
{
    enum { Date, Sentence, Turns, Winner };
    if (role == Qt::TextAlignmentRole)
        return alignment(column == Turns);
    if (role == Qt::ToolTipRole && column == Date && !puzzle.turns.isEmpty())
        return shownTime(puzzle.turns.first().when) + u" – "_s +
               shownTime(puzzle.turns.last().when);
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case Date:
        return puzzle.turns.isEmpty() ? QString() : shownTime(puzzle.turns.first().when);
    case Sentence:
        return puzzle.sentence;
    case Turns:
        return qlonglong(puzzle.turns.size());
    case Winner:
        return PuzzleWinner(puzzle.turns);
    }
    return {};
}

TurnListModel::TurnListModel(QObject *parent) : ListModel(names(texts::JournalColumns), parent) {}

QVariant TurnListModel::cell(const Turn &turn, int column, int role) const
{
    if (role == Qt::TextAlignmentRole)
        return alignment(JournalModel::isNumberColumn(column));
    if (role != Qt::DisplayRole)
        return {};
    return JournalModel::turnValue(turn, column, DateAndSeconds);
}

ScoreboardModel::ScoreboardModel(QObject *parent) : ListModel(names(texts::ScoreColumns), parent) {}

QVariant ScoreboardModel::cell(const PlayerScore &score, int column, int role) const
{
    enum { Rank, Player, Points, Found, Won, Turns };
    if (role == Qt::TextAlignmentRole)
        return alignment(column != Player);
    if (role != Qt::DisplayRole)
        return {};
    switch (column) {
    case Rank:
        return score.rank;
    case Player:
        return score.player;
    case Points:
        return score.points;
    case Found:
        return score.found;
    case Won:
        return score.won;
    case Turns:
        return score.turns;
    }
    return {};
}

} // namespace brelu
