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
//   text_bench --x11 [PROGRAM]      on the display of DISPLAY (and after the
//                                   tables above when DISPLAY is set): the
//                                   program itself (default: brelu beside
//                                   text_bench) on pastes and drops from the
//                                   xowner test helper's owners that hang,
//                                   stall or send up to 20 MB, its longest
//                                   freeze measured from outside (a
//                                   _NET_WM_PING every 20 ms: the longest wait
//                                   of one), and how long SIGTERM takes to end
//                                   it during a paste
//
// "Quitter" runs up to the end of the window, as the program ends then.
// Initialiser and Générer refuse such lengths with their message box.

#include "boxanswerer.h"
#include "pagefile.h"
#include "peakmemory.h"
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
#include <QThread>

#ifdef BRELU_TEXT_BENCH_X11
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <signal.h>
#endif

#include <chrono>
#include <cstdio>
#include <cstring>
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
    std::printf("peak MiB\t%lld\n", qlonglong(peakKilobytes() / 1024));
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
    std::printf("peak MiB\t%lld\n", qlonglong(peakKilobytes() / 1024));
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
    std::printf("peak MiB\t%lld\n", qlonglong(peakKilobytes() / 1024));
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

#ifdef BRELU_TEXT_BENCH_X11
// The program itself on an X display, watched and driven from outside: a
// connection of the bench's own that finds its window, types into it through
// XTEST and times its answers to _NET_WM_PING.
class X11Probe
{
public:
    using Clock = std::chrono::steady_clock;

    X11Probe() : m_c(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_c))
            qFatal("no X display");
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
        m_protocols = atom("WM_PROTOCOLS");
        m_ping = atom("_NET_WM_PING");
        m_pid = atom("_NET_WM_PID");
        // The answers to a ping go to the root window, to its structure's watchers.
        const uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_c, m_root, XCB_CW_EVENT_MASK, &events);
        xcb_flush(m_c);
    }
    ~X11Probe() { xcb_disconnect(m_c); }

    // The mapped top-level window of process pid, once it has one.
    xcb_window_t windowOf(qint64 pid, int timeoutMs = 15000)
    {
        const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (Clock::now() < end) {
            auto *tree = xcb_query_tree_reply(m_c, xcb_query_tree(m_c, m_root), nullptr);
            const xcb_window_t *children = tree ? xcb_query_tree_children(tree) : nullptr;
            for (int i = 0; tree && i < xcb_query_tree_children_length(tree); ++i) {
                auto *property = xcb_get_property_reply(
                    m_c, xcb_get_property(m_c, 0, children[i], m_pid, XCB_ATOM_CARDINAL, 0, 1),
                    nullptr);
                auto *attributes = xcb_get_window_attributes_reply(
                    m_c, xcb_get_window_attributes(m_c, children[i]), nullptr);
                const bool found =
                    property && xcb_get_property_value_length(property) == 4 &&
                    *static_cast<uint32_t *>(xcb_get_property_value(property)) == uint32_t(pid) &&
                    attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
                std::free(property);
                std::free(attributes);
                if (found) {
                    const xcb_window_t window = children[i];
                    std::free(tree);
                    return window;
                }
            }
            std::free(tree);
            QThread::msleep(20);
        }
        return XCB_WINDOW_NONE;
    }

    // Where a point of window is on the screen.
    QPoint onScreen(xcb_window_t window, QPoint at)
    {
        auto *place = xcb_translate_coordinates_reply(
            m_c, xcb_translate_coordinates(m_c, window, m_root, int16_t(at.x()), int16_t(at.y())),
            nullptr);
        const QPoint point = place ? QPoint(place->dst_x, place->dst_y) : at;
        std::free(place);
        return point;
    }

    // A click of the left button at a point of the screen.
    void click(QPoint at)
    {
        xcb_test_fake_input(m_c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(at.x()),
                            int16_t(at.y()), 0);
        xcb_test_fake_input(m_c, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_test_fake_input(m_c, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_flush(m_c);
    }

    // Ctrl+V in window, the keyboard's focus given to it first.
    void pasteKeys(xcb_window_t window)
    {
        xcb_set_input_focus(m_c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        const xcb_keycode_t control = keycode(0xffe3), v = keycode('v');
        for (const auto &[type, code] : {std::pair{XCB_KEY_PRESS, control},
                                         {XCB_KEY_PRESS, v},
                                         {XCB_KEY_RELEASE, v},
                                         {XCB_KEY_RELEASE, control}})
            xcb_test_fake_input(m_c, type, code, XCB_CURRENT_TIME, m_root, 0, 0, 0);
        xcb_flush(m_c);
    }

    // Pings window every 20 ms until it has answered every ping for a while
    // (at least settleMs after the start) or capMs has passed: the longest wait
    // of one ping, answered or not, in ms.
    qint64 freeze(xcb_window_t window, int settleMs = 1500, int capMs = 30000)
    {
        const Clock::time_point start = Clock::now();
        std::map<uint32_t, Clock::time_point> waiting;
        qint64 longest = 0;
        uint32_t next = 1;
        Clock::time_point nextPing = start;
        pollfd descriptor{xcb_get_file_descriptor(m_c), POLLIN, 0};
        for (;;) {
            const Clock::time_point now = Clock::now();
            const auto since = [&](Clock::time_point then) {
                return qint64(
                    std::chrono::duration_cast<std::chrono::milliseconds>(now - then).count());
            };
            if (!waiting.empty())
                longest = std::max(longest, since(waiting.begin()->second));
            const bool quiet = waiting.empty() || since(waiting.begin()->second) < 60;
            if ((since(start) >= settleMs && quiet) || since(start) >= capMs)
                return longest;
            if (now >= nextPing) {
                xcb_client_message_event_t ping = {};
                ping.response_type = XCB_CLIENT_MESSAGE;
                ping.format = 32;
                ping.window = window;
                ping.type = m_protocols;
                ping.data.data32[0] = m_ping;
                ping.data.data32[1] = next;
                ping.data.data32[2] = window;
                xcb_send_event(m_c, 0, window, XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char *>(&ping));
                xcb_flush(m_c);
                waiting[next++] = now;
                nextPing += std::chrono::milliseconds(20);
            }
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_c)) {
                const auto *answer = reinterpret_cast<xcb_client_message_event_t *>(event);
                if ((event->response_type & ~0x80) == XCB_CLIENT_MESSAGE &&
                    answer->type == m_protocols && answer->data.data32[0] == m_ping &&
                    answer->data.data32[2] == window) {
                    const auto it = waiting.find(answer->data.data32[1]);
                    if (it != waiting.end()) {
                        longest = std::max(longest, since(it->second));
                        waiting.erase(it);
                    }
                }
                std::free(event);
            }
            poll(&descriptor, 1, 5);
        }
    }

private:
    xcb_atom_t atom(const char *name)
    {
        auto *reply = xcb_intern_atom_reply(
            m_c, xcb_intern_atom(m_c, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    xcb_keycode_t keycode(xcb_keysym_t keysym)
    {
        const xcb_setup_t *setup = xcb_get_setup(m_c);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto *map = xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, uint8_t(count)), nullptr);
        xcb_keycode_t found = 0;
        if (map) {
            const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
            for (int i = 0; i < count * map->keysyms_per_keycode && !found; ++i) {
                if (syms[i] == keysym)
                    found = xcb_keycode_t(setup->min_keycode + i / map->keysyms_per_keycode);
            }
        }
        std::free(map);
        return found;
    }

    xcb_connection_t *m_c;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_protocols = XCB_ATOM_NONE, m_ping = XCB_ATOM_NONE, m_pid = XCB_ATOM_NONE;
};

// The cases of --x11, each on a fresh copy of the program beside an empty page.
int runX11(const QString &program)
{
    const QString owner = QCoreApplication::applicationDirPath() + u"/xowner"_s;
    if (!QFile::exists(program) || !QFile::exists(owner))
        qFatal("--x11 needs %s and %s (build brelu and xowner)", qPrintable(program),
               qPrintable(owner));
    struct Case
    {
        const char *name;
        QStringList owner;   // xowner's arguments; %W, %X and %Y the drop's window and place
        bool propal = false; // into propal, else into ref
        bool signal = false; // SIGTERM 200 ms after the paste
    };
    const QStringList words20M{u"clipboard"_s, u"incr"_s, u"20000000"_s};
    const Case cases[] = {
        {"TARGETS-only owner, Ctrl+V ref", {u"clipboard"_s, u"targets-only"_s}},
        {"stalled INCR, Ctrl+V ref", {u"clipboard"_s, u"stalled-incr"_s}},
        {"5 MB INCR, Ctrl+V ref", {u"clipboard"_s, u"incr"_s, u"5000000"_s}},
        {"5 MB INCR, Ctrl+V propal", {u"clipboard"_s, u"incr"_s, u"5000000"_s}, true},
        // About the longest text a field takes: words, no line break.
        {"1.9 MB INCR, Ctrl+V propal", {u"clipboard"_s, u"incr"_s, u"1900000"_s}, true},
        {"20 MB INCR, Ctrl+V ref", words20M},
        {"20 MB INCR, Ctrl+V propal", words20M, true},
        {"20 MB drop on propal", {u"drop"_s, u"20000000"_s, u"%W"_s, u"%X"_s, u"%Y"_s}, true},
        {"silent drag source, propal", {u"drop"_s, u"hang"_s, u"%W"_s, u"%X"_s, u"%Y"_s}, true},
        {"SIGTERM, stalled paste", {u"clipboard"_s, u"stalled-incr"_s}, false, true},
        {"SIGTERM, 20 MB paste in propal", words20M, true, true},
    };
    std::printf("\nthe program on X11, from outside (ms)\n");
    X11Probe probe;
    for (const Case &test : cases) {
        QTemporaryDir dir;
        const QString copy = dir.filePath(u"brelu"_s);
        if (!QFile::copy(program, copy) ||
            !brelu::PageStore::createDatabase(dir.filePath(u"brelu.mdb"_s)).isEmpty())
            qFatal("no copy of the program");
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.insert(u"HOME"_s, dir.path());
        env.insert(u"XDG_DATA_HOME"_s, dir.filePath(u"data"_s));
        run.setProcessEnvironment(env);
        run.start(copy, {});
        const xcb_window_t window =
            run.waitForStarted() ? probe.windowOf(run.processId()) : xcb_window_t(XCB_WINDOW_NONE);
        if (window == XCB_WINDOW_NONE)
            qFatal("the program shows no window");
        probe.freeze(window, 300); // started and idle
        // Halfway down ref or propal, below the menu bar.
        const QPoint at = probe.onScreen(window, test.propal ? QPoint(860, 300) : QPoint(175, 300));
        QStringList arguments = test.owner;
        arguments.replaceInStrings(u"%W"_s, QString::number(window))
            .replaceInStrings(u"%X"_s, QString::number(at.x()))
            .replaceInStrings(u"%Y"_s, QString::number(at.y()));
        QProcess source;
        source.start(owner, arguments);
        const bool drop = arguments.first() == u"drop"_s;
        if (!drop && !(source.waitForReadyRead(5000) && source.readLine().startsWith("ready")))
            qFatal("the owner did not start");
        QElapsedTimer clock;
        clock.start();
        if (!drop) {
            probe.click(at);
            probe.freeze(window, 200);
            clock.restart();
            probe.pasteKeys(window);
        }
        QString figure;
        if (test.signal) {
            QThread::msleep(200);
            clock.restart();
            ::kill(pid_t(run.processId()), SIGTERM);
            figure = run.waitForFinished(30000) ? QString::number(clock.elapsed()) : u"> 30000"_s;
            figure += u" to the end (code %1)"_s.arg(run.exitCode());
        } else {
            // Long enough to see the stalls that come back after the paste.
            figure = u"%1 longest wait of a ping"_s.arg(probe.freeze(window, 8000));
        }
        std::printf("%-32s | %s\n", test.name, qPrintable(figure));
        std::fflush(stdout);
        source.kill();
        source.waitForFinished();
        run.kill();
        run.waitForFinished();
    }
    return 0;
}

#endif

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
#ifdef BRELU_TEXT_BENCH_X11
    const QString beside = QCoreApplication::applicationDirPath();
    if (args.size() >= 2 && args.at(1) == u"--x11"_s)
        return runX11(args.size() > 2 ? args.at(2) : beside + u"/brelu"_s);
    const int code = runAll();
    // On an X display, the program's own freezes as well.
    if (code == 0 && !qEnvironmentVariableIsEmpty("DISPLAY") &&
        QFile::exists(beside + u"/xowner"_s) && QFile::exists(beside + u"/brelu"_s))
        return runX11(beside + u"/brelu"_s);
    return code;
#else
    return runAll();
#endif
}
