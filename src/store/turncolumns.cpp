/*
 * Checks tables and rows against column descriptions, and moves a turn's values between a row and
 * a Turn. Rows are matched by position alone: the query, the TableColumn span and TurnFieldTable
 * must keep the same order. Tables are matched by name, through the engine's schema, and a fault
 * comes back as a sentence, empty when none was found. TablesFault joins the two table checks,
 * while Readable judges a row's types and lengths, which TurnAt does not look at.
 */
#include "turncolumns.h"

#include "model/texts.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace brelu {

using sqlite::Statement;

// The type is judged before the length because text() turns any stored value into text, so a
// number would pass for one. A NULL where none is allowed falls through to the type test and
// counts as a wrong type. The bound applies to texts only.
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

// Column i of the query is held against columns[i], so the query must select them in that order
// from column 0; anything selected after them goes unchecked.
bool Readable(const Statement &query, std::span<const TableColumn> columns)
{
    for (int i = 0; i < int(columns.size()); ++i) {
        if (!UnreadableValue(query, i, columns[std::size_t(i)]).isEmpty())
            return false;
    }
    return true;
}

std::optional<QString> MissingFault(const sqlite::Connection &db, QStringView table,
                                    std::span<const QStringView> columns)
{
    switch (db.lookUp(table)) {
    case sqlite::Lookup::Found:
        break;
    case sqlite::Lookup::Missing:
        return texts::TableMissing.arg(table);
    case sqlite::Lookup::Failed:
        return std::nullopt;
    }
    // The table was looked up first, so a missing table is told as such and not as its first
    // missing column.
    for (const QStringView column : columns) {
        switch (db.lookUp(table, column)) {
        case sqlite::Lookup::Found:
            break;
        case sqlite::Lookup::Missing:
            return texts::ColumnMissing.arg(column, table);
        case sqlite::Lookup::Failed:
            return std::nullopt;
        }
    }
    return QString();
}

QString ObjectFault(const sqlite::Connection &db, QStringView name)
{
    // NOCASE because SQLite takes «Turns» and «turns» for the same name. No row and a refused
    // query both give an empty text.
    Statement query(db, u"SELECT type, sql FROM sqlite_schema WHERE name = ? COLLATE NOCASE AND "
                        u"type IN ('table', 'view', 'index')"_s);
    if (!query.bindText(name.toString()) || query.step() != Statement::Step::Row)
        return {};
    const QString type = query.text(0);
    if (type == u"view")
        return texts::TableIsView.arg(name);
    if (type == u"index")
        return texts::NameIsIndex.arg(name);
    // The schema lists a virtual table under type 'table' too, so only its statement tells it
    // apart; simplified() evens out the spaces and line breaks between the words.
    if (query.text(1).simplified().startsWith(u"CREATE VIRTUAL TABLE", Qt::CaseInsensitive))
        return texts::TableIsVirtual.arg(name);
    return {};
}

namespace {

// Whether a column declared of type keeps the values a page writes in a
// column of column's: the engine's rules of affinity, by the type's name
// («VARCHAR(10)» is a text, «BIGINT» an integer, no type at all keeps any).
bool keepsValues(const QString &type, const TableColumn &column)
{
    // The order of the tests is the engine's and decides mixed names: «FLOATING POINT» holds INT,
    // so it is an integer column although it also holds FLOA.
    const QString name = type.toUpper();
    if (name.contains(u"INT"))
        return !column.text;
    if (name.contains(u"CHAR") || name.contains(u"CLOB") || name.contains(u"TEXT"))
        return column.text;
    if (name.isEmpty() || name.contains(u"BLOB"))
        return true;
    // Neither kind survives here: an integer 12 would be read back as the float 12.0, which
    // UnreadableValue refuses.
    if (name.contains(u"REAL") || name.contains(u"FLOA") || name.contains(u"DOUB"))
        return false;
    return !column.text; // NUMERIC: a text of digits would become a number
}

// Whether a table's statement declares a CHECK constraint: the word, then
// its parenthesis («CHECK (phrase != '')»), not a name that holds it («checked»).
bool hasCheck(const QString &sql)
{
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
    // In «precheck INTEGER, CHECK (a > 0)» the hit at 3 follows a letter and is passed over; the
    // search resumes at 8, finds the word at 18, skips the space and meets the parenthesis at 24.
    // The step of 5 is the word's length.
    for (qsizetype at = 0; (at = sql.indexOf(u"CHECK", at, Qt::CaseInsensitive)) >= 0; at += 5) {
        if (at > 0 && isWordChar(sql.at(at - 1)))
            continue;
        qsizetype next = at + 5;
        while (next < sql.size() && sql.at(next).isSpace())
            ++next;
        if (next < sql.size() && sql.at(next) == u'(')
            return true;
    }
    return false;
}

} // namespace

QString ShapeFault(const sqlite::Connection &db, QStringView table,
                   std::span<const TableColumn> columns, std::span<const QStringView> key)
{
    if (db.lookUp(table) != sqlite::Lookup::Found)
        return {};
    const auto fault = [&](const QString &why) { return texts::TableShape.arg(table, why); };
    Statement info(db, u"SELECT name, type, \"notnull\", dflt_value IS NULL, pk FROM "
                       u"pragma_table_info(?) ORDER BY pk"_s);
    if (!info.bindText(table.toString()))
        return {};
    QList<QString> keyFound;
    while (info.step() == Statement::Step::Row) {
        const QString name = info.text(0);
        const auto ours = std::find_if(columns.begin(), columns.end(), [&](const TableColumn &c) {
            return name.compare(c.name, Qt::CaseInsensitive) == 0;
        });
        if (ours != columns.end() && !keepsValues(info.text(1), *ours))
            return fault(texts::ShapeType.arg(name, info.text(1)));
        // An insert that names only our columns would fail on a NOT NULL column without a default;
        // an extra column that allows NULL or has a default does no harm.
        if (ours == columns.end() && info.integer(2) != 0 && info.integer(3) != 0)
            return fault(texts::ShapeExtraColumn.arg(name));
        if (info.integer(4) > 0)
            keyFound.append(name);
    }
    // The sizes are compared first because std::equal, given only the start of keyFound, would
    // read past the end of a shorter one.
    const bool sameKey =
        keyFound.isEmpty() ||
        (keyFound.size() == qsizetype(key.size()) &&
         std::equal(key.begin(), key.end(), keyFound.begin(), [](QStringView a, const QString &b) {
             return b.compare(a, Qt::CaseInsensitive) == 0;
         }));
    if (!sameKey)
        return fault(texts::ShapeKey.toString());
    // Leaves out the primary key's own index, since the key was compared above; what remains are
    // UNIQUE constraints and indexes made by CREATE UNIQUE INDEX.
    Statement unique(db, u"SELECT count(*) FROM pragma_index_list(?) WHERE \"unique\" AND "
                         u"origin != 'pk'"_s);
    Statement sql(db, u"SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?"_s);
    if (unique.bindText(table.toString()) && unique.step() == Statement::Step::Row &&
        unique.integer(0) > 0)
        return fault(texts::ShapeConstraint.toString());
    if (sql.bindText(table.toString()) && sql.step() == Statement::Step::Row &&
        hasCheck(sql.text(0)))
        return fault(texts::ShapeConstraint.toString());
    return {};
}

QString TablesFault(const sqlite::Connection &db, std::initializer_list<TableShape> tables)
{
    // All names are checked before any shape: ShapeFault passes over what is not a table, so a
    // view in a table's place is only told here.
    for (const TableShape &table : tables) {
        if (QString fault = ObjectFault(db, table.name); !fault.isEmpty())
            return fault;
    }
    for (const TableShape &table : tables) {
        if (QString fault = ShapeFault(db, table.name, table.columns, table.key); !fault.isEmpty())
            return fault;
    }
    return {};
}

// With two key columns ahead of the turn's values, first is 2 and field k of TurnFieldTable is
// read from column 2 + k.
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

// Fills the parameters from the statement's next one on, so keys placed before the turn's values
// must be bound first. It stops at the first refusal, leaving the earlier values bound until
// reset().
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
