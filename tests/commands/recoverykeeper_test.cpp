#include "commands/recoverykeeper.h"
#include "fakeui.h"
#include "filebytes.h"
#include "model/bounds.h"
#include "pagefields.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using brelu::PageFields;
using brelu::PageState;
using brelu::RecoveryContent;
using brelu::RecoveryCopy;
using brelu::RecoveryKeeper;
using Answer = brelu::UserInterface::Answer;

namespace {

// What the file holds: the page as loaded at start-up.
PageState loadedPage()
{
    PageState page;
    page.ref = u"LE CHAT DORT"_s;
    page.soluce = u"** **** ****"_s;
    page.setPropal(u"LE CHIEN DORT"_s);
    page.lettres = u"A C TT "_s;
    page.lettres_restantes = u"10"_s;
    page.markInFile();
    return page;
}

// The same page some turns later, never saved.
PageFields laterFields()
{
    return pageFields(
        {u"LE CHAT DORT"_s, u"LE **A* DORT"_s, u"LE RAT DORT"_s, u"C TT "_s, u"6"_s, u"4"_s});
}

enum class Copy { None, Bad, FilesPage, Later };
// How a run ends after the master said Oui to ending without saving.
enum class End { Quit, Logout, LogoutThenEdit, LogoutCancelled, LogoutThenSignal };

} // namespace

class RecoveryKeeperTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_pagePath;
    RecoveryCopy m_copy;

    RecoveryCopy::Reading reading() const { return m_copy.read(); }
    bool copyExists() const { return QFile::exists(m_copy.path()); }

private Q_SLOTS:
    void initTestCase()
    {
        // The question tells the copy's time as the master's clock reads it.
        qputenv("TZ", "Europe/Paris");
        tzset();
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_pagePath = m_dir->filePath(u"brelu.mdb"_s);
        m_copy = RecoveryCopy(m_pagePath);
    }

    void offerCopy_data()
    {
        QTest::addColumn<Copy>("copy");
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("takenBack");
        QTest::addColumn<bool>("copyLeft");
        QTest::addColumn<bool>("setAside");

        QTest::newRow("no copy") << Copy::None << Answer::Yes << false << false << false << false;
        QTest::newRow("a bad copy") << Copy::Bad << Answer::Yes << false << false << false << true;
        QTest::newRow("the file's own page")
            << Copy::FilesPage << Answer::Yes << false << false << false << false;
        QTest::newRow("an unsaved page, Oui")
            << Copy::Later << Answer::Yes << true << true << true << false;
        QTest::newRow("an unsaved page, Non")
            << Copy::Later << Answer::No << true << false << false << false;
    }

    // At start-up: asked only for another page than the file's; a bad copy
    // goes aside without a word.
    void offerCopy()
    {
        QFETCH(Copy, copy);
        QFETCH(Answer, answer);
        QFETCH(bool, asked);
        QFETCH(bool, takenBack);
        QFETCH(bool, copyLeft);
        QFETCH(bool, setAside);

        const QDateTime written(QDate(2026, 12, 22), QTime(13, 5, 59), Qt::UTC);
        QByteArray bytes;
        if (copy == Copy::Bad)
            bytes = "torn";
        else if (copy == Copy::FilesPage)
            bytes = RecoveryCopy::encode({written, PageFields(loadedPage())});
        else if (copy == Copy::Later)
            bytes = RecoveryCopy::encode({written, laterFields()});
        if (copy != Copy::None)
            QVERIFY(writeFile(m_copy.path(), bytes));

        PageState page = loadedPage();
        FakeUi ui;
        ui.nextAnswer = answer;
        RecoveryKeeper keeper(page);
        keeper.setPagePath(m_pagePath);
        QCOMPARE(keeper.offerCopy(page, ui), takenBack);

        QCOMPARE(ui.messages.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(ui.messages[0].text,
                     u"Une page non enregistrée du 22/12/2026 à 14:05 a été retrouvée.\r"
                     u"Voulez-vous la reprendre ?"_s);
            QCOMPARE(ui.messages[0].icon, FakeUi::Icon::Question);
            QCOMPARE(ui.messages[0].buttons, FakeUi::Buttons::YesNoDefaultYes);
        }
        QCOMPARE(PageFields(page), takenBack ? laterFields() : PageFields(loadedPage()));
        // Taken back, the page is not the file's: quitting asks, saving writes it.
        QCOMPARE(page.isInFile(), !takenBack);
        QCOMPARE(copyExists(), copyLeft);
        QCOMPARE(QFile::exists(m_copy.path() + u".bad"_s), setAside);
        if (setAside)
            QCOMPARE(contents(m_copy.path() + u".bad"_s), bytes);
    }

    // Other users' copies beside the page, in a folder several users write,
    // are told after this user's own question, in one box, and never read,
    // moved or written over: this user's copy keeps a name of its own.
    // Ownership is given by root.
    void othersCopiesTold()
    {
        if (::geteuid() != 0)
            QSKIP("other users' files are made by root");
        if (::getpwuid(61234) || !::getpwuid(65534))
            QSKIP("uid 61234 must be no user, and 65534 nobody");
        const QDateTime written(QDate(2026, 12, 22), QTime(13, 5, 59), Qt::UTC);
        const QByteArray theirs = RecoveryCopy::encode({written, laterFields()});
        const QStringList others{m_pagePath + u".recovery"_s, m_pagePath + u".x.recovery"_s};
        for (const QString &name : others) {
            QVERIFY(writeFile(name, theirs));
            const QByteArray encoded = QFile::encodeName(name);
            const timespec times[2] = {{written.toSecsSinceEpoch(), 0},
                                       {written.toSecsSinceEpoch(), 0}};
            QCOMPARE(::utimensat(AT_FDCWD, encoded.constData(), times, 0), 0);
            QCOMPARE(::chown(encoded.constData(), name == others[0] ? 65534 : 61234, 0), 0);
        }
        const QString mine = m_pagePath + u".root.recovery"_s;
        QVERIFY(writeFile(mine, RecoveryCopy::encode({written, laterFields()})));

        PageState page = loadedPage();
        FakeUi ui;
        RecoveryKeeper keeper(page);
        keeper.setPagePath(m_pagePath);
        QCOMPARE(keeper.copy().path(), mine);
        QVERIFY(keeper.offerCopy(page, ui));
        QCOMPARE(ui.messages.size(), 2);
        QCOMPARE(ui.messages[0].icon, FakeUi::Icon::Question);
        QCOMPARE(ui.messages[1].text,
                 u"Une page non enregistrée de l'utilisateur \"nobody\" attend depuis le "
                 u"22/12/2026 à 14:05 à côté de cette page.\r"
                 u"Une page non enregistrée de l'utilisateur n° 61234 attend depuis le "
                 u"22/12/2026 à 14:05 à côté de cette page.\r"
                 u"Elles ne sont ni lues ni effacées ici : chacune sera proposée à son auteur à "
                 u"sa prochaine ouverture de la page."_s);
        QCOMPARE(ui.messages[1].icon, FakeUi::Icon::Warning);
        QCOMPARE(ui.messages[1].buttons, FakeUi::Buttons::Ok);

        page.setPropal(u"LE RAT"_s);
        keeper.endRun();
        QCOMPARE(RecoveryCopy::decode(contents(mine))->fields, PageFields(page));
        for (const QString &name : others)
            QCOMPARE(contents(name), theirs);
        QVERIFY(!QFile::exists(others[0] + u".bad"_s));
    }

    // Written after a change while the page is not the file's, rewritten
    // after the next, removed once the page is the file's again.
    void followsThePage()
    {
        PageState page = loadedPage();
        RecoveryKeeper keeper(page);
        keeper.setPagePath(m_pagePath);
        keeper.pageChanged(); // nothing to keep
        QTRY_VERIFY(!keeper.busy());
        QVERIFY(!copyExists());

        page.setPropal(u"LE RAT DORT"_s);
        keeper.pageChanged();
        QTRY_COMPARE(reading().content.fields, PageFields(page));
        const QDateTime first = reading().content.written;
        QVERIFY(qAbs(first.secsTo(QDateTime::currentDateTimeUtc())) < 60);

        page.lettres = u"C TT "_s;
        keeper.pageChanged();
        QTRY_COMPARE(reading().content.fields, PageFields(page));

        page.setPropal(u"LE CHIEN DORT"_s);
        page.lettres = u"A C TT "_s;
        keeper.pageChanged();
        QTRY_VERIFY(!copyExists());
    }

    // A barème changed alone is kept by the copy, and taken back with it.
    void keepsTheBareme()
    {
        PageState page = loadedPage();
        {
            RecoveryKeeper keeper(page);
            keeper.setPagePath(m_pagePath);
            page.bareme = {2, 10, -1};
            keeper.pageChanged();
            QTRY_COMPARE(reading().content.bareme, std::optional(page.bareme));
            page.bareme = {};
            keeper.pageChanged();
            QTRY_VERIFY(!copyExists());
            page.bareme = {0, 5, 0};
            keeper.pageChanged();
            QTRY_COMPARE(reading().content.bareme, std::optional(page.bareme));
            keeper.endRun();
        }
        PageState next = loadedPage();
        FakeUi ui;
        ui.nextAnswer = Answer::Yes;
        RecoveryKeeper keeper(next);
        keeper.setPagePath(m_pagePath);
        QVERIFY(keeper.offerCopy(next, ui));
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(next.bareme, (brelu::Bareme{0, 5, 0}));
        QVERIFY(!next.isInFile());
    }

    // The save removes the copy at once, behind a write under way.
    void saveRemovesTheCopy()
    {
        PageState page = loadedPage();
        RecoveryKeeper keeper(page);
        keeper.setPagePath(m_pagePath);
        page.ref = QString(brelu::FieldBound, u'R');
        keeper.syncNow(); // a write starts now
        page.markInFile();
        keeper.syncNow();
        QTRY_VERIFY(!keeper.busy());
        QVERIFY(!copyExists());
    }

    void endRun_data()
    {
        QTest::addColumn<bool>("unsaved");
        QTest::newRow("unsaved page") << true;
        QTest::newRow("the file's page") << false;
    }

    // At the end without a question the copy is right when endRun returns,
    // with no event loop, even behind a long write under way.
    void endRun()
    {
        QFETCH(bool, unsaved);
        PageState page = loadedPage();
        RecoveryKeeper keeper(page);
        keeper.setPagePath(m_pagePath);
        // A long write under way, then the page changes again.
        page.ref = QString(brelu::FieldBound, u'R');
        page.soluce = QString(brelu::FieldBound, u'*');
        keeper.syncNow();
        page.ref = unsaved ? u"LE RAT DORT"_s : loadedPage().ref;
        page.soluce = loadedPage().soluce;
        keeper.endRun();
        if (unsaved)
            QCOMPARE(reading().content.fields, PageFields(page));
        else
            QVERIFY(!copyExists());
        // Nothing follows the end.
        page.lettres.clear();
        keeper.pageChanged();
        keeper.syncNow();
        QVERIFY(!keeper.busy());
    }

    void endWithoutSaving_data()
    {
        QTest::addColumn<End>("end");
        QTest::addColumn<bool>("copyLeft");
        QTest::newRow("Quitter, Oui") << End::Quit << false;
        QTest::newRow("a logout, Oui") << End::Logout << false;
        QTest::newRow("a logout, Oui, cancelled, then an edit") << End::LogoutThenEdit << true;
        QTest::newRow("a logout, Oui, cancelled, then the session ends")
            << End::LogoutCancelled << true;
        // No one knows the logout went on: a signal keeps what it can.
        QTest::newRow("a logout, Oui, then a signal") << End::LogoutThenSignal << true;
    }

    // Oui to ending without saving removes the copy: at once for "Quitter",
    // at the session's end for a logout, unless the master went on after
    // another program cancelled it, or the run ends another way.
    void endWithoutSaving()
    {
        QFETCH(End, end);
        QFETCH(bool, copyLeft);
        PageState page = loadedPage();
        RecoveryKeeper keeper(page);
        keeper.setPagePath(m_pagePath);
        page.setPropal(u"LE RAT DORT"_s);
        keeper.syncNow();
        QTRY_VERIFY(copyExists());
        page.lettres.clear();
        keeper.pageChanged(); // a write is due
        if (end == End::Quit) {
            keeper.discard();
            QVERIFY(!copyExists());
            keeper.pageChanged();
        } else {
            keeper.discardAtSessionEnd();
            if (end == End::LogoutThenEdit) {
                page.lettres = u"Z "_s;
                keeper.pageChanged();
            } else if (end == End::LogoutCancelled) {
                keeper.keepAtSessionEnd();
            }
        }
        if (end == End::LogoutThenSignal)
            keeper.endRun();
        else
            keeper.endSession();
        QCOMPARE(copyExists(), copyLeft);
        if (copyLeft)
            QCOMPARE(reading().content.fields, PageFields(page));
    }

    // A write that fails says so only to its signal; the next change writes.
    void failedWriteTriesAgain()
    {
        PageState page = loadedPage();
        RecoveryKeeper keeper(page);
        keeper.setPagePath(m_pagePath);
        QSignalSpy synced(&keeper, &RecoveryKeeper::synced);
        QVERIFY(QDir().mkdir(m_copy.path()));
        page.setPropal(u"LE RAT DORT"_s);
        keeper.pageChanged();
        QTRY_COMPARE(synced.size(), 1);
        QVERIFY(!synced[0][0].toString().isEmpty());
        QVERIFY(QDir().rmdir(m_copy.path()));
        keeper.pageChanged();
        QTRY_COMPARE(synced.size(), 2);
        QCOMPARE(synced[1][0].toString(), QString());
        QCOMPARE(reading().content.fields, PageFields(page));
    }
};

QTEST_GUILESS_MAIN(RecoveryKeeperTest)
#include "recoverykeeper_test.moc"
