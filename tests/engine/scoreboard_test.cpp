#include "engine/scoreboard.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace brelu;

namespace {

// A puzzle written as its turns, each «player found left», separated by
// commas; «-» is a turn without a player: u"Zoé 3 5, - 0 5, Léo 5 0"_s.
QList<Turn> turns(const QString &written)
{
    QList<Turn> list;
    // An empty string gives no item at all, because SkipEmptyParts drops its one empty part; the
    // "no turn" rows rely on this.
    for (const QString &item : written.split(u',', Qt::SkipEmptyParts)) {
        // An item needs its three parts, since at() asserts in a debug build when one is missing.
        // Spaces and commas separate, so a name can hold neither.
        const QStringList parts = item.trimmed().split(u' ');
        Turn turn;
        // The size is read before the append, so the first turn gets number 1.
        turn.number = qint32(list.size() + 1);
        turn.player = parts.at(0) == u"-" ? QString() : parts.at(0);
        turn.found = parts.at(1).toLongLong();
        turn.left = parts.at(2).toLongLong();
        list.append(turn);
    }
    return list;
}

// The puzzles played before, each written as turns() reads it.
QList<Puzzle> puzzles(const QStringList &written)
{
    QList<Puzzle> list;
    for (const QString &puzzle : written)
        list.append({u"LE CHAT DORT."_s, turns(puzzle)});
    return list;
}

// The scoreboard as one line: «rank player found/turns/won» for each
// player, and «=points» after it unless they are the letters found.
QString written(const QList<PlayerScore> &scores)
{
    QStringList lines;
    for (const PlayerScore &s : scores) {
        lines << u"%1 %2 %3/%4/%5"_s.arg(s.rank).arg(s.player).arg(s.found).arg(s.turns).arg(s.won);
        if (s.points != s.found)
            lines.last() += u" =%1"_s.arg(s.points);
    }
    return lines.join(u" | ");
}

// Two letters a letter, ten for the winner, one taken for an empty turn.
constexpr Bareme Forum{2, 10, -1};

} // namespace

class ScoreboardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void puzzleWinner_data();
    void puzzleWinner();
    void scoreboard_data();
    void scoreboard();
    void points_data();
    void points();
};

void ScoreboardTest::puzzleWinner_data()
{
    QTest::addColumn<QString>("puzzle");
    QTest::addColumn<QString>("winner");
    QTest::newRow("no turn") << u""_s << u""_s;
    QTest::newRow("letters left") << u"Zoé 3 5, Léo 2 3"_s << u""_s;
    QTest::newRow("last turn wins") << u"Zoé 3 5, Léo 5 0"_s << u"Léo"_s;
    // A "Générer" after the end finds nothing more: the first to reach 0 won.
    QTest::newRow("turns after the win") << u"Zoé 8 0, Léo 0 0"_s << u"Zoé"_s;
    // The puzzle is finished, but by a turn without a player, so the winner's name is empty.
    // QCOMPARE takes a null and an empty QString as equal.
    QTest::newRow("winning turn unnamed") << u"Zoé 3 5, - 5 0"_s << u""_s;
}

void ScoreboardTest::puzzleWinner()
{
    QFETCH(QString, puzzle);
    QFETCH(QString, winner);
    QCOMPARE(PuzzleWinner(turns(puzzle)), winner);
}

void ScoreboardTest::scoreboard_data()
{
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("board");

    QTest::newRow("nothing played") << QStringList() << u""_s << u""_s;
    QTest::newRow("current puzzle alone")
        << QStringList() << u"Zoé 3 5, Léo 1 4, Zoé 4 0"_s << u"1 Zoé 7/2/1 | 2 Léo 1/1/0"_s;
    // Léo finds 1 + 4 = 5 letters and wins both kept puzzles; Zoé finds 2 + 3 = 5, the last 3 in
    // the current one. With equal letters, the two wins put Léo first.
    QTest::newRow("kept and current add up") << QStringList{u"Zoé 2 1, Léo 1 0"_s, u"Léo 4 0"_s}
                                             << u"Zoé 3 2"_s << u"1 Léo 5/2/2 | 2 Zoé 5/2/0"_s;
    // Ana finds 1 + 3 = 4 letters and wins, yet Bob leads with 6: letters weigh more than wins.
    QTest::newRow("more letters first")
        << QStringList{u"Ana 1 9, Bob 6 3, Ana 3 0"_s} << u""_s << u"1 Bob 6/1/0 | 2 Ana 4/2/1"_s;
    QTest::newRow("then puzzles won") << QStringList{u"Ana 3 2, Bob 2 0"_s, u"Ana 2 0"_s}
                                      << u"Bob 3 9"_s << u"1 Ana 5/2/1 | 1 Bob 5/2/1"_s;
    QTest::newRow("then fewer turns") << QStringList{u"Ana 2 4, Ana 2 2, Bob 4 0"_s}
                                      << u"Ana 0 9, Bob 0 9"_s << u"1 Bob 4/2/1 | 2 Ana 4/3/0"_s;
    // Three players share rank 1, so Bob is fourth, not second, even though he won. The tied
    // players come out by name and not in the order they played.
    QTest::newRow("ties share a rank and skip the places")
        << QStringList{u"Zoé 2 5, Ana 2 3, Léo 2 1, Bob 1 0"_s} << u""_s
        << u"1 Ana 2/1/0 | 1 Léo 2/1/0 | 1 Zoé 2/1/0 | 4 Bob 1/1/1"_s;
    // Zoé wins the first puzzle; the second is ended by an unnamed turn, so its win goes to nobody
    // and she keeps 1 win for 2 turns.
    QTest::newRow("turns without a player count for no one")
        << QStringList{u"- 5 1, Zoé 1 0"_s, u"Zoé 1 1, - 1 0"_s} << u""_s << u"1 Zoé 2/2/1"_s;
    QTest::newRow("names differ by case")
        << QStringList() << u"zoé 1 2, Zoé 1 1"_s << u"1 Zoé 1/1/0 | 1 zoé 1/1/0"_s;
    QTest::newRow("a puzzle with no turn") << QStringList{u""_s} << u""_s << u""_s;
}

void ScoreboardTest::scoreboard()
{
    QFETCH(QStringList, kept);
    QFETCH(QString, current);
    QFETCH(QString, board);
    // A new page's barème: the points are the letters, the ranks today's.
    QCOMPARE(written(Scoreboard(puzzles(kept), turns(current), Bareme())), board);
}

void ScoreboardTest::points_data()
{
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QString>("current");
    QTest::addColumn<Bareme>("bareme");
    QTest::addColumn<QString>("board");

    QTest::newRow("letters, bonus and costs add up")
        << QStringList{u"Zoé 2 4, Léo 0 4, Léo 4 0"_s, u"Zoé 0 5, Zoé 5 0"_s} << u"Léo 1 3"_s
        << Forum << u"1 Zoé 7/3/1 =23 | 2 Léo 5/3/1 =19"_s;
    QTest::newRow("the bonus once a puzzle, for the turn that won")
        << QStringList{u"Ana 3 0, Bob 0 0"_s} << u""_s << Forum
        << u"1 Ana 3/1/1 =16 | 2 Bob 0/1/0 =-1"_s;
    QTest::newRow("a puzzle under way gives no bonus")
        << QStringList() << u"Ana 3 1"_s << Bareme{1, 100'000, 0} << u"1 Ana 3/1/0"_s;
    QTest::newRow("an unnamed winning turn gives no bonus")
        << QStringList{u"Ana 3 1, - 1 0"_s} << u""_s << Forum << u"1 Ana 3/1/0 =6"_s;
    QTest::newRow("costs below zero") << QStringList{u"Ana 0 9, Ana 0 9, Bob 0 9"_s} << u""_s
                                      << Forum << u"1 Bob 0/1/0 =-1 | 2 Ana 0/2/0 =-2"_s;
    QTest::newRow("letters worth nothing")
        << QStringList{u"Ana 5 1, Bob 1 0"_s} << u""_s << Bareme{0, 0, 0}
        << u"1 Ana 5/1/0 =0 | 2 Bob 1/1/1 =0"_s;
    // Level on points, the ranks go by letters, then wins, then turns.
    QTest::newRow("level points: more letters first")
        << QStringList{u"Ana 2 4, Bob 0 4, Bob 4 0"_s} << u""_s << Bareme{1, 0, -2}
        << u"1 Bob 4/2/1 =2 | 2 Ana 2/1/0"_s;
    QTest::newRow("level points and letters: more wins first")
        << QStringList{u"Ana 1 3, Bob 1 0"_s} << u"Bob 0 9"_s << Bareme{1, 1, -1}
        << u"1 Bob 1/2/1 | 2 Ana 1/1/0"_s;
    QTest::newRow("level on all four: one rank, names in order")
        << QStringList{u"Zoé 2 5, Ana 0 5, Ana 2 1, Bob 0 1, Bob 1 0"_s} << u"Zoé 0 9"_s << Forum
        << u"1 Bob 1/2/1 =11 | 2 Ana 2/2/0 =3 | 2 Zoé 2/2/0 =3"_s;
    // A proposal run again after the mismatch dialog is one turn holding the
    // letters of both runs, so its player's turns and points count it once.
    QTest::newRow("a turn corrected after the mismatch dialog")
        << QStringList{u"Ana 3 4, Bob 4 0"_s} << u""_s << Forum
        << u"1 Bob 4/1/1 =18 | 2 Ana 3/1/0 =6"_s;
}

void ScoreboardTest::points()
{
    QFETCH(QStringList, kept);
    QFETCH(QString, current);
    QFETCH(Bareme, bareme);
    QFETCH(QString, board);
    QCOMPARE(written(Scoreboard(puzzles(kept), turns(current), bareme)), board);
}

QTEST_GUILESS_MAIN(ScoreboardTest)
#include "scoreboard_test.moc"
