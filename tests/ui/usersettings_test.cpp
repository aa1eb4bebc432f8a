/*
 * Plants settings files in a temporary configuration folder, asks userSettingsFile() for the path
 * and checks which value is read from it. init() points XDG_CONFIG_HOME at a new folder before
 * each data row, so that variable is set before any settings path is worked out and no row sees
 * another's files.
 */
#include "ui/usersettings.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

// The settings live in brelu/ under the user's configuration folder; those
// that a run without an organization name left elsewhere are taken over once.
class UserSettingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // emplace() destroys the previous row's folder, files included, before it makes the new
        // one.
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->path()));
    }

    void takesOverTheEarlierFileOnce_data()
    {
        QTest::addColumn<QVariant>("earlier");
        QTest::addColumn<QVariant>("current");
        QTest::addColumn<QVariant>("read");
        // An invalid QVariant means that file is not written; it is also what QSettings returns
        // for a missing key, so this row compares equal.
        QTest::newRow("neither") << QVariant() << QVariant() << QVariant();
        QTest::newRow("earlier only") << QVariant(u"old"_s) << QVariant() << QVariant(u"old"_s);
        QTest::newRow("both: the current wins")
            << QVariant(u"old"_s) << QVariant(u"new"_s) << QVariant(u"new"_s);
    }
    void takesOverTheEarlierFileOnce()
    {
        QFETCH(QVariant, earlier);
        QFETCH(QVariant, current);
        QFETCH(QVariant, read);
        const QString earlierFile = m_dir->filePath(u"Unknown Organization/brelu.conf"_s);
        const QString expected = m_dir->filePath(u"brelu/brelu.conf"_s);
        // The temporary QSettings writes its file when it is destroyed at the end of the
        // statement, so the value is on disk before the next reader opens it.
        if (earlier.isValid())
            QSettings(earlierFile, QSettings::IniFormat).setValue(u"journal/geometry"_s, earlier);
        if (current.isValid())
            QSettings(expected, QSettings::IniFormat).setValue(u"journal/geometry"_s, current);

        const QString file = brelu::userSettingsFile();
        QCOMPARE(file, expected);
        QCOMPARE(QSettings(file, QSettings::IniFormat).value(u"journal/geometry"_s), read);
        // The earlier file is read, never changed; once taken over, a change
        // to it no longer counts.
        if (earlier.isValid()) {
            QCOMPARE(QSettings(earlierFile, QSettings::IniFormat).value(u"journal/geometry"_s),
                     earlier);
            // In the "earlier only" row, the second call must still lead to "old", not "later".
            QSettings(earlierFile, QSettings::IniFormat)
                .setValue(u"journal/geometry"_s, u"later"_s);
            QCOMPARE(QSettings(brelu::userSettingsFile(), QSettings::IniFormat)
                         .value(u"journal/geometry"_s),
                     read);
        }
    }

private:
    std::optional<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(UserSettingsTest)
#include "usersettings_test.moc"
