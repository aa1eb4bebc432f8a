#include "pagestore.h"

#include "archivetables.h"
#include "baremetable.h"
#include "journaltables.h"
#include "model/bounds.h"
#include "model/texts.h"
#include "stagedfile.h"
#include "turncolumns.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <span>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {

using sqlite::Statement;

// One table of the page file: the stored fields it keeps, in the order of its
// columns. Names come from the page's table of fields and never from
// outside, so they are the only text spliced into SQL; values are always bound.
struct Table
{
    QStringView name;
    QList<const PageFields::Field *> fields;

    // Its columns' names, in order.
    QList<QStringView> columns() const
    {
        QList<QStringView> names;
        for (const PageFields::Field *field : fields)
            names.append(field->column);
        return names;
    }
    // Each column put in pattern's %1, joined by ", " (sqlite::eachName).
    QString eachColumn(QStringView pattern) const { return sqlite::eachName(columns(), pattern); }
};

// The versions of the page file's tables, oldest first, each step the
// statements that bring a file of the version before to its own. Version 0
// is every file that declares none: the page's two tables, and the journal's
// and the archive's when a save made them. Version 1 is the same tables,
// declared. Version 2 adds the barème's table, holding a new page's
// (BaremeTableStep). A stored field added to the page's table of fields is
// one more step, its column added with a new page's value:
//   constexpr QStringView Notes[] = {u"ALTER TABLE \"données\" ADD COLUMN \"notes\" TEXT DEFAULT
//   ''"}; {3, Notes}
struct VersionStep
{
    int version;
    // None when the version's tables are the same as the last.
    std::span<const QStringView> statements;
    // What is wrong with the tables the step made, "" when nothing is; none
    // when it made none.
    QString (*check)(const sqlite::Connection &) = nullptr;
};
// The first version that holds the barème.
constexpr int BaremeVersion = 2;
constexpr std::array VersionSteps{
    VersionStep{1, {}},
    VersionStep{BaremeVersion, BaremeTableStep, CheckBaremeTable},
};
// The version of the tables that this program makes and writes.
constexpr int TablesVersion = VersionSteps.back().version;

// The page file's tables, each named by the first stored field that names it:
// données (base, result, propal, lettres), then compteurs (nb_lettres).
const QList<Table> &tables()
{
    static const QList<Table> list = [] {
        QList<Table> found;
        for (const PageFields::Field &field : PageFieldTable) {
            if (!field.isStored())
                continue;
            auto table = std::find_if(found.begin(), found.end(),
                                      [&](const Table &t) { return t.name == field.table; });
            if (table == found.end())
                table = found.insert(found.end(), Table{field.table, {}});
            table->fields.append(&field);
        }
        return found;
    }();
    return list;
}

QString display(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString openError(const QString &path, QStringView why)
{
    return texts::CannotOpen.arg(display(path), why);
}

// The last failure on db: a French sentence and the engine's own words for
// the common ones («… verrouillée par un autre programme (database is
// locked).»), the engine's words alone for the others.
QString engineText(const sqlite::Connection &db)
{
    const sqlite::Failure failure = db.failure();
    QStringView sentence;
    switch (failure.cause) {
    case sqlite::Failure::Cause::NotADatabase:
        sentence = texts::EngineNotADatabase;
        break;
    case sqlite::Failure::Cause::ReadOnly:
        sentence = texts::EngineReadOnly;
        break;
    case sqlite::Failure::Cause::Moved:
        sentence = texts::EngineMoved;
        break;
    case sqlite::Failure::Cause::Damaged:
        sentence = texts::EngineDamaged;
        break;
    case sqlite::Failure::Cause::Full:
        sentence = texts::EngineFull;
        break;
    case sqlite::Failure::Cause::Busy:
        sentence = texts::EngineBusy;
        break;
    case sqlite::Failure::Cause::Other:
        return failure.text;
    }
    return texts::EngineSaid.arg(sentence, failure.text);
}

// The first record of a table: the one the page is read from and saved into.
QString firstRecord(QStringView table)
{
    return u"(SELECT min(rowid) FROM \"%1\")"_s.arg(table);
}

// One value of the first record of a table, as the load tells them apart.
struct StoredValue
{
    bool readable = false; // false: no record, no such column, any error of the engine
    bool null = false;
    QString value;
};

StoredValue readFirst(const sqlite::Connection &db, QStringView table, QStringView column)
{
    // The column is left unquoted: SQLite reads a double-quoted name it cannot
    // find as a string literal, and would load the column's name as its value.
    Statement query(
        db, u"SELECT %1 FROM \"%2\" WHERE rowid = %3"_s.arg(column, table, firstRecord(table)));
    if (!query.isValid() || query.step() != Statement::Step::Row)
        return {};
    return {true, query.isNull(0), query.text(0)};
}

// The first record's values of a table's columns, in their order. A record
// that cannot be read whole (a column gone, a damaged value) is read a field
// at a time, so one field that fails never stops the next.
QList<StoredValue> readFirstRecord(const sqlite::Connection &db, const Table &table)
{
    // The columns unquoted, as in readFirst.
    Statement query(db, u"SELECT %1 FROM \"%2\" WHERE rowid = %3"_s.arg(
                            table.eachColumn(u"%1"), table.name, firstRecord(table.name)));
    QList<StoredValue> values;
    switch (query.isValid() ? query.step() : Statement::Step::Error) {
    case Statement::Step::Row:
        for (int i = 0; i < table.fields.size(); ++i)
            values.append({true, query.isNull(i), query.text(i)});
        return values;
    case Statement::Step::Done: // no record: no field can be read
        return QList<StoredValue>(table.fields.size());
    case Statement::Step::Error:
        break;
    }
    for (const PageFields::Field *field : table.fields)
        values.append(readFirst(db, table.name, field->column));
    return values;
}

// One field as the load writes it: a null keeps it; an unreadable value
// gives "Vide" (a text) or EmptyCount (a count), as does a count that is no
// number other than zero.
void loadField(const StoredValue &stored, const PageFields::Field &field, PageFields &page)
{
    if (stored.readable && stored.null)
        return;
    switch (field.kind) {
    case PageFields::Kind::Text:
        page.setField(field, stored.readable ? stored.value : u"Vide"_s);
        break;
    case PageFields::Kind::Count:
        page.setField(field, stored.readable && IsNonZeroNumber(stored.value)
                                 ? stored.value
                                 : EmptyCount.toString());
        break;
    }
}

// Runs sql with its values bound as texts; "" on success, else the engine's text.
QString run(sqlite::Connection &db, const QString &sql, const QStringList &values = {})
{
    return db.run(sql, values) ? QString() : engineText(db);
}

// Missing tables or columns, told in words; "" when the schema is whole.
QString checkSchema(sqlite::Connection &db)
{
    // Every table first, then their columns: a missing table is told before
    // a missing column of another.
    for (const bool withColumns : {false, true}) {
        for (const Table &table : tables()) {
            const std::optional<QString> missing =
                MissingFault(db, table.name, withColumns ? table.columns() : QList<QStringView>());
            if (!missing)
                return engineText(db);
            if (!missing->isEmpty())
                return *missing;
        }
    }
    return {};
}

// A stored field longer than the window takes, told in words; "" when every
// field of the first records fits. Each UTF-8 byte makes at most one UTF-16
// code unit, so only a field of more bytes than the bound is read whole.
QString checkLengths(const sqlite::Connection &db, const Table &table)
{
    Statement bytes(db, u"SELECT %1 FROM \"%2\" WHERE rowid = %3"_s.arg(
                            table.eachColumn(u"length(CAST(%1 AS BLOB))"), table.name,
                            firstRecord(table.name)));
    switch (bytes.isValid() ? bytes.step() : Statement::Step::Error) {
    case Statement::Step::Row:
        break;
    case Statement::Step::Done: // no record: the load tells it
        return {};
    case Statement::Step::Error: // a field past the engine's own bound among them
        return engineText(db);
    }
    for (int i = 0; i < table.fields.size(); ++i) {
        if (bytes.integer(i) <= FieldBound)
            continue;
        const QStringView column = table.fields.at(i)->column;
        const qsizetype length = readFirst(db, table.name, column).value.size();
        if (length > FieldBound) {
            return texts::FieldTooLong.arg(column, table.name, texts::Number(length),
                                           texts::Number(FieldBound));
        }
    }
    return {};
}

// The values of table's columns in page, in their order (bound as texts, never NULL).
QStringList valuesOf(const Table &table, const PageFields &page)
{
    QStringList values;
    for (const PageFields::Field *field : table.fields)
        values << page.field(*field);
    return values;
}

// Whether a file of tables of version from needs statements to be of today's.
bool needsSteps(int from)
{
    return std::any_of(VersionSteps.begin(), VersionSteps.end(), [from](const VersionStep &step) {
        return step.version > from && !step.statements.empty();
    });
}

// Runs the statements of every step past version from, in their order,
// inside the caller's transaction; false when the engine refuses one.
bool runSteps(sqlite::Connection &db, int from)
{
    for (const VersionStep &step : VersionSteps) {
        if (step.version <= from)
            continue;
        for (const QStringView statement : step.statements) {
            if (!db.exec(statement))
                return false;
        }
    }
    return true;
}

// Runs body in one transaction, committed when it returns "": all its
// changes are stored or none. IMMEDIATE takes the write lock at once, so a
// file another program holds is refused before anything is changed. "" on
// success, else body's text or the engine's.
QString inTransaction(sqlite::Connection &db, const std::function<QString()> &body)
{
    QString error = run(db, u"BEGIN IMMEDIATE"_s);
    if (!error.isEmpty())
        return error;
    error = body();
    if (error.isEmpty())
        error = run(db, u"COMMIT"_s);
    if (!error.isEmpty())
        db.exec(u"ROLLBACK"); // nothing is kept when a change fails, nor when the commit does
    return error;
}

// An empty page: every table, one record each holding a new page's fields,
// then what the steps add, of today's version. Counts are kept as TEXT so a
// saved «012» or «12» comes back exactly as it was written.
QString buildSchema(sqlite::Connection &db)
{
    return inTransaction(db, [&] {
        for (const Table &table : tables()) {
            const QStringList values = valuesOf(table, PageFields());
            if (!db.exec(u"CREATE TABLE \"%1\" (%2)"_s.arg(table.name,
                                                           table.eachColumn(u"\"%1\" TEXT"))) ||
                !db.run(u"INSERT INTO \"%1\" (%2) VALUES (%3)"_s.arg(
                            table.name, table.eachColumn(u"\"%1\""),
                            sqlite::placeholders(values.size())),
                        values))
                return engineText(db);
        }
        return runSteps(db, 0) && db.setUserVersion(TablesVersion) ? QString() : engineText(db);
    });
}

// The longest record the connection reads or writes, in bytes: the fields of
// the widest table (données, four texts) at the window's bound, three UTF-8
// bytes a code unit, and room for the record's own header.
int recordLimit()
{
    qsizetype columns = 0;
    for (const Table &table : tables())
        columns = std::max(columns, table.fields.size());
    return int(columns * 3 * FieldBound + 4096);
}

// What is wrong with the tables of an open file of tables of version,
// told in words; "" when nothing is. The lengths are read under the
// engine's own bound, so that the box can give them.
QString checkTables(sqlite::Connection &db, int version = TablesVersion)
{
    // A view, a virtual table or an index where a table goes is code the
    // connection runs none of, or no table a save can write: the master is
    // told what it is.
    QString error;
    for (const Table &table : tables()) {
        if (error.isEmpty())
            error = ObjectFault(db, table.name);
    }
    if (error.isEmpty())
        error = checkSchema(db);
    if (error.isEmpty())
        error = CheckJournalTables(db);
    if (error.isEmpty())
        error = CheckArchiveTables(db);
    for (const VersionStep &step : VersionSteps) {
        if (error.isEmpty() && step.check && step.version <= version)
            error = step.check(db);
    }
    for (const Table &table : tables()) {
        if (error.isEmpty())
            error = checkLengths(db, table);
    }
    return error;
}

// Brings a file of tables of version from to today's, and checks the tables
// as they then are (checkTables): the steps and the version are committed
// only when nothing is wrong, so a page refused is left as it was. "" on
// success, else the check's text; unwritten is true when the steps could not
// be written at all, which leaves the file as it was too.
QString upgrade(sqlite::Connection &db, int from, bool &unwritten)
{
    QString checked;
    const QString error = inTransaction(db, [&] {
        if (!runSteps(db, from) || !db.setUserVersion(TablesVersion))
            return engineText(db);
        checked = checkTables(db);
        return checked;
    });
    unwritten = !error.isEmpty() && error != checked;
    return checked;
}

// The file at path, for reading and writing; never made when missing. A page
// file may come from anyone, so it is read as data only: its triggers and
// views never run and its schema cannot reach past the page.
bool openExisting(sqlite::Connection &db, const QString &path)
{
    if (!db.open(QDir::cleanPath(QFileInfo(path).absoluteFilePath()),
                 sqlite::Connection::OpenMode::Existing))
        return false;
    db.readAsDataOnly();
    // Another program's write is waited for a while before a save is refused.
    db.setBusyTimeout(2000);
    return true;
}

} // namespace

PageStore::PageStore() = default;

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

    // The seed that every user's page starts from, and a page beside the
    // program, which anyone who runs it may read.
    StagedFile temporary(path, StagedFile::Readers::Everyone);
    if (!temporary.create())
        return createError(temporary.file().errorString());
    temporary.file().close(); // SQLite opens it by its name

    QString error;
    {
        sqlite::Connection db;
        error = openExisting(db, temporary.file().fileName()) ? buildSchema(db) : engineText(db);
    }
    if (!error.isEmpty())
        return createError(error);

    if (!temporary.place()) {
        const QFileInfo now(path);
        return createError(now.exists() || now.isSymLink() ? texts::FileExists
                                                           : texts::FileNotWritten);
    }
    return {};
}

QString PageStore::OpenStore(const QString &path)
{
    CloseStore();
    m_path = path;
    m_declareVersion = false;
    m_stepsFrom.reset();
    m_newer = false;

    // The engine refuses a missing file too, but the master is better told in plain words.
    const QFileInfo info(path);
    if (!info.exists())
        return openError(path, texts::FileMissing);
    if (!info.isFile())
        return openError(path, texts::NotAFile);

    // Two windows on one page would each overwrite the other's saves unseen.
    // The lock's name is the file's true one, so every alias of it meets the
    // same lock; the file is locked too, for its other names (a hard link).
    const QString lockPath = info.canonicalFilePath() + u".lock"_s;
    switch (m_lock.take(lockPath, path)) {
    case PageLock::Result::Held:
        break;
    case PageLock::Result::HeldElsewhere:
        return texts::AlreadyOpen.arg(display(path));
    case PageLock::Result::NotAFile:
        return openError(path, texts::LockNotAFile.arg(display(lockPath)));
    case PageLock::Result::Unreadable:
        return openError(path, texts::LockUnreadable.arg(display(lockPath), m_lock.errorText()));
    case PageLock::Result::NoPlace:
        // No lock can be made in a folder where SQLite cannot make its journal
        // either, so no window could save there: the page opens unguarded.
        break;
    }

    QString error;
    // The version is the first read of the file ("file is not a database").
    const std::optional<int> version =
        openExisting(m_db, path) ? m_db.userVersion() : std::optional<int>();
    if (!version) {
        error = engineText(m_db);
    } else if (*version > TablesVersion || *version < 0) {
        // Another program's tables, which this one would spoil: never written.
        m_newer = true;
        error = texts::NewerTables.arg(QString::number(*version), QString::number(TablesVersion));
    } else if (*version < TablesVersion && needsSteps(*version)) {
        bool unwritten = false;
        error = upgrade(m_db, *version, unwritten);
        // A page whose steps cannot be written (a read-only folder or disk, a
        // full one) opens as it is, as it did before them: they wait for a
        // save, which says why it cannot write there.
        if (unwritten) {
            m_stepsFrom = *version;
            error = checkTables(m_db, *version);
        }
    } else {
        // Tables that are today's already but do not say so are declared by
        // the next save, so that opening writes nothing: a page in a folder
        // that cannot be written opens as it did.
        m_declareVersion = *version < TablesVersion;
        error = checkTables(m_db);
    }
    // Then no value grows past what a page holds.
    if (error.isEmpty())
        m_db.setLengthLimit(recordLimit());
    if (!error.isEmpty()) {
        CloseStore();
        return openError(path, error);
    }
    return {};
}

void PageStore::LoadPage(PageState &page) const
{
    for (const Table &table : tables()) {
        const QList<StoredValue> stored = readFirstRecord(m_db, table);
        for (qsizetype i = 0; i < stored.size(); ++i)
            loadField(stored.at(i), *table.fields.at(i), page);
    }
    page.markInFile();
}

QString PageStore::loadJournal(PageState &page) const
{
    JournalReading reading = ReadJournal(m_db);
    const bool differs = reading.differs();
    page.journal.load(std::move(reading.journal), differs);
    if (!differs)
        return {};
    QStringList box;
    if (reading.skipped > 0)
        box << texts::JournalRowsSkipped.arg(QString::number(reading.skipped),
                                             reading.firstSkipped);
    box << reading.headSkipped;
    if (reading.renumbered)
        box << texts::JournalRenumbered.toString();
    return (box << texts::JournalUntilSaved.toString()).join(u'\r');
}

QString PageStore::loadArchive(PageState &page) const
{
    ArchiveReading reading = ReadArchive(m_db);
    const bool differs = reading.differs();
    page.archive.load(std::move(reading.puzzles), differs);
    if (!differs)
        return {};
    QStringList box;
    if (reading.skipped > 0)
        box << texts::ArchiveRowsSkipped.arg(QString::number(reading.skipped));
    if (reading.renumbered)
        box << texts::ArchiveRenumbered.toString();
    return (box << texts::ArchiveUntilSaved.toString()).join(u'\r');
}

QString PageStore::loadBareme(PageState &page) const
{
    // A file whose steps wait holds no barème yet: a new page's is used.
    if (m_stepsFrom && *m_stepsFrom < BaremeVersion) {
        page.loadBareme(Bareme());
        return {};
    }
    const BaremeReading reading = ReadBareme(m_db);
    page.loadBareme(reading.bareme.value_or(Bareme()));
    return reading.bareme ? QString() : texts::BaremeLeftOut.arg(reading.why);
}

QString PageStore::savePage(const PageState &page)
{
    if (!isOpen())
        return texts::StoreNotOpen.toString();
    const QString error = inTransaction(m_db, [&] {
        // Every record is rewritten in place; a table without its record is
        // a failure, never a reason to insert one.
        for (const Table &table : tables()) {
            if (!m_db.run(u"UPDATE \"%1\" SET %2 WHERE rowid = %3"_s.arg(
                              table.name, table.eachColumn(u"\"%1\" = ?"), firstRecord(table.name)),
                          valuesOf(table, page)))
                return engineText(m_db);
            if (m_db.changes() != 1)
                return texts::TableEmpty.arg(table.name);
        }
        // The game's own tables join the same transaction, and so does the
        // version of a file whose tables were today's already but did not say so.
        // The steps a file that could not be written at open waits for come first.
        if (m_stepsFrom && !(runSteps(m_db, *m_stepsFrom) && m_db.setUserVersion(TablesVersion)))
            return engineText(m_db);
        if (!(WriteJournal(m_db, page.journal) && WriteArchive(m_db, page.archive) &&
              WriteBareme(m_db, page.bareme) &&
              (!m_declareVersion || m_db.setUserVersion(TablesVersion))))
            return engineText(m_db);
        return QString();
    });
    if (error.isEmpty()) {
        m_declareVersion = false;
        m_stepsFrom.reset();
    }
    return error;
}

void PageStore::CloseStore()
{
    m_db.close();
    m_lock.release(); // after the close: the file is let go once nothing is left open on it
}

bool PageStore::isOpen() const
{
    return m_db.isOpen();
}

QString PageStore::path() const
{
    return m_path;
}

} // namespace brelu
