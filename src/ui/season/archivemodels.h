#pragma once

#include "model/game.h"
#include "model/score.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringView>

namespace brelu {

// The tables of the window of the puzzles played before. Each holds a copy
// of the list it shows (sharing its data with the owner's) and no widget;
// set() replaces it all. An item's cells come from cell().
template <typename Item> class ListModel : public QAbstractTableModel
{
public:
    ListModel(QList<QStringView> columns, QObject *parent)
        : QAbstractTableModel(parent), m_columns(std::move(columns))
    {
    }

    void set(const QList<Item> &items)
    {
        beginResetModel();
        m_items = items;
        endResetModel();
    }
    const QList<Item> &items() const { return m_items; }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_items.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        return cell(m_items.at(itemAt(index.row())), index.column(), role);
    }
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= m_columns.size())
            return QAbstractTableModel::headerData(section, orientation, role);
        return m_columns.at(section).toString();
    }

    // The item a row shows, by its index in set()'s list.
    virtual qsizetype itemAt(int row) const { return row; }

protected:
    virtual QVariant cell(const Item &item, int column, int role) const = 0;

private:
    QList<QStringView> m_columns;
    QList<Item> m_items;
};

// The puzzles, newest first: Date (of the first turn), Phrase (whole in its
// tip), Tours, Gagnant («abandonnée» for a puzzle not won). set() takes them
// oldest first, as they were kept.
class PuzzleListModel : public ListModel<Puzzle>
{
public:
    enum Column { DateColumn, SentenceColumn, TurnsColumn, WinnerColumn };
    explicit PuzzleListModel(QObject *parent = nullptr);
    qsizetype itemAt(int row) const override { return items().size() - 1 - row; }
    int rowOf(qsizetype puzzle) const { return int(items().size() - 1 - puzzle); }

protected:
    QVariant cell(const Puzzle &puzzle, int column, int role) const override;
};

// One puzzle's turns, oldest first, read-only: Tour, Heure (with its day
// unless today's), Joueur, Proposition (whole in its tip), Trouvées, À placer.
class TurnListModel : public ListModel<Turn>
{
public:
    explicit TurnListModel(QObject *parent = nullptr);

protected:
    QVariant cell(const Turn &turn, int column, int role) const override;
};

// The season's scoreboard, best first: Rang, Joueur, Points, Lettres
// trouvées, Parties gagnées, Tours joués.
class ScoreboardModel : public ListModel<PlayerScore>
{
public:
    enum Column { RankColumn, PlayerColumn, PointsColumn, FoundColumn, WonColumn, TurnsColumn };
    static constexpr int ColumnCount = 6;
    explicit ScoreboardModel(QObject *parent = nullptr);

protected:
    QVariant cell(const PlayerScore &score, int column, int role) const override;
};

} // namespace brelu
