// The journal of a long game, through the real window on Qt's offscreen
// platform (QT_QPA_PLATFORM may say otherwise):
//   - "Générer" on a 500-character page and a journal of 0 and 10,000
//     turns, from the click to the end of the repaint (each timed turn is
//     undone, untimed, before the next);
//   - the journal window opening on 100,000 turns (the item chosen, the
//     window shown and painted), and scrolled a page at a time, each frame
//     painted (max_frame_ms is the longest);
//   - "Enregistrer" of 10,000 unsaved turns into a file without any, and of
//     one new turn on top of 100,000 saved ones (the store's save, which is
//     what "Enregistrer" adds to the window's refresh);
//   - the peak memory (VmHWM) of a window that has read a journal of 100,000
//     turns, against one whose journal is empty (each in a child process).
//
//   journal_bench [--benchmark_...]    the timings
//   journal_bench --peak PATH          a child: the window on PATH, its journal
//                                      read, then its VmHWM in kB on stdout
// Goals: Générer within 1.05 times the empty journal's; the window opened
// in 100 ms and no frame over 16 ms; the saves in 50 ms and 5 ms; the peak
// at most 30 MiB over the empty journal's.

#include "fakeui.h"
#include "offscreen.h"
#include "pagefile.h"
#include "peakmemory.h"
#include "windowdriver.h"

#include "commands/pagecommands.h"
#include "ui/season/journalwindow.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScrollBar>
#include <QTableView>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// 500 characters, as window_bench's page: a sentence said again and again.
QString reference()
{
    QString text;
    while (text.size() < 500)
        text += u"LE CHAT DORT SUR LE MUR DU JARDIN ET LE CHIEN AUSSI. "_s;
    text.truncate(500);
    return text;
}

// The players' attempt, as window_bench's: every third letter wrong, so the
// words line up and only some letters are revealed.
QString proposal()
{
    QString text = reference();
    for (qsizetype i = 0; i < text.size(); i += 3) {
        if (text[i].isLetter())
            text[i] = text[i] == u'E' ? u'A' : u'E';
    }
    return text;
}

// count turns as a long game leaves them: proposals near the sentence,
// a handful of players.
QList<brelu::Turn> turns(qsizetype count)
{
    const QString players[] = {u"Zoé"_s, u"Léo"_s, u"Ana"_s, u"Marius"_s, u"Chloé 🦊"_s};
    QList<brelu::Turn> made;
    made.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        brelu::Turn turn;
        turn.number = qint32(i + 1);
        turn.when = 1'766'700'000'000 + i * 30'000;
        turn.proposal = u"LE CHAT DORT SUR LE MUR DU %1"_s.arg(i % 100'000, 6, 10, QChar(u'0'));
        turn.found = i % 3;
        turn.left = 20;
        turn.mismatchWord = i % 7 == 0 ? 3 : 0;
        turn.player = QString(players[i % 5]); // each its own text, as a load makes them
        turn.player.detach();
        made.append(turn);
    }
    return made;
}

// A page file at path: the sentence initialised, and a saved journal of count turns.
bool makeFile(const QString &path, qsizetype count)
{
    // A window of an earlier repetition may have left its recovery copy,
    // whose question would wait for an answer.
    QFile::remove(path);
    QFile::remove(path + u".recovery"_s);
    brelu::PageState page;
    page.ref = reference();
    FakeUi ui;
    if (brelu::InitialiseCommand(page, ui))
        return false;
    page.journal.replaceTurns(turns(count), page.ref);
    return makePageFile(path, page).isEmpty();
}

struct Folder
{
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};
Folder &folder()
{
    static Folder made;
    return made;
}

// The window on a file of count turns, its journal read, one turn played.
std::unique_ptr<Window> windowOn(qsizetype count, const QString &name)
{
    const QString path = folder().path(name);
    if (!makeFile(path, count))
        return nullptr;
    auto w = std::make_unique<Window>(path);
    if (!w->started)
        return nullptr;
    w->form.loadJournal();
    return w;
}

void BM_GenerateOnJournal(benchmark::State &state)
{
    const qsizetype count = state.range(0);
    const std::unique_ptr<Window> w = windowOn(count, u"generate-%1.mdb"_s.arg(count));
    if (!w || w->form.page().journal.turns().size() != count) {
        state.SkipWithError("the window did not start on its journal");
        return;
    }
    w->propal()->setFocus(Qt::MouseFocusReason);
    w->propal()->setPlainText(proposal());
    QAction *undo = w->form.findChild<QAction *>(u"menu_undo"_s);
    for (auto _ : state) {
        w->click(u"Générer"_s);
        QCoreApplication::processEvents();
        state.PauseTiming();
        undo->trigger();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (w->form.page().journal.turns().size() != count)
        state.SkipWithError("the turns were not undone");
}
BENCHMARK(BM_GenerateOnJournal)->Arg(0)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_OpenJournalWindow(benchmark::State &state)
{
    const QString path = folder().path(u"open.mdb"_s);
    if (!makeFile(path, state.range(0))) {
        state.SkipWithError("no page file");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Window>(path);
        w->form.loadJournal();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        w->form.findChild<QAction *>(u"menu_journal"_s)->trigger();
        brelu::JournalWindow *journal = w->form.journalWindow();
        journal->repaint();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (journal->model()->rowCount() != state.range(0))
            state.SkipWithError("the table does not hold every turn");
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenJournalWindow)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ScrollJournal(benchmark::State &state)
{
    const std::unique_ptr<Window> w = windowOn(state.range(0), u"scroll.mdb"_s);
    if (!w) {
        state.SkipWithError("no window");
        return;
    }
    w->form.findChild<QAction *>(u"menu_journal"_s)->trigger();
    QTableView *table = w->form.journalWindow()->table();
    QScrollBar *bar = table->verticalScrollBar();
    bar->setValue(0);
    QCoreApplication::processEvents();
    double longest = 0;
    QElapsedTimer frame;
    for (auto _ : state) {
        frame.start();
        bar->triggerAction(bar->value() == bar->maximum() ? QAbstractSlider::SliderToMinimum
                                                          : QAbstractSlider::SliderPageStepAdd);
        table->viewport()->repaint();
        longest = std::max(longest, frame.nsecsElapsed() / 1e6);
    }
    state.counters["max_frame_ms"] = longest;
}
BENCHMARK(BM_ScrollJournal)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(2000);

// The store's save of added unsaved turns into a file that holds saved
// ones. The file is made again for each save of many turns; one turn at a
// time is added and saved on the same open file, as the master plays on.
void BM_SaveJournal(benchmark::State &state)
{
    const qsizetype saved = state.range(0);
    const qsizetype added = state.range(1);
    const bool oneByOne = added == 1;
    const QList<brelu::Turn> all = turns(saved + added * (oneByOne ? 1000 : 1));
    const QString path = folder().path(u"save-%1-%2.mdb"_s.arg(saved).arg(added));
    brelu::PageState page;
    brelu::PageStore store;
    qsizetype next = saved;
    const auto open = [&] {
        store.CloseStore();
        page = brelu::PageState();
        if (!makeFile(path, saved) || !store.OpenStore(path).isEmpty())
            return false;
        store.LoadPage(page);
        store.loadJournal(page);
        next = saved;
        return true;
    };
    if (oneByOne && !open()) {
        state.SkipWithError("no page file");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        if (!oneByOne && !open()) {
            state.SkipWithError("no page file");
            break;
        }
        for (qsizetype i = 0; i < added; ++i)
            page.journal.addTurn(all.at(next++));
        state.ResumeTiming();
        const QString error = store.savePage(page);
        page.markInFile();
        state.PauseTiming();
        if (!error.isEmpty())
            state.SkipWithError(qPrintable(error));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SaveJournal)
    ->Args({0, 0}) // the page's own save, the journal unchanged
    ->Args({0, 10'000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK(BM_SaveJournal)->Args({100'000, 1})->Unit(benchmark::kMillisecond)->Iterations(500);

// VmHWM in kB of a child window whose journal holds count turns.
qint64 childPeak(qsizetype count)
{
    const QString path = folder().path(u"peak-%1.mdb"_s.arg(count));
    if (!makeFile(path, count))
        return -1;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {u"--peak"_s, path});
    if (!child.waitForFinished(60'000) || child.exitCode() != 0)
        return -1;
    return child.readAllStandardOutput().trimmed().toLongLong();
}

void BM_PeakMemory(benchmark::State &state)
{
    qint64 empty = 0, full = 0;
    for (auto _ : state) {
        empty = childPeak(0);
        full = childPeak(state.range(0));
    }
    if (empty < 0 || full < 0)
        state.SkipWithError("a child failed");
    state.counters["empty_MiB"] = empty / 1024.0;
    state.counters["journal_MiB"] = full / 1024.0;
    state.counters["over_MiB"] = (full - empty) / 1024.0;
}
BENCHMARK(BM_PeakMemory)->Arg(100'000)->Unit(benchmark::kMillisecond)->Iterations(1);

int peak(const QString &path)
{
    Window w(path);
    if (!w.started)
        return 1;
    w.form.loadJournal();
    QCoreApplication::processEvents();
    std::printf("%lld\n", qlonglong(peakKilobytes()));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    benchsetup::offscreenUnlessTold();
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    // The journal window's place goes to the bench's own folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder().path(u"config"_s)));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args.at(1) == u"--peak"_s)
        return peak(args.at(2));
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
