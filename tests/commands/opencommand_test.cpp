/*
 * Checks what OpenPageCommand does with a page file at start-up: open it, offer to set it aside,
 * or refuse it. Each row builds a folder with a seed and its copy, puts the copy in the state
 * wanted, runs the command with a fake window whose answer is chosen beforehand, then compares the
 * store, the messages and the files on disk. A second test covers the notice that a page was
 * copied elsewhere.
 */
#include "commands/opencommand.h"
#include "fakeui.h"
#include "filebytes.h"
#include "pagefile.h"
#include "store/pagestore.h"
#include "storefixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using brelu::PageLocation;
using brelu::PageState;
using brelu::PageStore;
using Answer = brelu::UserInterface::Answer;
using Buttons = brelu::UserInterface::Buttons;

class OpenCommandTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startUpPage_data();
    void startUpPage();
    void movedPageIsNamed_data();
    void movedPageIsNamed();
};

// The offer is expected just for a damaged page that has a seed to copy afresh. Without a seed, or
// when the file is held or newer, the answer column is Yes all the same, so a question asked by
// mistake would show as a file set aside.
void OpenCommandTest::startUpPage_data()
{
    QTest::addColumn<QString>("page");   // what the page file is: "page", "damaged", "held"
    QTest::addColumn<bool>("usersCopy"); // copied from a seed, or beside the program
    QTest::addColumn<bool>("installed"); // the seed is the installed page
    QTest::addColumn<Answer>("answer");  // to the set-aside offer
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("setAside");

    QTest::newRow("a good page opens")
        << u"page"_s << true << true << Answer::No << false << true << false;
    QTest::newRow("damaged copy, Oui: set aside and copied afresh")
        << u"damaged"_s << true << true << Answer::Yes << true << true << true;
    QTest::newRow("damaged copy, Non: ends with nothing changed")
        << u"damaged"_s << true << true << Answer::No << true << false << false;
    QTest::newRow("damaged copy of a read-only program's page, Oui")
        << u"damaged"_s << true << false << Answer::Yes << true << true << true;
    QTest::newRow("damaged page beside the program: refused as it is")
        << u"damaged"_s << false << false << Answer::Yes << false << false << false;
    QTest::newRow("copy held by another window: no offer")
        << u"held"_s << true << true << Answer::Yes << false << false << false;
    QTest::newRow("copy of a newer Brelu: no offer, left as it is")
        << u"newer"_s << true << true << Answer::Yes << false << false << false;
}

void OpenCommandTest::startUpPage()
{
    QFETCH(QString, page);
    QFETCH(bool, usersCopy);
    QFETCH(bool, installed);
    QFETCH(Answer, answer);
    QFETCH(bool, asked);
    QFETCH(bool, opened);
    QFETCH(bool, setAside);

    const SeedFolder folder(u"MODÈLE"_s);
    QCOMPARE(folder.error, QString());
    const QString &seed = folder.seed, &path = folder.path;
    QVERIFY(QFile::copy(seed, path));
    // The file begins as an SQLite database does but ends far short of the 100-byte header.
    if (page == u"damaged")
        QVERIFY(writeFile(path, "SQLite format 3"));
    if (page == u"newer")
        QVERIFY(SqlFile(path).exec(u"PRAGMA user_version = 99"_s));
    // This second store must stay open until the test ends, since its hold on the file is what the
    // "held" row is about.
    PageStore holder;
    if (page == u"held")
        QCOMPARE(holder.OpenStore(path), QString());
    // Read after the damage is done, so that the comparison below is with the file the command
    // met, not with the seed.
    const QByteArray before = contents(path);

    FakeUi ui;
    ui.nextAnswer = answer;
    PageStore store;
    // An empty seed stands for a page that is not a copy.
    const PageLocation where{path, usersCopy ? seed : QString(), {}, installed};
    const auto refusal = brelu::OpenPageCommand(store, where, ui);

    // For example, "Non" to the offer gives opened false, asked true and no refusal, while the
    // held copy gives opened false, asked false and a refusal that names the path.
    QCOMPARE(store.isOpen(), opened);
    // A refusal is shown when the page neither opened nor was declined.
    QCOMPARE(refusal.has_value(), !opened && !(asked && answer == Answer::No));
    if (refusal)
        QVERIFY2(refusal->text.contains(QDir::toNativeSeparators(path)), qPrintable(refusal->text));
    QCOMPARE(ui.messages.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(ui.messages.first().buttons, Buttons::YesNo);
        QVERIFY(ui.messages.first().text.contains(path));
        QVERIFY(ui.messages.first().text.contains(path + u".bad"_s));
        // What the page is a copy of, and nothing else.
        const QString origin = installed ? u"copie de la page installée."_s
                                         : u"copie de la page du dossier du programme."_s;
        QVERIFY2(ui.messages.first().text.contains(origin), qPrintable(ui.messages.first().text));
    }
    // Nothing is deleted: the old page is kept whole, in place or set aside.
    QCOMPARE(contents(setAside ? path + u".bad"_s : path), before);
    QCOMPARE(QFile::exists(path + u".bad"_s), setAside);
    // The reference read back is the seed's, so the store now holds a fresh copy and not the
    // damaged page.
    if (setAside) {
        PageState loaded;
        store.LoadPage(loaded);
        QCOMPARE(loaded.ref, u"MODÈLE"_s);
    }
}

// The notice needs both conditions, a seed that is not the installed page and a copy made at this
// start; the other two rows each lack one.
void OpenCommandTest::movedPageIsNamed_data()
{
    QTest::addColumn<bool>("installed"); // the seed is the installed page
    QTest::addColumn<bool>("seededNow"); // this start made the page
    QTest::addColumn<bool>("told");

    QTest::newRow("a program's page copied now") << false << true << true;
    QTest::newRow("a program's page copied before") << false << false << false;
    QTest::newRow("the installed page copied now") << true << true << false;
}

// Once, at the start that copies a page beside the program that the user
// cannot write, the master learns where the page lives now.
void OpenCommandTest::movedPageIsNamed()
{
    QFETCH(bool, installed);
    QFETCH(bool, seededNow);
    QFETCH(bool, told);

    const SeedFolder folder(u"MODÈLE"_s);
    // The copy is made here by hand; the command learns that it is new from seededNow alone.
    QVERIFY(QFile::copy(folder.seed, folder.path));
    FakeUi ui;
    PageStore store;
    const PageLocation where{folder.path, folder.seed, {}, installed, seededNow};
    // The notice is no refusal: the command returns nothing and the page is open, with the message
    // already shown through ui.
    QCOMPARE(brelu::OpenPageCommand(store, where, ui), std::nullopt);
    QVERIFY(store.isOpen());
    QCOMPARE(ui.messages.size(), told ? 1 : 0);
    if (told) {
        const QString folderName = QDir::toNativeSeparators(QFileInfo(folder.seed).absolutePath());
        QCOMPARE(ui.messages.first().text,
                 u"Le dossier du programme \"%1\" n'est pas accessible en écriture : sa page a "
                 u"été recopiée dans \"%2\", où elle sera désormais enregistrée."_s.arg(
                     folderName, QDir::toNativeSeparators(folder.path)));
        QCOMPARE(ui.messages.first().icon, brelu::UserInterface::Icon::Warning);
    }
}

// A QCoreApplication is enough, as the window is a fake. The moc file is included because a class
// with Q_OBJECT declared in a .cpp needs its generated code in the same unit.
QTEST_GUILESS_MAIN(OpenCommandTest)
#include "opencommand_test.moc"
