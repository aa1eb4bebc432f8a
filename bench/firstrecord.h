#pragma once

#include <QStringList>

#include <sqlite3.h>

// The first record's values of one query on a page file, through sqlite3's
// C API alone: how the yardsticks read the page.
inline QStringList firstRecord(sqlite3 *db, const char *sql)
{
    QStringList values;
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            values << QString::fromUtf8(
                reinterpret_cast<const char *>(sqlite3_column_text(statement, i)));
    }
    sqlite3_finalize(statement);
    return values;
}
