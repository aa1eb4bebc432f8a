/*
 * Shows a journal owned elsewhere as a table, and sends edits of a player's name out through a
 * callback. The model keeps a reference, so the journal must outlive it, and refresh() has to be
 * called after a change for the view to hear of it. Between calls, m_rows and m_revision hold the
 * state last announced. The static functions format a turn without needing a model.
 */
#include "journalmodel.h"

#include "model/texts.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace brelu {

JournalModel::JournalModel(const JournalState &journal, Rename rename, QObject *parent)
    : QAbstractTableModel(parent), m_journal(journal), m_rename(std::move(rename)),
      m_rows(int(journal.turns().size())), m_revision(journal.revision())
{
}

void JournalModel::refresh()
{
    // An unchanged revision ends the call here, with no signal to the view.
    if (m_journal.revision() == m_revision)
        return;
    m_revision = m_journal.revision();
    const int rows = int(m_journal.turns().size());
    if (rows > m_rows) {
        // From 3 rows to 5, rows 3 to 4 are announced. m_rows changes between begin and end,
        // because Qt expects rowCount() to give the old count before and the new one after.
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        // From 5 rows to 3, rows 3 to 4 go. Changes are taken to be at the end; the dataChanged
        // below covers rows that differ higher up.
        beginRemoveRows({}, rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
    // A name or a whole journal changed: the view repaints only the rows it shows.
    if (rows > 0)
        Q_EMIT dataChanged(index(0, 0), index(rows - 1, ColumnCount - 1));
}

int JournalModel::rowCount(const QModelIndex &parent) const
{
    // The announced count, not the journal's own size, which may have moved on before refresh().
    return parent.isValid() ? 0 : m_rows;
}

int JournalModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant JournalModel::data(const QModelIndex &index, int role) const
{
    // Checked against the journal itself: it may have shrunk while the view still asks for rows
    // counted in m_rows.
    if (!index.isValid() || index.row() >= m_journal.turns().size())
        return {};
    const Turn &turn = m_journal.turns().at(index.row());
    if (role == Qt::TextAlignmentRole && isNumberColumn(index.column()))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::ToolTipRole)
        return turnTip(turn, index.column());
    // EditRole gets the same value as DisplayRole, so the editor opens on the present name.
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    return turnValue(turn, index.column());
}

QVariant JournalModel::turnTip(const Turn &turn, int column)
{
    if (column == TimeColumn)
        return QDateTime::fromMSecsSinceEpoch(turn.when).toString(u"dd/MM/yyyy HH:mm:ss"_s);
    if (column != ProposalColumn)
        return {};
    // 0 stands for no mismatch; another value adds a second line with that number.
    if (turn.mismatchWord == 0)
        return turn.proposal;
    return turn.proposal + u'\n' +
           texts::JournalMismatchTip.arg(QString::number(turn.mismatchWord));
}

QVariant JournalModel::turnValue(const Turn &turn, int column)
{
    if (column < 0 || column >= ColumnCount)
        return {};
    // Column numbers index TurnFieldsShown directly, so the enum and that array must keep one
    // order.
    const TurnField &field = *TurnFieldsShown[std::size_t(column)];
    switch (field.kind) {
    case TurnField::Kind::Count:
        // A count sits behind one of two member pointers; a null narrow means wide is the one to
        // read.
        return field.narrow ? QVariant(turn.*field.narrow) : QVariant(turn.*field.wide);
    case TurnField::Kind::Time: {
        // Today is looked up at each call, so a cell painted again after midnight gains its day.
        const QDateTime when = QDateTime::fromMSecsSinceEpoch(field.number(turn));
        return when.toString(when.date() == QDate::currentDate() ? u"HH:mm:ss"_s
                                                                 : u"dd/MM/yyyy HH:mm:ss"_s);
    }
    case TurnField::Kind::Text:
        return turn.*field.text;
    }
    return {};
}

QVariant JournalModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= ColumnCount)
        return QAbstractTableModel::headerData(section, orientation, role);
    return texts::JournalColumns[section].toString();
}

Qt::ItemFlags JournalModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == PlayerColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool JournalModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != PlayerColumn || role != Qt::EditRole || !m_rename)
        return false;
    // Nothing is stored or signalled here. True means the name was handed on, as m_rename returns
    // no result.
    m_rename(index.row(), value.toString());
    return true;
}

} // namespace brelu
