/*
 * Checks that a JournalState knows how far its turns match the ones in the file, and that the
 * edits it records can be undone and redone. The tests start from the journal saved() builds,
 * loaded with three turns, so sameTurns() begins at 3 and nothing waits to be saved. inFile_data()
 * pairs a change with what isInFile(), sameTurns() and renamed() must then answer, and inFile()
 * applies it to a fresh journal. The other two tests follow the list of edits, which takeEdits()
 * hands over and empties.
 */
#include "model/journalstate.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace brelu;

namespace {

using Change = std::function<void(JournalState &)>;

// The same arguments give an equal turn, since when and left come from number alone: turn(3) has
// left at 7 whenever it is built. The rows that put a turn back rely on this; a clock reading here
// could make the rebuilt turn differ from the loaded one.
Turn turn(qint32 number, const QString &player = {}, const QString &proposal = u"LE CHAT"_s)
{
    Turn t;
    t.number = number;
    t.when = 1'700'000'000'000 + number;
    t.proposal = proposal;
    t.found = 1;
    t.left = 10 - number;
    t.player = player;
    return t;
}

// A journal whose three turns the file holds.
JournalState saved()
{
    JournalState journal;
    // The third turn has no player, so turn(3) equals it and turn(3, {}, u"LE CHIEN"_s) differs
    // from it by the proposal alone.
    journal.load({{turn(1, u"Zoé"_s), turn(2, u"Léo"_s), turn(3)}, u"Zoé"_s, u"LE CHAT"_s});
    return journal;
}

} // namespace

// The macro specialises a global template of Qt, so it has to stand outside the unnamed namespace
// that holds the alias.
Q_DECLARE_METATYPE(Change)

class JournalStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the file still holds after each kind of change, and what a save
    // would have to write: the file's rows past sameTurns go, renamed ones
    // are rewritten.
    void inFile_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<bool>("inFile");
        QTest::addColumn<qsizetype>("sameTurns");
        // Zero-based places of the matching turns whose player is no longer the file's. Naming
        // turn 0 «Ana» gives sameTurns 3 and renamed {0}, while another proposal in the third turn
        // gives sameTurns 2 and no rename.
        QTest::addColumn<QList<qsizetype>>("renamed");
        const QList<qsizetype> none;
        QTest::newRow("nothing") << Change([](JournalState &) {}) << true << qsizetype(3) << none;
        QTest::newRow("a turn added")
            << Change([](JournalState &j) { j.addTurn(turn(4)); }) << false << qsizetype(3) << none;
        QTest::newRow("added and taken back") << Change([](JournalState &j) {
            j.addTurn(turn(4));
            j.removeLastTurn();
        }) << true << qsizetype(3) << none;
        QTest::newRow("a saved turn taken back")
            << Change([](JournalState &j) { j.removeLastTurn(); }) << false << qsizetype(2) << none;
        // Two removals bring the match down to one turn, and adding equal turns must bring it back
        // to 3. The file's turns therefore have to stay known after they leave the journal.
        QTest::newRow("a saved turn put back as it was") << Change([](JournalState &j) {
            j.removeLastTurn();
            j.removeLastTurn();
            j.addTurn(turn(2, u"Léo"_s));
            j.addTurn(turn(3));
        }) << true << qsizetype(3) << none;
        QTest::newRow("another turn in a saved one's place") << Change([](JournalState &j) {
            j.removeLastTurn();
            j.addTurn(turn(3, {}, u"LE CHIEN"_s));
        }) << false << qsizetype(2) << none;
        QTest::newRow("a saved turn corrected")
            << Change([](JournalState &j) { j.correctLastTurn(turn(3, {}, u"LE CHIEN"_s)); })
            << false << qsizetype(2) << none;
        QTest::newRow("corrected, then back as the file has it") << Change([](JournalState &j) {
            j.correctLastTurn(turn(3, {}, u"LE CHIEN"_s));
            j.correctLastTurn(turn(3));
        }) << true << qsizetype(3) << none;
        QTest::newRow("a new turn corrected") << Change([](JournalState &j) {
            j.addTurn(turn(4));
            j.correctLastTurn(turn(4, {}, u"LE CHIEN"_s));
        }) << false << qsizetype(3) << none;
        QTest::newRow("a saved turn renamed")
            << Change([](JournalState &j) { j.nameTurn(0, u"  Ana "_s); }) << false << qsizetype(3)
            << QList<qsizetype>{0};
        QTest::newRow("renamed and named back") << Change([](JournalState &j) {
            j.nameTurn(1, u"Ana"_s);
            j.nameTurn(1, u"Léo"_s);
        }) << true << qsizetype(3) << none;
        // Taken back, it is the file's turn under the file's name that goes.
        QTest::newRow("renamed, taken back, put back as the file has it")
            << Change([](JournalState &j) {
                   j.nameTurn(2, u"Ana"_s);
                   j.removeLastTurn();
                   j.addTurn(turn(3));
               })
            << true << qsizetype(3) << none;
        // Place 3 lies past the three turns of the file. Its row has yet to be written, name
        // included, so it is not listed as a rename.
        QTest::newRow("a new turn renamed") << Change([](JournalState &j) {
            j.addTurn(turn(4));
            j.nameTurn(3, u"Ana"_s);
        }) << false << qsizetype(3) << none;
        QTest::newRow("the next player")
            << Change([](JournalState &j) { j.nameNextPlayer(u"Léo"_s); }) << false << qsizetype(3)
            << none;
        QTest::newRow("a new puzzle")
            << Change([](JournalState &j) { j.replaceTurns({}, u"LE CHIEN"_s); }) << false
            << qsizetype(0) << none;
        QTest::newRow("a new puzzle, then the old one back") << Change([](JournalState &j) {
            const Puzzle old = j.replaceTurns({}, u"LE CHIEN"_s);
            j.replaceTurns(old.turns, old.sentence);
        }) << true << qsizetype(3) << none;
        // The list built from iterators has storage of its own, so the match must come from
        // comparing the turns and not from the two lists sharing a buffer. The name given before
        // the replacement travels with the copy and still shows as a rename.
        QTest::newRow("the old one back renamed, as copied") << Change([](JournalState &j) {
            j.nameTurn(0, u"Ana"_s);
            const Puzzle old = j.replaceTurns({}, u"LE CHIEN"_s);
            QList<Turn> copied(old.turns.cbegin(), old.turns.cend());
            j.replaceTurns(copied, old.sentence);
        }) << false << qsizetype(3) << QList<qsizetype>{0};
        // The player is left out when turns are matched: the third turn still counts as the
        // file's, under a new name.
        QTest::newRow("a saved turn put back under another name") << Change([](JournalState &j) {
            j.removeLastTurn();
            j.addTurn(turn(3, u"Ana"_s));
        }) << false << qsizetype(3) << QList<qsizetype>{2};
    }
    void inFile()
    {
        QFETCH(Change, change);
        QFETCH(bool, inFile);
        QFETCH(qsizetype, sameTurns);
        QFETCH(QList<qsizetype>, renamed);
        JournalState journal = saved();
        change(journal);
        QCOMPARE(journal.isInFile(), inFile);
        QCOMPARE(journal.sameTurns(), sameTurns);
        QCOMPARE(journal.renamed(), renamed);
        // Once saved, the file holds it all.
        journal.markInFile();
        QVERIFY(journal.isInFile());
        QCOMPARE(journal.sameTurns(), journal.turns().size());
    }

    // The edits an action made, taken back in reverse order, give the journal
    // before it; made again, the journal after it, each time.
    void editsUndoAndRedo()
    {
        JournalState journal = saved();
        const Journal before = journal.journal();
        journal.addTurn(turn(4, u"Zoé"_s));
        journal.correctLastTurn(turn(4, u"Zoé"_s, u"LE CHIEN"_s));
        journal.nameTurn(1, u"Ana"_s);
        journal.nameNextPlayer(u"Léo"_s);
        // What comes back is the puzzle as it stood before the call: the three loaded turns and
        // the added one, under the old sentence.
        const Puzzle ended = journal.replaceTurns({}, u"LE CHIEN"_s);
        journal.addTurn(turn(1, u"Léo"_s));
        journal.removeLastTurn();
        QCOMPARE(ended.turns.size(), 4);
        QCOMPARE(ended.sentence, u"LE CHAT"_s);
        const Journal after = journal.journal();
        const QList<JournalEdit> edits = journal.takeEdits();
        // Seven calls give seven edits: correcting or removing a turn just added is recorded by
        // itself and not folded into the earlier edit.
        QCOMPARE(edits.size(), 7);
        QVERIFY(!journal.hasEdits());
        // The second round starts from a journal already undone and redone, so it shows that
        // applying an edit does not use it up.
        for (int round = 0; round < 2; ++round) {
            for (auto edit = edits.crbegin(); edit != edits.crend(); ++edit)
                journal.apply(edit->inverse());
            QCOMPARE(journal.journal(), before);
            QVERIFY(journal.isInFile());
            for (const JournalEdit &edit : edits)
                journal.apply(edit);
            QCOMPARE(journal.journal(), after);
            QVERIFY(!journal.isInFile());
        }
    }

    // A name is trimmed and bounded; naming the same name is no edit.
    void naming()
    {
        JournalState journal = saved();
        journal.nameTurn(2, u"  "_s + QString(150, u'x') + u" "_s);
        QCOMPARE(journal.turns().at(2).player, QString(PlayerNameBound, u'x'));
        // Drops the edit of the rename above, so that hasEdits() below answers for the next two
        // calls alone.
        journal.takeEdits();
        journal.nameTurn(0, u" Zoé "_s);
        journal.nameTurn(7, u"Ana"_s); // no such turn
        QVERIFY(!journal.hasEdits());
        // Starting the same fresh puzzle again is none either.
        journal.replaceTurns({}, u"LE CHIEN"_s);
        // The first replacement did change the journal; its edit has to go before the repeated one
        // is judged.
        journal.takeEdits();
        journal.replaceTurns({}, u"LE CHIEN"_s);
        QVERIFY(!journal.hasEdits());
    }
};

QTEST_GUILESS_MAIN(JournalStateTest)
#include "journalstate_test.moc"
