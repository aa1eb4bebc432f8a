// One turn of play through the real window: the proposal field holds 500
// characters, the master clicks "Générer"; timed from the mouse press to the
// end of the repaint (the field's normalisation as it loses the focus, the
// command, the refresh of the controls and their painting). Then an undo
// (Ctrl+Z) and a redo (Ctrl+Y) of one step, from the key to the end of the
// repaint: that "Générer" on the 500-character page, a key typed in a
// reference of 2,000,000 characters, and "Effacer les données de la page" on
// a page holding 2,000,000 characters in each text. Runs on Qt's offscreen
// platform unless QT_QPA_PLATFORM says otherwise.
//
//   window_bench [--benchmark_...]      the timings
//   window_bench --make-page PATH [TURNS [PUZZLES]]  a new page file at PATH
//                                       holding a saved 500-character page, a
//                                       journal of one turn, or of TURNS, and
//                                       PUZZLES puzzles played before of 50
//                                       turns each (for bench/startup.sh)

#include "offscreen.h"
#include "pagefile.h"
#include "store/pagestore.h"
#include "windowdriver.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QUndoStack>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Exactly 500 characters of French as the master types them: accents, œ,
// apostrophes, punctuation, single spaces.
QString referenceText()
{
    const QString sentences[] = {
        u"Au marché de la place Saint-Éloi, on trouve dès l’aube des fraises et du miel. "_s,
        u"Le cœur a ses raisons que la raison ne connaît point, disait le vieux Blaise. "_s,
        u"Ça alors : Noël approche et les enfants préparent déjà leurs souliers ! "_s,
        u"Où est passée l'écharpe que Loïc avait tricotée pour sa sœur cet été ? "_s,
    };
    QString text;
    for (int i = 0; text.size() < 500; ++i)
        text += sentences[i % 4];
    text.truncate(500);
    if (text.back() == u' ')
        text.back() = u'X';
    return text;
}

// The players' attempt: every third letter of the reference wrong, so the
// words line up and only some letters are revealed. With misaligned, a letter
// near the middle becomes a space: that word splits and the dialog opens.
QString proposalFor(const QString &reference, bool misaligned)
{
    QString proposal = reference;
    for (qsizetype i = 0; i < proposal.size(); i += 3) {
        if (proposal[i].isLetter())
            proposal[i] = proposal[i] == u'E' ? u'A' : u'E';
    }
    if (misaligned) {
        qsizetype i = proposal.size() / 2;
        while (
            !(proposal[i - 1].isLetter() && proposal[i].isLetter() && proposal[i + 1].isLetter()))
            ++i;
        proposal[i] = u' ';
    }
    return proposal;
}

// Counts the paint events a widget receives: shows that the timed turn
// includes the repaint.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// The window on a page file, shown and active, with the 500-character
// reference typed and initialised.
struct TurnWindow : Window
{
    explicit TurnWindow(const QString &path) : Window(path)
    {
        if (!started)
            return;
        ref()->setFocus(Qt::MouseFocusReason);
        ref()->setPlainText(referenceText());
        click(u"init"_s);
        ready = form.page().ref.size() == 500 && form.page().soluce.size() == 500;
    }

    // A fresh turn: the page initialised again, the proposal pasted, the
    // focus in its field, the dialog closed and everything painted.
    void newTurn(const QString &proposal)
    {
        form.mismatchDialog()->hide();
        form.activateWindow();
        if (!QTest::qWaitForWindowActive(&form))
            qFatal("the window did not become active again");
        click(u"init"_s);
        propal()->setFocus(Qt::MouseFocusReason);
        propal()->setPlainText(proposal);
        QCoreApplication::processEvents();
    }

    void generate()
    {
        click(u"Générer"_s);
        QCoreApplication::processEvents();
    }

    bool ready = false;
};

NewPageFile &pageFile()
{
    static NewPageFile file;
    return file;
}

// A mismatch on a new window each time: its dialog is shown for the first time,
// its platform window made then. Registered first of all with one iteration,
// it also times the first mismatch of the process, when the dialog's picture
// and bold font are loaded: one sample, read it from a run without repetitions.
void BM_NewWindowMismatch(benchmark::State &state)
{
    if (!pageFile().error.isEmpty()) {
        state.SkipWithError("no page file");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<TurnWindow>(pageFile().path);
        if (!window->ready) {
            state.SkipWithError("the window did not start on a 500-character page");
            break;
        }
        window->newTurn(proposalFor(window->form.page().ref, true));
        state.ResumeTiming();
        window->generate();
        state.PauseTiming();
        if (!window->form.mismatchDialog()->isVisible()) {
            state.SkipWithError("the dialog did not open");
            break;
        }
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewWindowMismatch)
    ->Name("BM_NewWindowMismatch/first_of_run")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_NewWindowMismatch)->Unit(benchmark::kMillisecond)->Iterations(30);

// The window that lives through the run; closed before the application ends.
std::unique_ptr<TurnWindow> &sharedWindow()
{
    static std::unique_ptr<TurnWindow> window;
    return window;
}

// The turn on the window that lives through the run: the dialog, when it
// opens, is one that was shown before.
void BM_Generate(benchmark::State &state, bool misaligned)
{
    std::unique_ptr<TurnWindow> &window = sharedWindow();
    if (!window && pageFile().error.isEmpty())
        window = std::make_unique<TurnWindow>(pageFile().path);
    if (!window || !window->ready) {
        state.SkipWithError("the window did not start on a 500-character page");
        return;
    }
    const QString proposal = proposalFor(window->form.page().ref, misaligned);
    PaintCounter counter;
    QWidget *soluce = window->soluce()->viewport();
    soluce->installEventFilter(&counter);
    int paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        window->newTurn(proposal);
        counter.paints = 0;
        state.ResumeTiming();
        window->generate();
        paints += counter.paints;
    }
    soluce->removeEventFilter(&counter);
    state.counters["soluce_paints"] =
        benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
    const bool opened = window->form.mismatchDialog()->isVisible();
    if (opened != misaligned || window->form.page().lettres_trouvées == brelu::EmptyCount)
        state.SkipWithError("the turn did not go as planned");
}
BENCHMARK_CAPTURE(BM_Generate, aligned, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generate, mismatch, true)->Unit(benchmark::kMillisecond);

// 2,000,000 capitals in lines of 60, as a long paste would bring them.
QString longText()
{
    QString text;
    text.reserve(2'000'000);
    while (text.size() < 2'000'000)
        text += (text.size() / 62 % 2 ? u"LE CHAT DORT SUR LE MUR ET LE CHIEN AUSSI "_s
                                      : u"UN DEUX TROIS QUATRE CINQ SIX SEPT HUIT "_s) +
                u"ABCDEFGHIJKLMNOPQR\r\n"_s;
    text.truncate(2'000'000);
    return text;
}

// The step the master undoes and redoes, on a window of its own.
enum class Step { Generate500, TypeLong, ClearLongPage };

struct StepWindow
{
    std::unique_ptr<NewPageFile> file = std::make_unique<NewPageFile>();
    std::unique_ptr<Window> window;
    bool ready = false;
};

std::unique_ptr<StepWindow> makeStepWindow(Step step)
{
    auto made = std::make_unique<StepWindow>();
    if (!made->file->error.isEmpty())
        return made;
    if (step == Step::Generate500) {
        auto turn = std::make_unique<TurnWindow>(made->file->path);
        if (!turn->ready)
            return made;
        turn->newTurn(proposalFor(turn->form.page().ref, false));
        turn->generate();
        made->ready = turn->form.history().stack().undoText() == u"Générer"_s;
        made->window = std::move(turn);
        return made;
    }
    brelu::PageState page;
    page.ref = longText();
    if (step == Step::ClearLongPage) {
        page.soluce = page.ref;
        page.setPropal(page.ref);
        page.lettres = page.ref;
    }
    if (!savePageFile(made->file->path, page).isEmpty())
        return made;
    made->window = std::make_unique<Window>(made->file->path);
    Window &w = *made->window;
    if (!w.started)
        return made;
    if (step == Step::TypeLong) {
        w.press(w.ref(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(w.ref(), Qt::Key_E);
    } else {
        w.choose(u"menu_Fichier"_s, u"menu_delete"_s);
    }
    QCoreApplication::processEvents();
    made->ready = w.form.history().stack().count() == 1;
    return made;
}

// Ctrl+Z or Ctrl+Y in the field that has the focus, up to the end of the repaint.
void historyKey(Window &w, bool undo)
{
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : &w.form;
    QTest::keyClick(focus, undo ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
    QCoreApplication::processEvents();
    w.form.repaint();
}

// Times the undo, or the redo, of the step; the other one runs untimed.
void BM_History(benchmark::State &state, Step step, bool undo)
{
    const std::unique_ptr<StepWindow> made = makeStepWindow(step);
    if (!made->ready) {
        state.SkipWithError("the step was not made");
        return;
    }
    Window &w = *made->window;
    const QString after = w.form.page().ref + w.form.page().soluce;
    for (auto _ : state) {
        if (!undo)
            state.PauseTiming();
        historyKey(w, true);
        if (undo)
            state.PauseTiming();
        else
            state.ResumeTiming();
        historyKey(w, false);
        if (undo)
            state.ResumeTiming();
    }
    if (w.form.page().ref + w.form.page().soluce != after)
        state.SkipWithError("the page did not come back");
}
BENCHMARK_CAPTURE(BM_History, undo_generate_500, Step::Generate500, true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_History, redo_generate_500, Step::Generate500, false)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_History, undo_key_in_2M_ref, Step::TypeLong, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_History, redo_key_in_2M_ref, Step::TypeLong, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(BM_History, undo_clear_2M_page, Step::ClearLongPage, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_History, redo_clear_2M_page, Step::ClearLongPage, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A saved page at path: the reference initialised, one turn played,
// "Enregistrer"; then, with turns, a saved journal of that many turns, each
// a copy of the one played under one of five players' names, and with
// puzzles as many puzzles played before, of 50 such turns each.
int makePage(const QString &path, qsizetype turns, qsizetype puzzles)
{
    if (const QString error = brelu::PageStore::createDatabase(path); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    brelu::PageState page;
    {
        TurnWindow window(path);
        if (!window.ready) {
            std::fprintf(stderr, "the window did not start on %s\n", qPrintable(path));
            return 1;
        }
        window.newTurn(proposalFor(window.form.page().ref, false));
        window.generate();
        window.click(u"record"_s);
        if (brelu::WouldLoseWork(window.form.page())) {
            std::fprintf(stderr, "the page was not saved\n");
            return 1;
        }
        page = window.form.page();
    }
    if (turns == 0 && puzzles == 0)
        return 0;
    const brelu::Turn played = page.journal.turns().constFirst();
    const auto copies = [&played](qsizetype count) {
        QList<brelu::Turn> journal;
        for (qsizetype i = 0; i < count; ++i) {
            brelu::Turn turn = played;
            turn.number = qint32(i + 1);
            turn.when += i * 30'000;
            turn.player = u"Joueur %1"_s.arg(i % 5 + 1);
            journal.append(turn);
        }
        return journal;
    };
    if (turns > 0)
        page.journal.replaceTurns(copies(turns), page.ref);
    QList<brelu::Puzzle> season;
    for (qsizetype i = 0; i < puzzles; ++i)
        season.append({page.ref, copies(50)});
    page.archive.set(season);
    const QString error = savePageFile(path, page);
    if (!error.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return error.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    benchsetup::offscreenUnlessTold();
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 3 && args.size() <= 5 && args.at(1) == u"--make-page"_s)
        return makePage(args.at(2), args.value(3).toLongLong(), args.value(4).toLongLong());
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sharedWindow().reset();
    return 0;
}
