#pragma once

#include "store/pagestore.h"

#include <QFile>
#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The base of the tests that play the game through the window: a new empty
// page file for each test function, m_page, in a folder that also holds the
// window's settings.
class GameFileTest : public QObject
{
    Q_OBJECT

protected:
    QTemporaryDir m_dir;
    QString m_page;

    // Starts ui_journal_player (beside the test) with arguments, as the
    // program runs: offscreen, the settings in the test's folder, no session.
    void startPlayer(QProcess &player, const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.remove(QStringLiteral("SESSION_MANAGER"));
        player.setProcessEnvironment(env);
        player.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        player.start(QCoreApplication::applicationDirPath() + QStringLiteral("/ui_journal_player"),
                     arguments);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The journal window's place goes to a settings file of the test's own.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    }

    void init()
    {
        m_page = m_dir.filePath(QString::fromUtf8(QTest::currentTestFunction()) +
                                QStringLiteral(".mdb"));
        QFile::remove(m_page);
        QCOMPARE(brelu::PageStore::createDatabase(m_page), QString());
    }
};
