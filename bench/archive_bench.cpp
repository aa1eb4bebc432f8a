// The puzzles played before, over a long season:
//   BM_Scoreboard      the season's scoreboard over 1,000,000 turns (10,000
//                      puzzles of 100 turns, 40 players); goal 300 ms
//   BM_ScoreboardBareme the same counted with a barème of 2, 10 and -1; goal
//                      within 1.1 times the count by letters alone
//   BM_ArchiveWindow   the window of 10,000 puzzles, made, filled and shown
//                      until its first frame is painted; goal 200 ms
//   BM_CsvExport       the export of 1,000,000 turns to a file; goal 2 s
//
//   archive_bench [--benchmark_...]   (Qt's offscreen platform unless set)

#include "engine/scoreboard.h"
#include "export/csvexport.h"
#include "ui/season/archivewindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// puzzles puzzles of turns turns each, the last one won; 40 players in turn.
QList<brelu::Puzzle> season(int puzzles, int turns)
{
    QList<brelu::Puzzle> season;
    qint64 when = 1797944709000;
    for (int p = 0; p < puzzles; ++p) {
        brelu::Puzzle puzzle{u"LE CHAT DORT SUR LE TAPIS DU SALON, PRÈS DU FEU. %1"_s.arg(p), {}};
        for (int t = 1; t <= turns; ++t) {
            when += 37'000;
            puzzle.turns.append({t, when, u"LE CHAT DORT SUR LE TAPIS DU SALON, PRÈS DU FEU."_s, 1,
                                 turns - t, t % 7 == 0 ? 3 : 0,
                                 u"Joueur n°%1"_s.arg((p * 7 + t) % 40)});
        }
        season.append(puzzle);
    }
    return season;
}

const QList<brelu::Puzzle> &millionTurns()
{
    static const QList<brelu::Puzzle> puzzles = season(10'000, 100);
    return puzzles;
}

void BM_Scoreboard(benchmark::State &state)
{
    const QList<brelu::Puzzle> &puzzles = millionTurns();
    for (auto _ : state)
        benchmark::DoNotOptimize(brelu::Scoreboard(puzzles, {}, brelu::Bareme()));
    state.counters["turns"] = 1'000'000;
}
BENCHMARK(BM_Scoreboard)->Unit(benchmark::kMillisecond);

// A barème that gives each figure its part: a bonus and a cost for empty turns.
void BM_ScoreboardBareme(benchmark::State &state)
{
    const QList<brelu::Puzzle> &puzzles = millionTurns();
    const brelu::Bareme bareme{2, 10, -1};
    for (auto _ : state)
        benchmark::DoNotOptimize(brelu::Scoreboard(puzzles, {}, bareme));
    state.counters["turns"] = 1'000'000;
}
BENCHMARK(BM_ScoreboardBareme)->Unit(benchmark::kMillisecond);

void BM_ArchiveWindow(benchmark::State &state)
{
    // 10,000 puzzles of 10 turns: the scoreboard is counted on the window's
    // thread, part of the time.
    const QList<brelu::Puzzle> puzzles = season(10'000, 10);
    for (auto _ : state) {
        brelu::ArchiveWindow window;
        window.setArchive(puzzles, {});
        window.show();
        window.repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        window.close();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ArchiveWindow)->Unit(benchmark::kMillisecond);

void BM_CsvExport(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"turns.csv"_s);
    const QList<brelu::Puzzle> &puzzles = millionTurns();
    for (auto _ : state) {
        const QString error = brelu::ExportTurnsCsv(path, puzzles, brelu::Bareme());
        if (!error.isEmpty())
            state.SkipWithError(qPrintable(error));
    }
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
}
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
