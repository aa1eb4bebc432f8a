#include "model/archivestate.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace brelu;

namespace {

Puzzle puzzle(int n)
{
    return {u"P%1"_s.arg(n), {Turn{1, n, u"A"_s, 1, 0, 0, u"Zoé"_s}}};
}

} // namespace

class ArchiveStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Past PuzzleBound the oldest makes room, and the undo of Initialiser
    // puts it back; a redo makes room again.
    void fullSeason()
    {
        QList<Puzzle> season;
        for (int n = 0; n < PuzzleBound; ++n)
            season.append(puzzle(n));
        ArchiveState archive;
        archive.load(season);
        archive.keep(puzzle(-1));
        QCOMPARE(archive.puzzles().size(), PuzzleBound);
        QCOMPARE(archive.puzzles().first(), puzzle(1));
        QCOMPARE(archive.puzzles().last(), puzzle(-1));
        QVERIFY(!archive.isInFile());
        const std::optional<ArchiveEdit> edit = archive.takeEdit();
        QVERIFY(edit && edit->taken == (QList<std::pair<qsizetype, Puzzle>>{{0, puzzle(0)}}));
        QVERIFY(!archive.takeEdit());
        archive.undo(*edit);
        QCOMPARE(archive.puzzles(), season);
        QVERIFY(archive.isInFile());
        archive.redo(*edit);
        QCOMPARE(archive.puzzles().last(), puzzle(-1));
        QVERIFY(!archive.takeEdit());
    }

    // «Supprimer» takes out the puzzles at their places, in any order given;
    // its undo puts each back where it was, its redo takes them out again.
    void deletionUndoneAndRedone()
    {
        const QList<Puzzle> season{puzzle(1), puzzle(2), puzzle(3), puzzle(4)};
        ArchiveState archive;
        archive.load(season);
        archive.remove({3, 0, 1});
        QCOMPARE(archive.puzzles(), QList<Puzzle>{puzzle(3)});
        QVERIFY(!archive.isInFile());
        const ArchiveEdit edit = *archive.takeEdit();
        QVERIFY(!edit.kept);
        QCOMPARE(edit.taken, (QList<std::pair<qsizetype, Puzzle>>{
                                 {0, puzzle(1)}, {1, puzzle(2)}, {3, puzzle(4)}}));
        archive.undo(edit);
        QCOMPARE(archive.puzzles(), season);
        QVERIFY(archive.isInFile());
        archive.redo(edit);
        QCOMPARE(archive.puzzles(), QList<Puzzle>{puzzle(3)});
        QVERIFY(!archive.takeEdit());
    }
};

QTEST_GUILESS_MAIN(ArchiveStateTest)
#include "archivestate_test.moc"
