/*
 * Carries a turn between a statement and a Turn by position, in the order of TurnValueColumns.
 * TurnAt() checks nothing and narrows the turn number and mismatchWord to 32 bits, so a caller has
 * to put each column through UnreadableValue() first.
 */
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
    // A number in a text column is refused although text() could convert it; a Null that gets this
    // far is one the column does not allow, and fails here too.
    if (type != (column.text ? Statement::Type::Text : Statement::Type::Integer))
        return texts::JournalWrongType;
    if (column.text && query.text(i).size() > column.bound)
        return texts::JournalTooLong;
    return {};
}

Turn TurnAt(const Statement &query, int first)
{
    Turn turn;
    turn.number = qint32(query.integer(first));
    turn.when = query.integer(first + 1);
    turn.proposal = query.text(first + 2);
    turn.found = query.integer(first + 3);
    turn.left = query.integer(first + 4);
    turn.mismatchWord = qint32(query.integer(first + 5));
    turn.player = query.isNull(first + 6) ? QString() : query.text(first + 6);
    return turn;
}

bool BindTurnValues(Statement &statement, const Turn &turn)
{
    return statement.bindInteger(turn.number) && statement.bindInteger(turn.when) &&
           statement.bind(turn.proposal.isNull() ? u""_s : turn.proposal) &&
           statement.bindInteger(turn.found) && statement.bindInteger(turn.left) &&
           statement.bindInteger(turn.mismatchWord) &&
           statement.bind(turn.player.isNull() ? u""_s : turn.player);
}

} // namespace brelu
