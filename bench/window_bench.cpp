// One turn of play through the real window: the proposal field holds 500
// characters, the master clicks "Générer"; timed from the mouse press to the
// end of the repaint (the field's normalisation as it loses the focus, the
// command, the refresh of the controls and their painting). Runs on Qt's
// offscreen platform unless QT_QPA_PLATFORM says otherwise.
//
//   window_bench [--benchmark_...]      the timings
//   window_bench --make-page PATH       a new page file at PATH holding a saved
//                                       500-character page (for bench/startup.sh)

#include "pagefile.h"
#include "store/pagestore.h"
#include "windowdriver.h"

#include <benchmark/benchmark.h>

#include <QApplication>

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
    if (opened != misaligned || window->form.page().lettres_trouvées == u"0"_s)
        state.SkipWithError("the turn did not go as planned");
}
BENCHMARK_CAPTURE(BM_Generate, aligned, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Generate, mismatch, true)->Unit(benchmark::kMillisecond);

// A saved page at path: the reference initialised, one turn played, "Enregistrer".
int makePage(const QString &path)
{
    if (const QString error = brelu::PageStore::createDatabase(path); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    TurnWindow window(path);
    if (!window.ready) {
        std::fprintf(stderr, "the window did not start on %s\n", qPrintable(path));
        return 1;
    }
    window.newTurn(proposalFor(window.form.page().ref, false));
    window.generate();
    window.click(u"record"_s);
    if (window.form.page().record_tag != u"Y"_s) {
        std::fprintf(stderr, "the page was not saved\n");
        return 1;
    }
    return 0;
}

} // namespace

QtMessageHandler g_qtMessages = nullptr;

// The offscreen platform says so for each window it cannot raise or size.
void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(u"This plugin does not support"_s))
        return;
    if (g_qtMessages)
        g_qtMessages(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

int main(int argc, char *argv[])
{
    g_qtMessages = qInstallMessageHandler(quietPlatform);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args.at(1) == u"--make-page"_s)
        return makePage(args.at(2));
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sharedWindow().reset();
    return 0;
}
