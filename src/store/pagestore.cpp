#include "pagestore.h"

#include "model/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QUrl>
#include <QVariant>

#include <atomic>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {

constexpr auto Driver = "QSQLITE"_L1;

// The tables and columns the page lives in. Names are fixed here and never
// come from outside, so they are the only text spliced into SQL.
constexpr QStringView TextsTable = u"données";
constexpr QStringView CountersTable = u"compteurs";
constexpr QStringView CountColumn = u"nb_lettres";
constexpr QStringView TextColumns[] = {u"base", u"result", u"propal", u"lettres"};

QString display(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString openError(const QString &path, QStringView why)
{
    return texts::CannotOpen.arg(display(path), why);
}

// A lock beside the page file, held by the store that has the file open. Its
// age alone never makes it stale, however long a run lasts.
std::unique_ptr<QLockFile> lockBeside(const QFileInfo &file)
{
    auto lock = std::make_unique<QLockFile>(file.canonicalFilePath() + u".lock"_s);
    lock->setStaleLockTime(0);
    return lock;
}

// A lock left by a process that died is taken over at once: QLockFile checks
// the process the lock names. One that names none (empty or torn after a
// power cut) would hold the page for ever, so it is removed, unless a live
// process still holds it open, which the removal itself refuses.
bool takeLock(QLockFile &lock)
{
    if (lock.tryLock(0))
        return true;
    if (lock.error() != QLockFile::LockFailedError)
        return false;
    qint64 pid = 0;
    QString host, application;
    if (lock.getLockInfo(&pid, &host, &application) || !lock.removeStaleLockFile())
        return false;
    return lock.tryLock(0);
}

// The engine's own words when it has some ("database is locked"), else Qt's.
QString engineText(const QSqlError &error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

// An SQLite URI for path that opens it read-write and never creates it.
// Every byte outside the unreserved set is percent-encoded, so '?', '#', '%'
// and spaces in a folder name stay part of the path.
QString readWriteUri(const QString &path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QByteArray encoded = QUrl::toPercentEncoding(absolute, "/");
    return u"file:"_s + QString::fromLatin1(encoded) + u"?mode=rw"_s;
}

// The first record of a table: the one the page is read from and saved into.
QString firstRecord(QStringView table)
{
    return u"(SELECT min(rowid) FROM \"%1\")"_s.arg(table);
}

// Empty texts are stored as empty texts: a null QString would bind NULL.
QString nonNull(const QString &text)
{
    return text.isNull() ? u""_s : text;
}

// One value of the first record of a table, as the load tells them apart.
struct StoredValue
{
    bool readable = false; // false: no record, no such column, any error of the engine
    bool null = false;
    QVariant value;
};

StoredValue readFirst(const QSqlDatabase &db, QStringView table, QStringView column)
{
    if (!db.isOpen())
        return {};
    QSqlQuery query(db);
    // The column is left unquoted: SQLite reads a double-quoted name it cannot
    // find as a string literal, and would load the column's name as its value.
    const QString sql =
        u"SELECT %1 FROM \"%2\" WHERE rowid = %3"_s.arg(column, table, firstRecord(table));
    if (!query.exec(sql) || !query.next())
        return {};
    return {true, query.isNull(0), query.value(0)};
}

// A text field: a null keeps it, an unreadable value gives "Vide".
void loadText(const StoredValue &stored, QString &field)
{
    if (!stored.readable)
        field = u"Vide"_s;
    else if (!stored.null)
        field = stored.value.toString();
}

// Runs sql with its bound values; "" on success, else the engine's text.
QString run(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    if (!query.prepare(sql))
        return engineText(query.lastError());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        return engineText(query.lastError());
    return {};
}

// Missing tables or columns, told in words; "" when the schema is whole.
QString checkSchema(const QSqlDatabase &db)
{
    struct Table
    {
        QStringView name;
        QList<QStringView> columns;
    };
    const Table tables[] = {
        {TextsTable, {std::begin(TextColumns), std::end(TextColumns)}},
        {CountersTable, {CountColumn}},
    };
    for (const Table &table : tables) {
        QSqlQuery query(db);
        const QString error =
            run(query, u"SELECT name FROM pragma_table_info(?)"_s, {table.name.toString()});
        if (!error.isEmpty())
            return error;
        QStringList present;
        while (query.next())
            present.append(query.value(0).toString());
        if (present.isEmpty())
            return texts::TableMissing.arg(table.name);
        for (QStringView column : table.columns) {
            if (!present.contains(column, Qt::CaseInsensitive))
                return texts::ColumnMissing.arg(column, table.name);
        }
    }
    return {};
}

QString newConnectionName()
{
    static std::atomic<quint64> counter{0};
    return u"brelu_store_%1"_s.arg(counter.fetch_add(1) + 1);
}

// An empty page: both tables, one record each. Counts are kept as TEXT so a
// saved «012» or «12» comes back exactly as it was written.
QString buildSchema(QSqlDatabase &db)
{
    QSqlQuery query(db);
    QString error = run(query, u"BEGIN IMMEDIATE"_s, {});
    if (!error.isEmpty())
        return error;
    const QString statements[] = {
        u"CREATE TABLE \"%1\" (\"base\" TEXT, \"result\" TEXT, \"propal\" TEXT, \"lettres\" TEXT)"_s
            .arg(TextsTable),
        u"CREATE TABLE \"%1\" (\"%2\" TEXT)"_s.arg(CountersTable, CountColumn),
    };
    for (const QString &sql : statements) {
        error = run(query, sql, {});
        if (!error.isEmpty())
            break;
    }
    if (error.isEmpty())
        error = run(query,
                    u"INSERT INTO \"%1\" (\"base\", \"result\", \"propal\", \"lettres\") "
                    "VALUES (?, ?, ?, ?)"_s.arg(TextsTable),
                    {u""_s, u""_s, u""_s, u""_s});
    if (error.isEmpty())
        error =
            run(query, u"INSERT INTO \"%1\" (\"%2\") VALUES (?)"_s.arg(CountersTable, CountColumn),
                {u"0"_s});
    if (error.isEmpty())
        error = run(query, u"COMMIT"_s, {});
    if (!error.isEmpty())
        query.exec(u"ROLLBACK"_s);
    return error;
}

} // namespace

PageStore::PageStore() : m_connection(newConnectionName()) {}

PageStore::~PageStore()
{
    CloseStore();
}

QString PageStore::createDatabase(const QString &path)
{
    const QFileInfo info(path);
    const auto createError = [&path](QStringView why) {
        return texts::CannotCreate.arg(display(path), why);
    };
    if (info.exists() || info.isSymLink())
        return createError(texts::FileExists);

    // Built under a temporary name and renamed at the end: an interrupted
    // build leaves no half-made file, and the rename never replaces a file.
    QTemporaryFile temporary(info.absolutePath() + u"/.brelu.mdb.XXXXXX"_s);
    if (!temporary.open())
        return createError(temporary.errorString());
    temporary.close();
    // QTemporaryFile makes it private to its owner; the page is an ordinary file.
    temporary.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                             QFile::ReadOther);

    QString error;
    const QString connection = newConnectionName();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(Driver, connection);
        db.setDatabaseName(temporary.fileName());
        if (!db.open())
            error = engineText(db.lastError());
        else
            error = buildSchema(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    if (!error.isEmpty())
        return createError(error);

    if (!QFile::rename(temporary.fileName(), info.absoluteFilePath())) {
        const QFileInfo now(path);
        return createError(now.exists() || now.isSymLink() ? texts::FileExists
                                                           : texts::FileNotWritten);
    }
    temporary.setAutoRemove(false);
    return {};
}

QString PageStore::OpenStore(const QString &path)
{
    CloseStore();
    m_path = path;

    // QSQLITE would make a missing file silently; the URI's mode=rw refuses,
    // but the master is better told in plain words.
    const QFileInfo info(path);
    if (!info.exists())
        return openError(path, texts::FileMissing);
    if (!info.isFile())
        return openError(path, texts::NotAFile);

    // Two windows on one page would each overwrite the other's saves unseen.
    std::unique_ptr<QLockFile> lock = lockBeside(info);
    if (!takeLock(*lock)) {
        if (lock->error() == QLockFile::LockFailedError)
            return texts::AlreadyOpen.arg(display(path));
        // No lock can be made in a folder where SQLite cannot make its journal
        // either, so no window could save there: the page opens unguarded.
        lock.reset();
    }
    m_lock = std::move(lock);

    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(Driver, m_connection);
        db.setConnectOptions(u"QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"_s);
        db.setDatabaseName(readWriteUri(path));
        if (!db.open())
            error = engineText(db.lastError());
        else
            error = checkSchema(db); // also the first read: "file is not a database"
    }
    if (!error.isEmpty()) {
        CloseStore();
        return openError(path, error);
    }
    return {};
}

void PageStore::LoadPage(PageState &page) const
{
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // Each field is read on its own so one that fails never stops the next.
    loadText(readFirst(db, TextsTable, u"lettres"), page.lettres);
    loadText(readFirst(db, TextsTable, u"base"), page.ref);
    QString propal = page.propal();
    loadText(readFirst(db, TextsTable, u"propal"), propal);
    page.setPropal(propal);
    loadText(readFirst(db, TextsTable, u"result"), page.soluce);

    const StoredValue count = readFirst(db, CountersTable, CountColumn);
    if (!count.readable) {
        page.lettres_restantes = u"0"_s;
    } else if (!count.null) {
        const QString text = count.value.toString();
        page.lettres_restantes = IsNonZeroNumber(text) ? text : u"0"_s;
    }
    page.markLoaded();
}

QString PageStore::savePage(const PageState &page)
{
    if (!isOpen())
        return texts::StoreNotOpen.toString();
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);

    // IMMEDIATE takes the write lock now, so a file another program holds is
    // refused before anything is changed.
    QString error = run(query, u"BEGIN IMMEDIATE"_s, {});
    if (!error.isEmpty())
        return error;

    // Both records are rewritten in place; a table without its record is a
    // failure, never a reason to insert one.
    const auto update = [&](const QString &sql, const QVariantList &values, QStringView table) {
        QString failure = run(query, sql, values);
        if (failure.isEmpty() && query.numRowsAffected() != 1)
            failure = texts::TableEmpty.arg(table);
        return failure;
    };
    error = update(
        u"UPDATE \"%1\" SET \"base\" = ?, \"result\" = ?, \"propal\" = ?, "
        "\"lettres\" = ? WHERE rowid = %2"_s.arg(TextsTable, firstRecord(TextsTable)),
        {nonNull(page.ref), nonNull(page.soluce), nonNull(page.propal()), nonNull(page.lettres)},
        TextsTable);
    if (error.isEmpty())
        error = update(u"UPDATE \"%1\" SET \"%2\" = ? WHERE rowid = %3"_s.arg(
                           CountersTable, CountColumn, firstRecord(CountersTable)),
                       {nonNull(page.lettres_restantes)}, CountersTable);
    if (error.isEmpty())
        error = run(query, u"COMMIT"_s, {});
    if (!error.isEmpty()) {
        // Neither record is kept when one fails, nor when the commit does.
        QSqlQuery rollback(db);
        rollback.exec(u"ROLLBACK"_s);
    }
    return error;
}

void PageStore::CloseStore()
{
    if (QSqlDatabase::contains(m_connection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
    m_lock.reset(); // after the close: the file is let go once nothing is left open on it
}

bool PageStore::isOpen() const
{
    return QSqlDatabase::contains(m_connection) &&
           QSqlDatabase::database(m_connection, false).isOpen();
}

QString PageStore::path() const
{
    return m_path;
}

} // namespace brelu
