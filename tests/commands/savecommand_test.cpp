#include "commands/pagecommands.h"
#include "commands/shellcommands.h"
#include "crashpage.h"
#include "fakeui.h"
#include "pagefields.h"
#include "store/pagestore.h"
#include "storefixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using brelu::PageState;
using brelu::PageStore;
using Icon = brelu::UserInterface::Icon;

namespace {

// Beside a store open on a page file: the file's name, another program's
// connection that changes the file, and one more that holds transactions open.
struct Beside
{
    QString path;
    SqlFile &other;
    SqlFile &held;
};
// A step taken beside the open store; false when it fails.
using Step = std::function<bool(Beside &)>;

Step onOther(const QString &sql)
{
    return [sql](Beside &b) { return b.other.exec(sql); };
}

// Run in order on the held connection, which keeps the transaction they open
// and its locks.
Step onHeld(const QStringList &statements)
{
    return [statements](Beside &b) { return b.held.execAll(statements); };
}

// The page file renamed under the open store and back, with another file
// put at its name meanwhile when replaced: the engine writes no file that
// has left its name.
Step moved(bool away, bool replaced = false)
{
    return [away, replaced](Beside &b) {
        const QString elsewhere = b.path + QStringLiteral(".moved");
        if (!away)
            return (!replaced || QFile::remove(b.path)) && QFile::rename(elsewhere, b.path);
        return QFile::rename(b.path, elsewhere) && (!replaced || QFile::copy(elsewhere, b.path));
    };
}

} // namespace

// "Enregistrer" on a real page file: the page saved and marked, or the
// store's refusal shown and the page and the file left as they were.
class SaveCommandTest : public PageFileTest
{
    Q_OBJECT

private Q_SLOTS:
    void saveCommand();
    void emptyReferenceIsRefused();
    void refusedSave_data();
    void refusedSave();
};

void SaveCommandTest::saveCommand()
{
    const QString path = file(u"command.mdb"_s);
    QVERIFY(buildSavedFile(path));
    PageStore store;
    QCOMPARE(store.OpenStore(path), QString());
    FakeUi ui;
    PageState page = crashPage(5);
    QVERIFY(brelu::WouldLoseWork(page));
    ui.showRefusal(brelu::SaveCommand(page, store));
    QCOMPARE(ui.messages.size(), 0);
    QVERIFY(!brelu::WouldLoseWork(page));
    PageState loaded;
    store.LoadPage(loaded);
    QCOMPARE(storedFieldsOf(loaded), storedFieldsOf(crashPage(5)));
}

void SaveCommandTest::emptyReferenceIsRefused()
{
    const QString path = file(u"noref.mdb"_s);
    QVERIFY(buildSavedFile(path));
    SqlFile other(path);
    const QStringList before = other.rows();
    PageStore store;
    QCOMPARE(store.OpenStore(path), QString());
    FakeUi ui;
    PageState page = crashPage(3);
    page.ref.clear();
    ui.showRefusal(brelu::SaveCommand(page, store));
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages.at(0).text, u"Il n'y a pas de texte de référence !"_s);
    QCOMPARE(ui.messages.at(0).icon, Icon::Error);
    QCOMPARE(ui.messages.at(0).buttons, FakeUi::Buttons::Ok);
    QVERIFY(brelu::WouldLoseWork(page));
    QCOMPARE(other.rows(), before);
}

void SaveCommandTest::refusedSave_data()
{
    QTest::addColumn<Step>("raise"); // what stands in the save's way
    QTest::addColumn<Step>("lift");  // takes it away again
    QTest::addColumn<QString>("engineText");

    const QString busy =
        u"la base de données est verrouillée par un autre programme (database is locked)."_s;
    const QString gone = u"le fichier a été supprimé, déplacé ou remplacé depuis l'ouverture "
                         u"de la page (attempt to write a readonly database)."_s;
    QTest::newRow("page file moved away") << moved(true) << moved(false) << gone;
    QTest::newRow("page file replaced") << moved(true, true) << moved(false, true) << gone;
    QTest::newRow("another program's exclusive lock")
        << onHeld({u"BEGIN EXCLUSIVE"_s}) << onHeld({u"ROLLBACK"_s}) << busy;
    // The updates go through; the commit cannot, and neither is kept.
    QTest::newRow("a reader at commit time")
        << onHeld({u"BEGIN"_s, u"SELECT count(*) FROM compteurs"_s}) << onHeld({u"ROLLBACK"_s})
        << busy;
    // The texts' update succeeds before the count's finds nothing to rewrite.
    QTest::newRow("no record in compteurs")
        << onOther(u"DELETE FROM compteurs"_s) << onOther(u"INSERT INTO compteurs VALUES ('2')"_s)
        << u"compteurs"_s;
    QTest::newRow("no record in données")
        << onOther(u"DELETE FROM \"données\""_s)
        << onOther(u"INSERT INTO \"données\" VALUES ('A B', '* B', 'A C', 'A ')"_s) << u"données"_s;
    QTest::newRow("nb_lettres renamed")
        << onOther(u"ALTER TABLE compteurs RENAME nb_lettres TO nombre"_s)
        << onOther(u"ALTER TABLE compteurs RENAME nombre TO nb_lettres"_s) << u"nb_lettres"_s;
}

void SaveCommandTest::refusedSave()
{
    QFETCH(Step, raise);
    QFETCH(Step, lift);
    QFETCH(QString, engineText);
    const QString path = rowFile(m_dir);
    QVERIFY(buildSavedFile(path));
    PageStore store;
    QCOMPARE(store.OpenStore(path), QString());

    SqlFile other(path);
    SqlFile held(path);
    Beside beside{path, other, held};
    QVERIFY(raise(beside));
    const QStringList before = other.rows();

    FakeUi ui;
    PageState page = crashPage(8);
    const PageState unchanged = page;
    ui.showRefusal(brelu::SaveCommand(page, store));

    QCOMPARE(ui.messages.size(), 1);
    const FakeUi::Shown &shown = ui.messages.at(0);
    QCOMPARE(shown.icon, Icon::Error);
    QVERIFY2(shown.text.contains(engineText), qPrintable(shown.text));
    QVERIFY2(shown.text.contains(path), qPrintable(shown.text));
    QCOMPARE(storedFieldsOf(page), storedFieldsOf(unchanged));
    QVERIFY(brelu::WouldLoseWork(page));
    QCOMPARE(other.rows(), before);

    // The store is still usable once the obstacle is gone.
    QVERIFY(lift(beside));
    ui.showRefusal(brelu::SaveCommand(page, store));
    QCOMPARE(ui.messages.size(), 1);
    QVERIFY(!brelu::WouldLoseWork(page));
}

QTEST_GUILESS_MAIN(SaveCommandTest)
#include "savecommand_test.moc"
