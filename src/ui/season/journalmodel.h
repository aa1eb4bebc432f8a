#pragma once

#include "model/journalstate.h"
#include "model/turnfields.h"

#include <QAbstractTableModel>

#include <functional>

namespace brelu {

// The journal's turns as a table, oldest first: Tour, Heure, Joueur,
// Proposition, Trouvées, À placer. It holds no widget and copies no turn: it
// reads the page's journal, and follows it when told (refresh). The Joueur
// cell is the one the master edits; the edit goes to rename, which runs the
// command, and comes back through refresh.
class JournalModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The first cells of a turn (TurnFieldsShown), each a column.
    enum Column { TurnColumn, TimeColumn, PlayerColumn, ProposalColumn, FoundColumn, LeftColumn };
    static constexpr int ColumnCount = 6;

    using Rename = std::function<void(qsizetype row, const QString &name)>;
    JournalModel(const JournalState &journal, Rename rename, QObject *parent = nullptr);

    // The journal may have changed: new turns are rows added, turns taken back
    // rows removed, and the rows shown again.
    void refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // What a turn shows in column, and the tip over it: the journal's and
    // the puzzles played before's tables alike. Its time carries its day
    // unless it is today's («14:05:09», «22/12/2026 14:05:09»); the tips give
    // the whole proposal and the whole date.
    static QVariant turnValue(const Turn &turn, int column);
    static QVariant turnTip(const Turn &turn, int column);
    // Whether column holds a number or a time, which a table sets right.
    static bool isNumberColumn(int column)
    {
        return column >= 0 && column < ColumnCount &&
               !TurnFieldsShown[std::size_t(column)]->isText();
    }

private:
    const JournalState &m_journal;
    Rename m_rename;
    int m_rows = 0;         // as the view last heard
    quint64 m_revision = 0; // of the journal then
};

} // namespace brelu
