/*
 * Checks, reads and writes the single record of whole-number figures kept in one table of the page
 * file. The columns are built at compile time from BaremeTable, so column i of each SELECT and
 * INSERT is the figure in row i. A read gives either a complete Bareme or none with a message, and
 * a write replaces whatever rows were there.
 */
#include "baremetable.h"

#include "model/texts.h"
#include "turncolumns.h"

#include <array>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {

using sqlite::Statement;

// The columns as a save writes them, in BaremeTable's order.
constexpr auto Columns = [] {
    std::array<TableColumn, BaremeTable.size()> columns{};
    for (std::size_t i = 0; i < BaremeTable.size(); ++i)
        columns[i] = {BaremeTable[i].column};
    return columns;
}();

} // namespace

QString CheckBaremeTable(const sqlite::Connection &db)
{
    if (QString fault = ObjectFault(db, BaremeTableName); !fault.isEmpty())
        return fault;
    // No value at all means the lookup itself failed, so the engine's message is told; an empty
    // text means no column is missing.
    const std::optional<QString> missing = MissingFault(db, BaremeTableName, NamesOf(Columns));
    if (!missing)
        return db.failure().text;
    if (!missing->isEmpty())
        return *missing;
    return ShapeFault(db, BaremeTableName, Columns, {});
}

BaremeReading ReadBareme(const sqlite::Connection &db)
{
    // Of several rows, the one with the lowest rowid counts.
    Statement query(db, u"SELECT %1 FROM \"%2\" ORDER BY rowid LIMIT 1"_s.arg(
                            sqlite::eachName(NamesOf(Columns), u"\"%1\""), BaremeTableName));
    if (!query.isValid() || query.step() != Statement::Step::Row)
        return {std::nullopt, texts::BaremeNoRecord.toString()};
    Bareme bareme;
    for (std::size_t i = 0; i < BaremeTable.size(); ++i) {
        const Bareme::Figure &figure = BaremeTable[i];
        const int column = int(i);
        // The type comes first because SQLite would convert: a NULL would read as 0 and the text
        // '12' as 12.
        if (query.type(column) != Statement::Type::Integer || !figure.holds(query.integer(column)))
            return {std::nullopt, texts::BaremeBadFigure.arg(figure.label, query.text(column),
                                                             texts::Number(figure.minimum),
                                                             texts::Number(figure.maximum))};
        bareme.*figure.member = qint32(query.integer(column));
    }
    return {bareme, {}};
}

// Opens no transaction: the caller's must span both statements, or a failed insert leaves the
// table empty.
bool WriteBareme(sqlite::Connection &db, const Bareme &bareme)
{
    // One record, whatever the file held: a missing one is made again.
    if (!db.exec(u"DELETE FROM \"%1\""_s.arg(BaremeTableName)))
        return false;
    Statement insert(db, u"INSERT INTO \"%1\" (%2) VALUES (%3)"_s.arg(
                             BaremeTableName, sqlite::eachName(NamesOf(Columns), u"\"%1\""),
                             sqlite::placeholders(Columns.size())));
    bool bound = insert.isValid();
    // Binds go by call order, which must stay that of Columns.
    for (const Bareme::Figure &figure : BaremeTable)
        bound = bound && insert.bindInteger(bareme.*figure.member);
    return bound && insert.run();
}

} // namespace brelu
