#pragma once

#include "model/pagestate.h"
#include "store/baremetable.h"
#include "store/sqlite.h"

#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// A connection of its own on a page file, beside the store's: builds schemas,
// reads back what was stored, and holds locks as another program would.
class SqlFile
{
public:
    explicit SqlFile(const QString &path)
    {
        if (!m_db.open(path, brelu::sqlite::Connection::OpenMode::CreateIfMissing))
            qFatal("fixture cannot open %s: %s", qPrintable(path), qPrintable(m_db.failure().text));
    }

    // Runs sql with values bound in order; false (and a warning naming the
    // engine's error) on failure. A transaction it opens stays open, with its
    // locks, until a later statement ends it.
    bool exec(const QString &sql, const QStringList &values = {})
    {
        brelu::sqlite::Statement query(m_db, sql);
        bool ok = query.isValid();
        for (const QString &value : values)
            ok = ok && query.bind(value);
        brelu::sqlite::Statement::Step step = brelu::sqlite::Statement::Step::Error;
        while (ok && (step = query.step()) == brelu::sqlite::Statement::Step::Row) {
        }
        if (step != brelu::sqlite::Statement::Step::Done) {
            qWarning("fixture: %s: %s", qPrintable(sql), qPrintable(m_db.failure().text));
            return false;
        }
        return true;
    }

    bool execAll(const QStringList &statements)
    {
        for (const QString &sql : statements) {
            if (!exec(sql))
                return false;
        }
        return true;
    }

    // The first value that sql reads, as text; "no row" when it reads none.
    QString value(const QString &sql)
    {
        brelu::sqlite::Statement query(m_db, sql);
        return query.isValid() && query.step() == brelu::sqlite::Statement::Step::Row
                   ? query.text(0)
                   : QStringLiteral("no row");
    }

    // Every record of both tables, with each value's storage type:
    // «text:A B|null|text:|integer:12». Missing tables read as «no table».
    QStringList rows()
    {
        QStringList out;
        for (const QString &table : {QStringLiteral("données"), QStringLiteral("compteurs")}) {
            brelu::sqlite::Statement query(
                m_db, QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
            if (!query.isValid()) {
                out << table + QStringLiteral(": no table");
                continue;
            }
            const int columns =
                value(QStringLiteral("SELECT count(*) FROM pragma_table_info('%1')").arg(table))
                    .toInt();
            while (query.step() == brelu::sqlite::Statement::Step::Row) {
                QStringList values;
                for (int i = 0; i < columns; ++i)
                    values << describe(query, i);
                out << table + QStringLiteral(": ") + values.join(u'|');
            }
        }
        return out;
    }

private:
    static QString describe(const brelu::sqlite::Statement &query, int column)
    {
        switch (query.type(column)) {
        case brelu::sqlite::Statement::Type::Null:
            return QStringLiteral("null");
        case brelu::sqlite::Statement::Type::Integer:
            return QStringLiteral("integer:") + query.text(column);
        default:
            return QStringLiteral("text:") + query.text(column);
        }
    }

    brelu::sqlite::Connection m_db;
};

// The page file's two tables, as brelu-mkdb makes them.
inline QStringList schema()
{
    return {QStringLiteral("CREATE TABLE \"données\" (base TEXT, result TEXT, propal TEXT, "
                           "lettres TEXT)"),
            QStringLiteral("CREATE TABLE compteurs (nb_lettres TEXT)")};
}

// A file at path built from statements; false when one of them fails.
inline bool buildFile(const QString &path, const QStringList &statements)
{
    SqlFile file(path);
    return file.execAll(statements);
}

// What the version steps since schema() add: the barème's table with a new
// page's, and today's version, which a page file of today declares.
inline QStringList todaysTables()
{
    QStringList statements;
    for (const QStringView statement : brelu::BaremeTableStep)
        statements << statement.toString();
    return statements << QStringLiteral("PRAGMA user_version = 2");
}

// A page file of today, one record in each table; NULL where the values say
// so: withRecords("'A', NULL, '', 'B'", "'2'").
inline QStringList withRecords(const QString &texts, const QString &count)
{
    return schema() << QStringLiteral("INSERT INTO \"données\" VALUES (%1)").arg(texts)
                    << QStringLiteral("INSERT INTO compteurs VALUES (%1)").arg(count)
                    << todaysTables();
}

// A page file at path holding one saved page; false when it cannot be built.
inline bool buildSavedFile(const QString &path)
{
    return buildFile(
        path, withRecords(QStringLiteral("'A B', '* B', 'A C', 'A '"), QStringLiteral("'2'")));
}

// A file of its own in folder for the row of a table of cases that runs.
inline QString rowFile(const QTemporaryDir &folder)
{
    return folder.filePath(QString::fromUtf8(QTest::currentTestFunction()) + u'-' +
                           QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(".mdb"));
}

// Any warning fails the running test, the fixture's own among them.
inline void failOnAnyWarning()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

// The ground every test on page files shares: a folder of its own for its
// files, and any warning fails the running test.
class PageFileTest : public QObject
{
    Q_OBJECT

protected:
    QTemporaryDir m_dir;
    QString file(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void init() { failOnAnyWarning(); }
};
