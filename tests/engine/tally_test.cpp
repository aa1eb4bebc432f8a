#include "engine/tally.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace brelu;

namespace {
// A turn of player that found letters and left that many to place.
Turn turn(const QString &player, qint64 found, qint64 left)
{
    Turn t;
    t.player = player;
    t.found = found;
    t.left = left;
    return t;
}

// Two letters a letter, ten for the winner, one taken for an empty turn.
constexpr Bareme Forum{2, 10, -1};
} // namespace

class TallyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tally_data()
    {
        QTest::addColumn<QList<Turn>>("turns");
        QTest::addColumn<Bareme>("bareme");
        QTest::addColumn<QList<PlayerTally>>("tally");
        QTest::newRow("no turn") << QList<Turn>{} << Bareme() << QList<PlayerTally>{};
        QTest::newRow("letters add up, turns count")
            << QList<Turn>{turn(u"Zoé"_s, 2, 8), turn(u"Léo"_s, 1, 7), turn(u"Zoé"_s, 3, 4)}
            << Bareme() << QList<PlayerTally>{{u"Zoé"_s, 5, 2, 5}, {u"Léo"_s, 1, 1, 1}};
        QTest::newRow("most letters first")
            << QList<Turn>{turn(u"A"_s, 1, 9), turn(u"B"_s, 4, 5)} << Bareme()
            << QList<PlayerTally>{{u"B"_s, 4, 1, 4}, {u"A"_s, 1, 1, 1}};
        QTest::newRow("same letters: fewer turns first")
            << QList<Turn>{turn(u"A"_s, 2, 8), turn(u"A"_s, 0, 8), turn(u"B"_s, 2, 6)} << Bareme()
            << QList<PlayerTally>{{u"B"_s, 2, 1, 2}, {u"A"_s, 2, 2, 2}};
        QTest::newRow("a full tie: who played first")
            << QList<Turn>{turn(u"B"_s, 1, 9), turn(u"A"_s, 1, 8)} << Bareme()
            << QList<PlayerTally>{{u"B"_s, 1, 1, 1}, {u"A"_s, 1, 1, 1}};
        QTest::newRow("an unnamed turn counts for no one")
            << QList<Turn>{turn({}, 5, 5), turn(u"A"_s, 1, 4)} << Forum
            << QList<PlayerTally>{{u"A"_s, 1, 1, 2}};
        // Names are told apart exactly, as typed.
        QTest::newRow("case and accents tell names apart")
            << QList<Turn>{turn(u"zoe"_s, 1, 9), turn(u"Zoé"_s, 1, 8)} << Bareme()
            << QList<PlayerTally>{{u"zoe"_s, 1, 1, 1}, {u"Zoé"_s, 1, 1, 1}};

        // Points: letters × 2, 10 for the winning turn, -1 for each empty turn.
        QTest::newRow("points over letters")
            << QList<Turn>{turn(u"A"_s, 4, 6), turn(u"B"_s, 0, 6), turn(u"B"_s, 3, 3),
                           turn(u"A"_s, 0, 3)}
            << Forum << QList<PlayerTally>{{u"A"_s, 4, 2, 7}, {u"B"_s, 3, 2, 5}};
        // The bonus carries a player with fewer letters past one with more.
        QTest::newRow("the winner's bonus")
            << QList<Turn>{turn(u"A"_s, 5, 3), turn(u"B"_s, 3, 0)} << Forum
            << QList<PlayerTally>{{u"B"_s, 3, 1, 16}, {u"A"_s, 5, 1, 10}};
        QTest::newRow("a bonus only for the turn that won")
            << QList<Turn>{turn(u"A"_s, 2, 0), turn(u"B"_s, 0, 0)} << Forum
            << QList<PlayerTally>{{u"A"_s, 2, 1, 14}, {u"B"_s, 0, 1, -1}};
        QTest::newRow("an unnamed winning turn gives no bonus")
            << QList<Turn>{turn(u"A"_s, 1, 1), turn({}, 1, 0)} << Forum
            << QList<PlayerTally>{{u"A"_s, 1, 1, 2}};
        QTest::newRow("costs below zero")
            << QList<Turn>{turn(u"A"_s, 0, 9), turn(u"A"_s, 0, 9), turn(u"B"_s, 0, 9)} << Forum
            << QList<PlayerTally>{{u"B"_s, 0, 1, -1}, {u"A"_s, 0, 2, -2}};
        QTest::newRow("the whole range")
            << QList<Turn>{turn(u"A"_s, 0, 9), turn(u"A"_s, 9, 0)} << Bareme{1'000, 100'000, -1'000}
            << QList<PlayerTally>{{u"A"_s, 9, 2, 108'000}};
        // Level on points: the letters, then the turns, then who played first.
        QTest::newRow("level points: more letters first")
            << QList<Turn>{turn(u"A"_s, 1, 8), turn(u"B"_s, 0, 8), turn(u"A"_s, 2, 6),
                           turn(u"B"_s, 4, 2)}
            << Bareme{1, 0, -1} << QList<PlayerTally>{{u"B"_s, 4, 2, 3}, {u"A"_s, 3, 2, 3}};
        QTest::newRow("level points and letters: fewer turns first")
            << QList<Turn>{turn(u"A"_s, 0, 9), turn(u"A"_s, 2, 7), turn(u"B"_s, 2, 5)}
            << Bareme{2, 0, 0} << QList<PlayerTally>{{u"B"_s, 2, 1, 4}, {u"A"_s, 2, 2, 4}};
        QTest::newRow("a tie on every figure: who played first")
            << QList<Turn>{turn(u"B"_s, 0, 9), turn(u"A"_s, 0, 9)} << Forum
            << QList<PlayerTally>{{u"B"_s, 0, 1, -1}, {u"A"_s, 0, 1, -1}};
        // A proposal run again after the mismatch dialog is one turn, with
        // the letters of both runs: its first run's empty result costs nothing.
        QTest::newRow("a turn corrected after the mismatch dialog")
            << QList<Turn>{turn(u"A"_s, 3, 6), turn(u"B"_s, 0 + 2, 4)} << Forum
            << QList<PlayerTally>{{u"A"_s, 3, 1, 6}, {u"B"_s, 2, 1, 4}};
    }
    void tally()
    {
        QFETCH(QList<Turn>, turns);
        QFETCH(Bareme, bareme);
        QFETCH(QList<PlayerTally>, tally);
        QCOMPARE(Tally(turns, bareme), tally);
    }

    // With a new page's barème every player's points are their letters,
    // so the order is that of the letters.
    void defaultBaremeCountsLetters()
    {
        QList<Turn> turns;
        for (int i = 0; i < 60; ++i)
            turns.append(turn(u"P%1"_s.arg(i * 7 % 9), i * 5 % 4, 60 - i));
        for (const PlayerTally &row : Tally(turns, Bareme()))
            QCOMPARE(row.points, row.found);
    }

    void turnPoints_data()
    {
        QTest::addColumn<qint64>("found");
        QTest::addColumn<bool>("won");
        QTest::addColumn<qint64>("points");
        QTest::newRow("letters") << qint64(3) << false << qint64(6);
        QTest::newRow("no letter") << qint64(0) << false << qint64(-1);
        QTest::newRow("won") << qint64(3) << true << qint64(16);
        // A Générer after the win, which found nothing, yet called the winner.
        QTest::newRow("won with no letter") << qint64(0) << true << qint64(9);
    }
    void turnPoints()
    {
        QFETCH(qint64, found);
        QFETCH(bool, won);
        QFETCH(qint64, points);
        QCOMPARE(TurnPoints(turn(u"A"_s, found, 0), won, Forum), points);
    }
};

QTEST_GUILESS_MAIN(TallyTest)
#include "tally_test.moc"
