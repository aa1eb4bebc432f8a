#pragma once

#include "model/bareme.h"
#include "sqlite.h"

#include <QString>
#include <QStringView>

#include <optional>

// The barème in the page file: the table "barème", one record whose columns
// are the figures of BaremeTable (par_lettre, gagnant, sans_lettre), whole
// numbers. A version step makes it with a new page's barème; the page's
// own tables never hold it.
namespace brelu {

inline constexpr QStringView BaremeTableName = u"barème";

// The statements of the version step that adds the table to a file of the
// version before, holding a new page's barème. A step is kept as it was
// written: a later figure is a step of its own.
inline constexpr QStringView BaremeTableStep[] = {
    u"CREATE TABLE \"barème\" (\"par_lettre\" INTEGER, \"gagnant\" INTEGER, "
    u"\"sans_lettre\" INTEGER)",
    u"INSERT INTO \"barème\" (\"par_lettre\", \"gagnant\", \"sans_lettre\") VALUES (1, 0, 0)",
};

// What is wrong with the file's barème table, told in words: another object
// where it goes, the table or a column missing, a shape a save could not
// write. "" when nothing is.
QString CheckBaremeTable(const sqlite::Connection &db);

// What a load found of the barème.
struct BaremeReading
{
    // The first record's figures; nothing when it is not there or is not
    // whole numbers within their bounds (why says which).
    std::optional<Bareme> bareme;
    QString why;
};
BaremeReading ReadBareme(const sqlite::Connection &db);

// Writes bareme as the table's one record, inside the caller's transaction;
// false when the engine failed (db.failure() says why).
bool WriteBareme(sqlite::Connection &db, const Bareme &bareme);

} // namespace brelu
