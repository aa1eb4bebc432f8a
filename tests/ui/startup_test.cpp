// The window's start on a user's copy of a page: the offer to set aside one
// that does not open, and the first start on a program's page that the user
// cannot write, as the master sees and answers them.

#include "boxanswerer.h"
#include "filebytes.h"
#include "pagefields.h"
#include "pagefile.h"
#include "store/pagestore.h"
#include "store/recoverycopy.h"
#include "ui/mainwindow.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using brelu::PageLocation;
using brelu::PageState;
using brelu::PageStore;

class StartUpTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void damagedUsersCopy_data();
    void damagedUsersCopy();
    void movedPageKeepsItsCopy();
};

void StartUpTest::damagedUsersCopy_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("Oui: a fresh copy opens") << QMessageBox::Yes;
    QTest::newRow("Non: the run ends, nothing changed") << QMessageBox::No;
}

void StartUpTest::damagedUsersCopy()
{
    QFETCH(QMessageBox::StandardButton, answer);

    const SeedFolder folder(u"PAGE INSTALLÉE"_s);
    QCOMPARE(folder.error, QString());
    const QString &seed = folder.seed, &path = folder.path;
    QVERIFY(writeFile(path, "not a page"));

    BoxAnswerer answerer(answer);
    int ends = 0;
    brelu::Form1 form([&ends] { ++ends; });
    const bool started = form.StartUp(PageLocation{path, seed, {}});

    QCOMPARE(started, answer == QMessageBox::Yes);
    QCOMPARE(answerer.count, 1);
    QCOMPARE(answerer.icon, QMessageBox::Question);
    QCOMPARE(answerer.buttons.size(), 2);
    QVERIFY2(answerer.text.contains(path) && answerer.text.contains(path + u".bad"_s),
             qPrintable(answerer.text));
    QCOMPARE(ends, 0);
    if (started) {
        QCOMPARE(form.page().ref, u"PAGE INSTALLÉE"_s);
        QCOMPARE(contents(path + u".bad"_s), "not a page");
    } else {
        QVERIFY(!form.store().isOpen());
        QCOMPARE(contents(path), "not a page");
        QVERIFY(!QFile::exists(path + u".bad"_s));
    }
}

// The unsaved page that a recovery copy kept beside the program's page, in a
// folder the user can no longer write, is offered at the start that first
// copies that page, and from then on kept beside the copy.
void StartUpTest::movedPageKeepsItsCopy()
{
    const SeedFolder folder(u"LE CHAT"_s);
    QCOMPARE(folder.error, QString());
    const QString &programPage = folder.seed, &path = folder.path;
    QVERIFY(QFile::copy(programPage, path));
    const brelu::PageFields unsaved =
        pageFields({u"LE CHAT"_s, u"** ****"_s, u"LE RAT"_s, u"Z "_s, u"5"_s, u"0"_s});
    QCOMPARE(brelu::RecoveryCopy(programPage).write({QDateTime::currentDateTimeUtc(), unsaved}),
             QString());

    BoxAnswerer answerer(QMessageBox::Yes);
    brelu::Form1 form([] {});
    PageLocation where{path, programPage, {}};
    where.seededNow = true;
    QVERIFY(form.StartUp(where));

    // Where the page lives now, then the copy offered.
    QCOMPARE(answerer.count, 2);
    QCOMPARE(answerer.icon, QMessageBox::Question);
    QCOMPARE(brelu::PageFields(form.page()), unsaved);
    QCOMPARE(brelu::RecoveryCopy(path).read().content.fields, unsaved);
}

QTEST_MAIN(StartUpTest)
#include "startup_test.moc"
