#pragma once

#include "model/pagestate.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>

// A connection of its own on a page file, beside the store's: builds schemas,
// reads back what was stored, and holds locks as another program would.
class SqlFile
{
public:
    explicit SqlFile(const QString &path) : m_name(QStringLiteral("fixture_%1").arg(++counter()))
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(path);
        if (!m_db.open())
            qFatal("fixture cannot open %s", qPrintable(path));
    }
    ~SqlFile()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    SqlFile(const SqlFile &) = delete;
    SqlFile &operator=(const SqlFile &) = delete;

    // Runs sql with values bound in order; false (and a test failure message) on error.
    bool exec(const QString &sql, const QVariantList &values = {})
    {
        QSqlQuery query(m_db);
        if (!query.prepare(sql)) {
            qWarning("fixture: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
            return false;
        }
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (!query.exec()) {
            qWarning("fixture: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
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

    // Every record of both tables, with each value's storage type:
    // «text:A B|null|text:|integer:12». Missing tables read as «no table».
    QStringList rows()
    {
        QStringList out;
        for (const QString &table : {QStringLiteral("données"), QStringLiteral("compteurs")}) {
            QSqlQuery query(m_db);
            if (!query.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table))) {
                out << table + QStringLiteral(": no table");
                continue;
            }
            while (query.next()) {
                QStringList values;
                for (int i = 0; i < query.record().count(); ++i)
                    values << describe(query.value(i), query.isNull(i));
                out << table + QStringLiteral(": ") + values.join(u'|');
            }
        }
        return out;
    }

    QSqlDatabase &db() { return m_db; }

private:
    static QString describe(const QVariant &value, bool null)
    {
        if (null)
            return QStringLiteral("null");
        const bool number =
            value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int;
        return (number ? QStringLiteral("integer:") : QStringLiteral("text:")) + value.toString();
    }
    static int &counter()
    {
        static int n = 0;
        return n;
    }

    QString m_name;
    QSqlDatabase m_db;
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

// One record in each table; NULL where the values say so: withRecords("'A', NULL,
// '', 'B'", "'2'").
inline QStringList withRecords(const QString &texts, const QString &count)
{
    return schema() << QStringLiteral("INSERT INTO \"données\" VALUES (%1)").arg(texts)
                    << QStringLiteral("INSERT INTO compteurs VALUES (%1)").arg(count);
}

// A page file at path holding one saved page; false when it cannot be built.
inline bool buildSavedFile(const QString &path)
{
    return buildFile(
        path, withRecords(QStringLiteral("'A B', '* B', 'A C', 'A '"), QStringLiteral("'2'")));
}

// The fields a save stores: ref, soluce, propal, lettres, lettres_restantes.
inline QStringList fields(const brelu::PageState &page)
{
    return {page.ref, page.soluce, page.propal(), page.lettres, page.lettres_restantes};
}

// A file of its own in folder for the row of a table of cases that runs.
inline QString rowFile(const QTemporaryDir &folder)
{
    return folder.filePath(QString::fromUtf8(QTest::currentTestFunction()) + u'-' +
                           QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(".mdb"));
}

// Any warning fails the running test: Qt's SQL layer warns of what the store
// does wrong ("connection still in use", "not positioned on a valid record"...).
inline void failOnAnyWarning()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}
