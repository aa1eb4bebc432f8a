// The window's start on a user's copy of the installed page that does not
// open: the offer to set it aside, as the master sees and answers it.

#include "boxanswerer.h"
#include "filebytes.h"
#include "pagefile.h"
#include "store/pagestore.h"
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

QTEST_MAIN(StartUpTest)
#include "startup_test.moc"
