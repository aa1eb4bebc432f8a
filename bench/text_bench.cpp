// Long texts through the real window: how long the window takes to answer
// again after each operation the master may run on a text of 200,000 or
// 2,000,000 characters, one unbroken word or many lines. Each figure runs from
// the event to the end of the repaint that follows it (a message box that the
// command opens is answered at once). Runs on Qt's offscreen platform unless
// QT_QPA_PLATFORM says otherwise.
//
//   text_bench                      every case, each in a child process capped
//                                   at BRELU_BENCH_CAP seconds (default 60);
//                                   prints one table in milliseconds
//   text_bench --run SIZE SHAPE PHASE
//                                   one case: SHAPE is word or lines; PHASE
//                                   edit (paste and type into an empty page,
//                                   Initialiser, Générer, Enregistrer,
//                                   Quitter), load (start-up on a page file
//                                   holding the text in every field, then
//                                   leave and type into each field, Générer,
//                                   Initialiser, Enregistrer, Effacer texte
//                                   ci-dessus, Enregistrer, Quitter) or
//                                   load-propal (the same, the text in the
//                                   proposal only). Prints one
//                                   "operation<TAB>ms" line per operation.
//   text_bench --run-big LINE       start-up on a page file whose reference
//                                   and found text hold 5,000,000 characters
//                                   each, in lines of LINE characters: past
//                                   the field bound, so the time until the
//                                   start stops at its box
//
// "Quitter" runs up to the end of the window, as the program ends then.
// Initialiser and Générer refuse such lengths with their message box.

#include "boxanswerer.h"
#include "pagefile.h"
#include "store/pagestore.h"
#include "windowdriver.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Capitals only, so the rules have letters to mask and reveal.
QString longText(qsizetype size, bool lines, qsizetype lineLength = 60)
{
    QString text;
    text.reserve(size);
    qsizetype column = 0;
    for (qsizetype i = 0; text.size() < size; ++i) {
        if (lines && column >= lineLength && text.size() + 2 <= size) {
            text += u"\r\n"_s;
            column = 0;
        } else if (lines && i % 7 == 6) {
            text += u' ';
            ++column;
        } else {
            text += QChar(char16_t(u'A' + i % 26));
            ++column;
        }
    }
    text.truncate(size);
    return text;
}

QString masked(const QString &text)
{
    QString soluce = text;
    for (QChar &c : soluce) {
        if (c.isLetter())
            c = u'*';
    }
    return soluce;
}

long peakKiB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// One case on one window: times each step until the window is painted again.
class Run
{
public:
    explicit Run(const QString &path) : m_path(path) {}

    bool start()
    {
        return time(u"start-up"_s, [this] {
            m_window = std::make_unique<Window>(m_path);
            if (!m_window->started)
                qFatal("the window did not start on %s", qPrintable(m_path));
        });
    }

    template <typename Step> bool time(const QString &name, Step step)
    {
        QElapsedTimer timer;
        timer.start();
        step();
        QCoreApplication::processEvents();
        if (m_window && m_window->form.isVisible())
            m_window->form.repaint();
        QCoreApplication::processEvents();
        std::printf("%s\t%lld\n", qPrintable(name), timer.elapsed());
        std::fflush(stdout);
        return true;
    }

    Window &window() { return *m_window; }
    // "Quitter", up to the end of the window and its documents, as the
    // program ends after it.
    void quit()
    {
        time(u"Quitter"_s, [this] {
            m_window->click(u"quit"_s);
            if (m_window->ends == 0)
                qFatal("the program did not end");
            m_window.reset();
        });
    }

private:
    QString m_path;
    std::unique_ptr<Window> m_window;
};

// A new page file, holding page when one is given.
class PageFile : public NewPageFile
{
public:
    explicit PageFile(const std::optional<brelu::PageState> &page = {})
    {
        if (!error.isEmpty())
            qFatal("%s", qPrintable(error));
        if (page && !savePageFile(path, *page).isEmpty())
            qFatal("the page was not written");
    }
};

int runEdit(qsizetype size, bool lines)
{
    PageFile file;
    Run run(file.path);
    run.start();
    const Window &w = run.window();
    const QString text = longText(size, lines);
    QGuiApplication::clipboard()->setText(text);
    auto *ref = w.ref();
    auto *propal = w.propal();
    auto *lettres = w.lettres();
    BoxAnswerer answerer;
    run.time(u"paste ref (Ctrl+V)"_s, [&] { w.press(ref, Qt::Key_V, Qt::ControlModifier); });
    run.time(u"type ref"_s, [&] { w.press(ref, Qt::Key_E); });
    run.time(u"Initialiser"_s, [&] { w.click(u"init"_s); });
    run.time(u"paste propal (right click)"_s, [&] {
        QTest::mousePress(propal->viewport(), Qt::RightButton);
        QTest::mouseRelease(propal->viewport(), Qt::RightButton);
    });
    run.time(u"type propal"_s, [&] { w.press(propal, Qt::Key_E); });
    run.time(u"Générer"_s, [&] { w.click(u"Générer"_s); });
    run.time(u"paste lettres (Ctrl+V)"_s,
             [&] { w.press(lettres, Qt::Key_V, Qt::ControlModifier); });
    run.time(u"type lettres"_s, [&] { w.press(lettres, Qt::Key_E); });
    run.time(u"Enregistrer"_s, [&] { w.click(u"record"_s); });
    run.quit();
    std::printf("peak MiB\t%ld\n", peakKiB() / 1024);
    return 0;
}

int runLoad(qsizetype size, bool lines, bool proposalOnly)
{
    const QString text = longText(size, lines);
    brelu::PageState page;
    page.ref = proposalOnly ? u"UN PEU DE TEXTE"_s : text;
    page.soluce = masked(page.ref);
    page.setPropal(text);
    page.lettres = proposalOnly ? u"E N P T U X "_s : text;
    PageFile file(page);
    Run run(file.path);
    BoxAnswerer answerer;
    run.start();
    const Window &w = run.window();
    auto *ref = w.ref();
    auto *propal = w.propal();
    auto *lettres = w.lettres();
    run.time(u"type ref"_s, [&] { w.press(ref, Qt::Key_E); });
    run.time(u"leave ref for propal"_s, [&] { propal->setFocus(Qt::MouseFocusReason); });
    run.time(u"type propal"_s, [&] { w.press(propal, Qt::Key_E); });
    run.time(u"leave propal for lettres"_s, [&] { lettres->setFocus(Qt::MouseFocusReason); });
    run.time(u"type lettres"_s, [&] { w.press(lettres, Qt::Key_E); });
    run.time(u"Générer"_s, [&] { w.click(u"Générer"_s); });
    run.time(u"Initialiser"_s, [&] { w.click(u"init"_s); });
    run.time(u"Enregistrer"_s, [&] { w.click(u"record"_s); });
    run.time(u"Effacer texte ci-dessus"_s, [&] { w.click(u"Command1"_s); });
    run.time(u"Enregistrer (no proposal)"_s, [&] { w.click(u"record"_s); });
    run.quit();
    std::printf("peak MiB\t%ld\n", peakKiB() / 1024);
    return 0;
}

int runBig(qsizetype lineLength)
{
    brelu::PageState page;
    page.ref = longText(5'000'000, true, lineLength);
    page.soluce = masked(page.ref);
    PageFile file(page);
    BoxAnswerer answerer;
    QElapsedTimer timer;
    timer.start();
    const Window window(file.path);
    if (window.started || answerer.count != 1)
        qFatal("a page past the bound was not refused");
    std::printf("start-up refused\t%lld\n", timer.elapsed());
    std::printf("peak MiB\t%ld\n", peakKiB() / 1024);
    return 0;
}

// Runs one case in a child process; its figures by operation, "> cap" for
// those it did not reach in time.
std::map<QString, QString> runChild(const QStringList &args, int capSeconds)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), args);
    process.waitForStarted();
    const bool finished = process.waitForFinished(capSeconds * 1000);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    std::map<QString, QString> figures;
    for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 2)
            figures[QString::fromUtf8(fields[0])] = QString::fromUtf8(fields[1]);
    }
    if (!finished)
        figures[u"(stopped)"_s] = u"> %1 s"_s.arg(capSeconds);
    return figures;
}

int runAll()
{
    const int cap = qEnvironmentVariableIntValue("BRELU_BENCH_CAP") > 0
                        ? qEnvironmentVariableIntValue("BRELU_BENCH_CAP")
                        : 60;
    const QStringList sizes{u"200000"_s, u"2000000"_s};
    const QStringList shapes{u"word"_s, u"lines"_s};
    for (const QString &phase : {u"edit"_s, u"load"_s, u"load-propal"_s}) {
        std::printf("\n%s (ms)\n", qPrintable(phase));
        std::vector<std::map<QString, QString>> columns;
        QStringList order;
        for (const QString &size : sizes) {
            for (const QString &shape : shapes) {
                columns.push_back(runChild({u"--run"_s, size, shape, phase}, cap));
                std::printf("| %s %s ", qPrintable(size), qPrintable(shape));
                for (const auto &[name, value] : columns.back()) {
                    if (!order.contains(name))
                        order.append(name);
                }
            }
        }
        std::printf("|\n");
        for (const QString &name : order) {
            std::printf("%-28s", qPrintable(name));
            for (const auto &column : columns) {
                const auto it = column.find(name);
                std::printf(" | %12s", it == column.end() ? "-" : qPrintable(it->second));
            }
            std::printf("\n");
        }
    }
    for (const QString &lineLength : {u"60"_s, u"8"_s}) {
        std::printf("\n5,000,000 + 5,000,000 characters, lines of %s (ms)\n",
                    qPrintable(lineLength));
        for (const auto &[name, value] : runChild({u"--run-big"_s, lineLength}, cap))
            std::printf("%-28s | %12s\n", qPrintable(name), qPrintable(value));
    }
    return 0;
}

// The offscreen platform says so for each window it cannot raise or size.
void quietPlatform(QtMsgType, const QMessageLogContext &, const QString &text)
{
    if (!text.startsWith(u"This plugin does not support"_s))
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(quietPlatform);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 5 && args.at(1) == u"--run"_s) {
        const qsizetype size = args.at(2).toLongLong();
        const bool lines = args.at(3) == u"lines"_s;
        if (args.at(4) == u"edit"_s)
            return runEdit(size, lines);
        return runLoad(size, lines, args.at(4) == u"load-propal"_s);
    }
    if (args.size() == 3 && args.at(1) == u"--run-big"_s)
        return runBig(args.at(2).toLongLong());
    return runAll();
}
