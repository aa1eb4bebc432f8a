#include "sqlite.h"

#include <QFile>

#include <sqlite3.h>

namespace brelu::sqlite {

namespace {

QString fromUtf16(const void *data, int bytes)
{
    return QString(static_cast<const QChar *>(data), bytes / int(sizeof(QChar)));
}

} // namespace

bool Connection::open(const QString &path, int flags)
{
    close();
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                   flags | SQLITE_OPEN_EXRESCODE, nullptr);
    if (rc != SQLITE_OK) {
        // The engine hands back a connection even when it refuses the file,
        // to carry the error; nothing else can use it.
        m_openFailure = {rc, db ? QString::fromUtf8(sqlite3_errmsg(db))
                                : QString::fromUtf8(sqlite3_errstr(rc))};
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

bool Connection::exec(QStringView sql)
{
    Statement statement(*this, sql);
    if (!statement.isValid())
        return false;
    Statement::Step step;
    while ((step = statement.step()) == Statement::Step::Row) {
    }
    return step == Statement::Step::Done;
}

Failure Connection::failure() const
{
    if (!m_db)
        return m_openFailure;
    return {sqlite3_extended_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db))};
}

qint64 Connection::changes() const
{
    return m_db ? sqlite3_changes64(m_db) : 0;
}

Statement::Statement(const Connection &connection, QStringView sql)
{
    if (!connection.isOpen())
        return;
    if (sqlite3_prepare16_v2(connection.handle(), sql.utf16(), int(sql.size() * sizeof(QChar)),
                             &m_stmt, nullptr) != SQLITE_OK) {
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
    const int index = m_next++;
    if (text.isNull())
        return sqlite3_bind_null(m_stmt, index) == SQLITE_OK;
    // An empty QString may have no buffer at all; u"" is an empty text.
    const void *data = text.isEmpty() ? static_cast<const void *>(u"") : text.utf16();
    return sqlite3_bind_text16(m_stmt, index, data, int(text.size() * sizeof(QChar)),
                               SQLITE_TRANSIENT) == SQLITE_OK;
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
    return type(column) == SQLITE_NULL;
}

QString Statement::text(int column) const
{
    const void *data = sqlite3_column_text16(m_stmt, column);
    // The length is asked after the conversion, as the engine requires.
    const int bytes = sqlite3_column_bytes16(m_stmt, column);
    return data ? fromUtf16(data, bytes) : QString();
}

qint64 Statement::integer(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

int Statement::type(int column) const
{
    return sqlite3_column_type(m_stmt, column);
}

} // namespace brelu::sqlite
