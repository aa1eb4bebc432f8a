#pragma once

#include <QString>
#include <QStringView>

struct sqlite3;
struct sqlite3_stmt;

// A thin owner of SQLite's C API: one connection, its prepared statements,
// and the engine's errors turned into values. Texts cross as UTF-16, values
// only ever through bound parameters.
namespace brelu::sqlite {

// What the engine said when a call failed: its extended result code
// (SQLITE_READONLY_DBMOVED, SQLITE_BUSY, ...) and its own words.
struct Failure
{
    int code = 0;
    QString text;
};

class Connection
{
public:
    Connection() = default;
    ~Connection() { close(); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens path with SQLITE_OPEN_* flags; false and failure() when the
    // engine refuses. A connection left half-open is closed again.
    bool open(const QString &path, int flags);
    // Closes the connection; harmless when not open.
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3 *handle() const { return m_db; }

    // Runs statements that bind nothing ("BEGIN IMMEDIATE"); false and failure() on error.
    bool exec(QStringView sql);
    // The engine's last error on this connection, or the open's.
    Failure failure() const;
    // Rows the last INSERT, UPDATE or DELETE changed.
    qint64 changes() const;

private:
    sqlite3 *m_db = nullptr;
    Failure m_openFailure;
};

// One prepared statement of a connection; bind, then step until Done.
class Statement
{
public:
    enum class Step { Row, Done, Error };

    // Prepares sql; isValid() false and the connection's failure() on error.
    Statement(const Connection &connection, QStringView sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }
    // Binds the next parameter: a null QString binds NULL, an empty one an
    // empty text. False when the engine refuses it (too long, say).
    bool bind(const QString &text);
    Step step();

    bool isNull(int column) const;
    // Any stored value as text: numbers as SQLite writes them («12», «1.5»).
    QString text(int column) const;
    qint64 integer(int column) const;
    // The storage class: SQLITE_TEXT, SQLITE_INTEGER, SQLITE_NULL, ...
    int type(int column) const;

private:
    sqlite3_stmt *m_stmt = nullptr;
    int m_next = 1; // the parameter the next bind fills
};

} // namespace brelu::sqlite
