#include "turncolumns.h"

#include "model/texts.h"

using namespace Qt::StringLiterals;

namespace brelu {

using sqlite::Statement;

QStringView UnreadableValue(const Statement &query, int i, const TableColumn &column)
{
    const Statement::Type type = query.type(i);
    if (type == Statement::Type::Null && column.nullAllowed)
        return {};
    if (type != (column.text ? Statement::Type::Text : Statement::Type::Integer))
        return texts::JournalWrongType;
    if (column.text && query.text(i).size() > column.bound)
        return texts::JournalTooLong;
    return {};
}

QList<QStringView> NamesOf(std::span<const TableColumn> columns)
{
    QList<QStringView> names;
    names.reserve(qsizetype(columns.size()));
    for (const TableColumn &column : columns)
        names.append(column.name);
    return names;
}

QString TypedColumns(std::span<const TableColumn> columns)
{
    QStringList parts;
    for (const TableColumn &column : columns)
        parts << u"\"%1\" %2"_s.arg(column.name, column.text ? u"TEXT" : u"INTEGER");
    return parts.join(u", ");
}

bool Readable(const Statement &query, std::span<const TableColumn> columns)
{
    for (int i = 0; i < int(columns.size()); ++i) {
        if (!UnreadableValue(query, i, columns[std::size_t(i)]).isEmpty())
            return false;
    }
    return true;
}

Turn TurnAt(const Statement &query, int first)
{
    Turn turn;
    int i = first;
    for (const TurnField &field : TurnFieldTable) {
        // A NULL the column allows reads as a null text.
        if (field.isText())
            turn.*field.text = query.text(i);
        else
            field.setNumber(turn, query.integer(i));
        ++i;
    }
    return turn;
}

bool BindTurnValues(Statement &statement, const Turn &turn)
{
    for (const TurnField &field : TurnFieldTable) {
        if (!(field.isText() ? statement.bindText(turn.*field.text)
                             : statement.bindInteger(field.number(turn))))
            return false;
    }
    return true;
}

} // namespace brelu
