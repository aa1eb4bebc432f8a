#include "ui/season/journalmodel.h"

#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace brelu;

namespace {
Turn turn(qint32 number, const QString &player)
{
    Turn t;
    t.number = number;
    t.when = 1'766'700'000'000;
    t.proposal = u"LE CHAT"_s;
    t.found = 2;
    t.left = 4;
    t.player = player;
    return t;
}
} // namespace

// The journal's table model, driven without a window: Qt's model tester
// checks each signal against the rows, and the journal's changes reach the
// view as rows added, rows removed and cells changed.
class JournalModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTheJournal()
    {
        JournalState journal;
        journal.load({{turn(1, u"Zoé"_s)}, {}, u"LE CHAT"_s});
        QList<std::pair<qsizetype, QString>> renamed;
        JournalModel model(journal, [&](qsizetype row, const QString &name) {
            renamed.append({row, name});
            journal.nameTurn(row, name);
        });
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.columnCount(), 6);

        journal.addTurn(turn(2, u"Léo"_s));
        journal.addTurn(turn(3, u"Ana"_s));
        model.refresh();
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.at(0).at(1).toInt(), 1);
        QCOMPARE(inserted.at(0).at(2).toInt(), 2);
        QCOMPARE(model.data(model.index(2, JournalModel::PlayerColumn)), u"Ana"_s);
        QCOMPARE(model.data(model.index(2, JournalModel::TurnColumn)), 3);

        // Only the Joueur cell is edited, and the edit goes to the command.
        QVERIFY(model.flags(model.index(0, JournalModel::PlayerColumn)) & Qt::ItemIsEditable);
        QVERIFY(!(model.flags(model.index(0, JournalModel::ProposalColumn)) & Qt::ItemIsEditable));
        QVERIFY(!model.setData(model.index(0, JournalModel::ProposalColumn), u"X"_s));
        QVERIFY(model.setData(model.index(1, JournalModel::PlayerColumn), u"Léon"_s));
        QCOMPARE(renamed, (QList<std::pair<qsizetype, QString>>{{1, u"Léon"_s}}));
        changed.clear();
        model.refresh();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(model.data(model.index(1, JournalModel::PlayerColumn)), u"Léon"_s);

        journal.removeLastTurn();
        model.refresh();
        QCOMPARE(removed.size(), 1);
        QCOMPARE(model.rowCount(), 2);

        // A new puzzle: every row goes; nothing changed, nothing is said.
        journal.replaceTurns({}, u"LE CHIEN"_s);
        model.refresh();
        QCOMPARE(model.rowCount(), 0);
        changed.clear();
        model.refresh();
        QCOMPARE(changed.size(), 0);
    }

    void timeCarriesItsDay_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("shown");
        const QDateTime now = QDateTime::currentDateTime();
        const QDateTime yesterday = now.addDays(-1);
        QTest::newRow("today") << now << now.toString(u"HH:mm:ss"_s);
        QTest::newRow("yesterday") << yesterday << yesterday.toString(u"dd/MM/yyyy HH:mm:ss"_s);
        QTest::newRow("a year ago, at this time")
            << now.addYears(-1) << now.addYears(-1).toString(u"dd/MM/yyyy HH:mm:ss"_s);
    }

    // A forum puzzle runs over days: a time that is not today's carries its
    // day, and the tip always does; the proposal's tip is the whole proposal,
    // and says which word had another length.
    void timeCarriesItsDay()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, shown);
        Turn t = turn(1, u"Zoé"_s);
        t.when = when.toMSecsSinceEpoch();
        t.mismatchWord = 2;
        QCOMPARE(JournalModel::turnValue(t, JournalModel::TimeColumn), shown);
        QCOMPARE(JournalModel::turnTip(t, JournalModel::TimeColumn),
                 when.toString(u"dd/MM/yyyy HH:mm:ss"_s));
        QCOMPARE(JournalModel::turnTip(t, JournalModel::ProposalColumn),
                 u"LE CHAT\nLe mot n° 2 n'avait pas la bonne longueur."_s);
    }
};

QTEST_GUILESS_MAIN(JournalModelTest)
#include "journalmodel_test.moc"
