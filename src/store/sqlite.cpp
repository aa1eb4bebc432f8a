/*
 * Wraps SQLite's C interface in a Connection that owns the database handle and a Statement that
 * owns one prepared query. A connection is opened first, then may be restricted, and SQL reaches
 * it through a Statement: prepared, bound from the first parameter on, stepped, then reset or
 * destroyed. Most calls report only success or an enum. The reason comes from failure(), to be
 * asked before another call on the same connection replaces it.
 */
#include "sqlite.h"

#include <QFile>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace brelu::sqlite {

namespace {

QString fromUtf16(const void *data, int bytes)
{
    return QString(static_cast<const QChar *>(data), bytes / int(sizeof(QChar)));
}

// The kind of failure an extended result code tells.
Failure::Cause causeOf(int code)
{
    // SQLITE_READONLY_DBMOVED is 1032, or 8 + 4 * 256: the mask leaves 8, SQLITE_READONLY, and the
    // full code then tells the two apart.
    switch (code & 0xff) { // the primary code of an extended one
    case SQLITE_NOTADB:
        return Failure::Cause::NotADatabase;
    case SQLITE_READONLY:
        // The engine writes no file that has left its name, and calls it read-only.
        return code == SQLITE_READONLY_DBMOVED ? Failure::Cause::Moved : Failure::Cause::ReadOnly;
    case SQLITE_CORRUPT:
        return Failure::Cause::Damaged;
    case SQLITE_FULL:
        return Failure::Cause::Full;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Failure::Cause::Busy;
    default:
        return Failure::Cause::Other;
    }
}

} // namespace

bool Connection::open(const QString &path, OpenMode mode)
{
    // Closing first means a failed open leaves no database open, not even the former one.
    close();
    sqlite3 *db = nullptr;
    const int flags =
        SQLITE_OPEN_READWRITE | (mode == OpenMode::CreateIfMissing ? SQLITE_OPEN_CREATE : 0);
    // SQLITE_OPEN_EXRESCODE makes the open itself return the extended codes that causeOf tells
    // apart.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                   flags | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc != SQLITE_OK) {
        // The engine hands back a connection even when it refuses the file,
        // to carry the error; nothing else can use it.
        m_openFailure = {causeOf(rc), db ? QString::fromUtf8(sqlite3_errmsg(db))
                                         : QString::fromUtf8(sqlite3_errstr(rc))};
        // The message belongs to the handle, so it is copied above before the handle goes.
        sqlite3_close_v2(db);
        return false;
    }
    m_openFailure = {};
    m_db = db;
    return true;
}

void Connection::close()
{
    // _v2: statements still alive are finalised by their owners, never leaked.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
}

// Needs an open connection. The settings belong to the handle, so each open() starts again without
// them.
void Connection::readAsDataOnly()
{
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

void Connection::setBusyTimeout(int milliseconds)
{
    sqlite3_busy_timeout(m_db, milliseconds);
}

// A longer text, blob or row then fails, with Cause::Other.
void Connection::setLengthLimit(int bytes)
{
    sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, bytes);
}

// A null column asks for the table alone. A view counts as Missing, since the engine answers only
// for tables.
Lookup Connection::lookUp(QStringView table, QStringView column) const
{
    const QByteArray tableName = table.toUtf8();
    const QByteArray columnName = column.toUtf8();
    switch (sqlite3_table_column_metadata(m_db, nullptr, tableName.constData(),
                                          column.isNull() ? nullptr : columnName.constData(),
                                          nullptr, nullptr, nullptr, nullptr, nullptr)) {
    case SQLITE_OK:
        return Lookup::Found;
    case SQLITE_ERROR: // none such, or a schema the engine could not read
        return Lookup::Missing;
    default:
        return Lookup::Failed;
    }
}

bool Connection::exec(QStringView sql)
{
    Statement statement(*this, sql);
    return statement.run();
}

// Values fill the parameters in order, a null one as empty text. The first refused value, such as
// one too many, stops the binding and nothing runs.
bool Connection::run(QStringView sql, const QStringList &values)
{
    Statement statement(*this, sql);
    bool bound = statement.isValid();
    for (const QString &value : values)
        bound = bound && statement.bindText(value);
    return bound && statement.run();
}

// Nothing means the read failed; a new database reads 0.
std::optional<int> Connection::userVersion() const
{
    Statement query(*this, u"PRAGMA user_version");
    if (!query.isValid() || query.step() != Statement::Step::Row)
        return std::nullopt;
    return int(query.integer(0));
}

bool Connection::setUserVersion(int version)
{
    // A pragma binds no value; the number is the program's own.
    return exec(u"PRAGMA user_version = "_s + QString::number(version));
}

Failure Connection::failure() const
{
    if (!m_db)
        return m_openFailure;
    return {causeOf(sqlite3_extended_errcode(m_db)), QString::fromUtf8(sqlite3_errmsg(m_db))};
}

qint64 Connection::changes() const
{
    return m_db ? sqlite3_changes64(m_db) : 0;
}

Statement::Statement(const Connection &connection, QStringView sql)
{
    if (!connection.isOpen())
        return;
    // The length is in bytes, 12 for six UTF-16 units, so the view needs no terminator. Only the
    // first statement of the text is prepared.
    if (sqlite3_prepare16_v2(connection.m_db, sql.utf16(), int(sql.size() * sizeof(QChar)), &m_stmt,
                             nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

bool Statement::bind(const QString &text)
{
    // Parameters count from 1, and a failed bind uses up its index too.
    const int index = m_next++;
    if (text.isNull())
        return sqlite3_bind_null(m_stmt, index) == SQLITE_OK;
    // An empty QString may have no buffer at all; u"" is an empty text.
    const void *data = text.isEmpty() ? static_cast<const void *>(u"") : text.utf16();
    // SQLITE_TRANSIENT has the engine copy the text at once, so the caller's string may go before
    // the step.
    return sqlite3_bind_text16(m_stmt, index, data, int(text.size() * sizeof(QChar)),
                               SQLITE_TRANSIENT) == SQLITE_OK;
}

bool Statement::bindText(const QString &text)
{
    return bind(text.isNull() ? QString(u""_s) : text);
}

bool Statement::bindInteger(qint64 value)
{
    return sqlite3_bind_int64(m_stmt, m_next++, value) == SQLITE_OK;
}

bool Statement::run()
{
    if (!isValid())
        return false;
    Step last;
    // Rows are discarded, but stepping on to the end is what completes the statement.
    while ((last = step()) == Step::Row) {
    }
    reset();
    return last == Step::Done;
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    // Resetting alone keeps the old values, which would stand in for any parameter the next run
    // leaves unbound.
    sqlite3_clear_bindings(m_stmt);
    m_next = 1;
}

Statement::Step Statement::step()
{
    switch (sqlite3_step(m_stmt)) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    default:
        return Step::Error;
    }
}

bool Statement::isNull(int column) const
{
    return type(column) == Type::Null;
}

QString Statement::text(int column) const
{
    const void *data = sqlite3_column_text16(m_stmt, column);
    // The length is asked after the conversion, as the engine requires.
    const int bytes = sqlite3_column_bytes16(m_stmt, column);
    // SQL NULL gives a null string and empty text an empty one, the same distinction bind() makes.
    return data ? fromUtf16(data, bytes) : QString();
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

// Ask before text() or integer() on the same column: once a value is converted, the engine's
// answer is undefined.
Statement::Type Statement::type(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return Type::Integer;
    case SQLITE_FLOAT:
        return Type::Float;
    case SQLITE_BLOB:
        return Type::Blob;
    case SQLITE_NULL:
        return Type::Null;
    default:
        return Type::Text;
    }
}

// With names a and b, the pattern "%1 = ?" gives "a = ?, b = ?". Names go in as they are,
// unquoted.
QString eachName(const QList<QStringView> &names, QStringView pattern)
{
    QStringList parts;
    parts.reserve(names.size());
    for (const QStringView name : names)
        parts << pattern.toString().arg(name);
    return parts.join(u", ");
}

// 3 gives "?, ?, ?" and 0 an empty string.
QString placeholders(qsizetype n)
{
    return QStringList(n, QString(u"?"_s)).join(u", ");
}

} // namespace brelu::sqlite
