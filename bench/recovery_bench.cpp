// The recovery copy of an unsaved page whose four texts (ref, soluce, propal,
// lettres) hold 500 or 2,000,000 characters each:
//   BM_RecoveryWrite   a change reaching the copy as the window does it: the
//                      time on the window's thread (the fields taken and the
//                      write handed to its thread, window_thread_ms) and in
//                      all, until the write has ended (the benchmark's time)
//   BM_EndOfRunWrite   the write made on the window's thread when a signal
//                      ends the run
//   BM_StartUpRead     the copy read and checked at start-up
//
//   recovery_bench [--benchmark_...]

#include "commands/recoverykeeper.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// A text of capitals and spaces, with its first character set to first.
QString text(qsizetype size, QChar first)
{
    QString text(size, u'A');
    for (qsizetype i = 6; i < size; i += 7)
        text[i] = u' ';
    text[0] = first;
    return text;
}

// A page that differs from its file in every stored field, each text of size
// characters starting with its column's initial.
brelu::PageState longPage(qsizetype size)
{
    brelu::PageState page;
    page.markInFile();
    for (const brelu::PageFields::Field &field : brelu::PageFieldTable) {
        if (field.isStored())
            page.setField(field, field.kind == brelu::PageFields::Kind::Text
                                     ? text(size, field.column.front().toUpper())
                                     : u"12"_s);
    }
    return page;
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

QString pagePath()
{
    return folder().filePath(u"brelu.mdb"_s);
}

void BM_RecoveryWrite(benchmark::State &state)
{
    brelu::PageState page = longPage(state.range(0));
    brelu::RecoveryKeeper keeper(page);
    keeper.setPagePath(pagePath());
    // Two proposals made beforehand: the change costs nothing of its own.
    const QString proposals[] = {text(state.range(0), u'P'), text(state.range(0), u'Q')};
    double windowThread = 0;
    int n = 0;
    for (auto _ : state) {
        page.setPropal(proposals[++n % 2]);
        QEventLoop loop;
        QObject::connect(&keeper, &brelu::RecoveryKeeper::synced, &loop, &QEventLoop::quit);
        QElapsedTimer clock;
        clock.start();
        keeper.syncNow();
        windowThread += clock.nsecsElapsed() / 1e6;
        loop.exec();
        state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    }
    state.counters["window_thread_ms"] = windowThread / n;
    if (keeper.copy().read().content.fields.propal() != page.propal())
        state.SkipWithError("the copy does not hold the page");
}
BENCHMARK(BM_RecoveryWrite)
    ->Arg(500)
    ->Arg(2'000'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_EndOfRunWrite(benchmark::State &state)
{
    const brelu::RecoveryCopy copy(pagePath());
    const brelu::RecoveryContent content{QDateTime::currentDateTimeUtc(),
                                         brelu::PageFields(longPage(state.range(0)))};
    for (auto _ : state) {
        if (!copy.write(content).isEmpty()) {
            state.SkipWithError("the copy was not written");
            break;
        }
    }
}
BENCHMARK(BM_EndOfRunWrite)->Arg(500)->Arg(2'000'000)->Unit(benchmark::kMillisecond);

void BM_StartUpRead(benchmark::State &state)
{
    const brelu::RecoveryCopy copy(pagePath());
    copy.write({QDateTime::currentDateTimeUtc(), brelu::PageFields(longPage(state.range(0)))});
    for (auto _ : state) {
        if (copy.read().state != brelu::RecoveryCopy::State::Read) {
            state.SkipWithError("the copy was not read");
            break;
        }
    }
}
BENCHMARK(BM_StartUpRead)->Arg(500)->Arg(2'000'000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
