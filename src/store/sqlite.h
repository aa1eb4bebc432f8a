#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

struct sqlite3;
struct sqlite3_stmt;

// A thin owner of SQLite's C API: one connection, its prepared statements,
// and the engine's errors turned into values. Texts cross as UTF-16, values
// only ever through bound parameters.
namespace brelu::sqlite {

// What the engine said when a call failed: the kind of failure, told apart
// by the engine's result code, and its own words.
struct Failure
{
    enum class Cause {
        NotADatabase, // the file is no SQLite file
        ReadOnly,     // the file or its folder cannot be written
        Moved,        // the file was renamed or removed while open
        Damaged,      // the file is corrupt
        Full,         // the disk is full
        Busy,         // another connection holds a lock
        Other,
    };
    Cause cause = Cause::Other;
    QString text;
};

// Whether a file holds a table, or a table's column.
enum class Lookup {
    Found,
    Missing, // none such, or a schema the engine could not read
    Failed,  // the file could not be read: failure() says why
};

class Connection
{
public:
    enum class OpenMode {
        Existing,       // read and write a file that exists; a missing one is refused
        CreateIfMissing // read and write, making the file when it is missing
    };

    Connection() = default;
    ~Connection() { close(); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    // Opens path; false and failure() when the engine refuses. A connection
    // left half-open is closed again.
    bool open(const QString &path, OpenMode mode);
    // Closes the connection; harmless when not open.
    void close();
    bool isOpen() const { return m_db != nullptr; }

    // Reads the file as data only: its triggers and views never run, nothing
    // its schema declares is trusted (PRAGMA trusted_schema = OFF, without a
    // statement to prepare), and no statement may damage the file on purpose
    // (the engine's defensive mode).
    void readAsDataOnly();
    // How long a statement waits for another program's lock before it fails Busy.
    void setBusyTimeout(int milliseconds);
    // The longest text, blob or record the connection reads or writes, in bytes.
    void setLengthLimit(int bytes);

    // Runs statements that bind nothing ("BEGIN IMMEDIATE"); false and failure() on error.
    bool exec(QStringView sql);
    // Runs one statement to its end with values bound in order as texts (an
    // empty text for a null QString too); false and failure() on error.
    bool run(QStringView sql, const QStringList &values = {});
    // The version the file's tables declare (PRAGMA user_version): 0 for a
    // file that never declared one, nullopt when the file cannot be read.
    std::optional<int> userVersion() const;
    // Declares the version of the file's tables, inside the caller's transaction.
    bool setUserVersion(int version);
    // The table, or its column when column is not null, as the engine's own
    // list of tables has it: no statement is prepared, and a view is no table.
    Lookup lookUp(QStringView table, QStringView column = {}) const;
    // The engine's last error on this connection, or the open's.
    Failure failure() const;
    // Rows the last INSERT, UPDATE or DELETE changed.
    qint64 changes() const;

private:
    friend class Statement;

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
    // Binds a text, and an empty text for a null QString: what the page holds
    // is stored as a text, never NULL.
    bool bindText(const QString &text);
    bool bindInteger(qint64 value);
    Step step();
    // Steps to the end and makes the statement ready to run again; false
    // when it failed (the connection's failure() says why).
    bool run();
    // Ready to run again: the statement restarted and its values unbound.
    void reset();

    // The storage class of a value.
    enum class Type { Integer, Float, Text, Blob, Null };

    bool isNull(int column) const;
    // Any stored value as text: numbers as SQLite writes them («12», «1.5»).
    QString text(int column) const;
    qint64 integer(int column) const;
    Type type(int column) const;

private:
    sqlite3_stmt *m_stmt = nullptr;
    int m_next = 1; // the parameter the next bind fills
};

// Each name put in pattern's %1, joined by ", ": ({base, result},
// u"\"%1\" = ?") gives «"base" = ?, "result" = ?». The names are the
// program's own, never a text from outside: they are the only text spliced into SQL.
QString eachName(const QList<QStringView> &names, QStringView pattern);

// n placeholders for a row of values: 3 gives «?, ?, ?».
QString placeholders(qsizetype n);

} // namespace brelu::sqlite
