/*
 * Checks Tally, which sums letters and turns by player, and WinningTurn, which finds the turn that
 * emptied the pool. Both work on a plain list of turns in playing order, and that order matters:
 * it settles full ties in the first and gives the index returned by the second. The data rows
 * build their turns with turn(), which sets just the fields these rows are about.
 */
#include "engine/tally.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace brelu;

namespace {
// A turn of player that found letters and left that many to place.
Turn turn(const QString &player, qint64 found, qint64 left)
{
    // The other fields keep their defaults, so no row here may depend on them.
    Turn t;
    t.player = player;
    t.found = found;
    t.left = left;
    return t;
}
} // namespace

class TallyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tally_data()
    {
        QTest::addColumn<QList<Turn>>("turns");
        QTest::addColumn<QList<PlayerTally>>("tally");
        QTest::newRow("no turn") << QList<Turn>{} << QList<PlayerTally>{};
        // Zoé's two turns are not adjacent and still add up: 2 + 3 = 5 letters in 2 turns. An
        // expected entry reads name, letters, turns.
        QTest::newRow("letters add up, turns count")
            << QList<Turn>{turn(u"Zoé"_s, 2, 8), turn(u"Léo"_s, 1, 7), turn(u"Zoé"_s, 3, 4)}
            << QList<PlayerTally>{{u"Zoé"_s, 5, 2}, {u"Léo"_s, 1, 1}};
        QTest::newRow("most letters first") << QList<Turn>{turn(u"A"_s, 1, 9), turn(u"B"_s, 4, 5)}
                                            << QList<PlayerTally>{{u"B"_s, 4, 1}, {u"A"_s, 1, 1}};
        // A turn that finds nothing still counts: A has 2 + 0 letters in 2 turns and so falls
        // behind B, with 2 letters in 1.
        QTest::newRow("same letters: fewer turns first")
            << QList<Turn>{turn(u"A"_s, 2, 8), turn(u"A"_s, 0, 8), turn(u"B"_s, 2, 6)}
            << QList<PlayerTally>{{u"B"_s, 2, 1}, {u"A"_s, 2, 2}};
        // B played first and stays ahead of A, so the tie is not settled by name here.
        QTest::newRow("a full tie: who played first")
            << QList<Turn>{turn(u"B"_s, 1, 9), turn(u"A"_s, 1, 8)}
            << QList<PlayerTally>{{u"B"_s, 1, 1}, {u"A"_s, 1, 1}};
        // The unnamed turn found the most letters, 5, but gets no entry of its own.
        QTest::newRow("an unnamed turn counts for no one")
            << QList<Turn>{turn({}, 5, 5), turn(u"A"_s, 1, 4)}
            << QList<PlayerTally>{{u"A"_s, 1, 1}};
        // Names are told apart exactly, as typed.
        QTest::newRow("case and accents tell names apart")
            << QList<Turn>{turn(u"zoe"_s, 1, 9), turn(u"Zoé"_s, 1, 8)}
            << QList<PlayerTally>{{u"zoe"_s, 1, 1}, {u"Zoé"_s, 1, 1}};
    }
    void tally()
    {
        QFETCH(QList<Turn>, turns);
        QFETCH(QList<PlayerTally>, tally);
        // The lists are compared entry by entry, so the order of the players is checked along with
        // their figures.
        QCOMPARE(Tally(turns), tally);
    }

    void winningTurn_data()
    {
        QTest::addColumn<QList<Turn>>("turns");
        QTest::addColumn<qsizetype>("winner"); // -1: none
        // The cast is needed: a plain -1 is an int, and QTest refuses a value whose type is not
        // that of the column.
        QTest::newRow("no turn") << QList<Turn>{} << qsizetype(-1);
        QTest::newRow("letters left") << QList<Turn>{turn(u"A"_s, 1, 3)} << qsizetype(-1);
        // The expected value is the index in the list, counted from 0, so the second turn gives 1.
        QTest::newRow("the turn that left none")
            << QList<Turn>{turn(u"A"_s, 1, 3), turn(u"B"_s, 3, 0)} << qsizetype(1);
        // Générer run again after the win changes no winner.
        QTest::newRow("turns after the win")
            << QList<Turn>{turn(u"A"_s, 3, 0), turn(u"B"_s, 0, 0)} << qsizetype(0);
    }
    void winningTurn()
    {
        QFETCH(QList<Turn>, turns);
        QFETCH(qsizetype, winner);
        // WinningTurn returns an optional; value_or(-1) maps an empty one to the -1 of the table,
        // which can't be an index.
        QCOMPARE(WinningTurn(turns).value_or(-1), winner);
    }
};

QTEST_GUILESS_MAIN(TallyTest)
#include "tally_test.moc"
