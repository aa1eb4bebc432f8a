// A key typed, and its undo, in a long page and a short one: the tool's window
// against a plain Qt window showing the same text in the same widget types
// (QPlainTextEdit and QTextEdit, with Qt's own undo), from the key to the end
// of the repaint. Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
//
//   edit_bench [--benchmark_...]   the timings: BM_Key and BM_Undo, each
//                                  /tool and /plain, on 500 characters, on
//                                  2,000,000 in lines and on one word of 2,000,000
//   edit_bench --peak              the peak memory (VmHWM) of each, in a process
//                                  of its own, with a word of 2,000,000
//                                  characters in ref, propal and lettres, a key
//                                  typed in ref and undone
//   edit_bench --peak-of tool|plain PATH   one of those processes, the tool
//                                  on the page file at PATH

#include "offscreen.h"
#include "pagefile.h"
#include "peakmemory.h"
#include "ui/layout.h"
#include "ui/textboxes.h"
#include "windowdriver.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

enum class Text { Short, Lines, Word };

QString textOf(Text kind)
{
    if (kind == Text::Short) {
        QString text;
        while (text.size() < 500)
            text += u"Le cœur a ses raisons que la raison ne connaît point. "_s;
        text.truncate(500);
        return text;
    }
    QString text;
    text.reserve(2'000'000);
    while (text.size() < 2'000'000)
        text += kind == Text::Word ? u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s
                                   : u"LE CHAT DORT SUR LE MUR ET LE CHIEN AUSSI ABCDEFGHIJ\r\n"_s;
    text.truncate(2'000'000);
    return text;
}

// Where the key goes: the middle of the text, in the box that has the focus.
void cursorToMiddle(QPlainTextEdit *box)
{
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(box->document()->characterCount() / 2);
    box->setTextCursor(cursor);
}

// The subject of a benchmark: the tool's window on a page file holding the
// text in ref, or a plain window with the same boxes, the text in its ref.
class Subject
{
public:
    virtual ~Subject() = default;
    virtual bool ready() const = 0;
    virtual QPlainTextEdit *ref() const = 0;
    virtual QWidget *window() const = 0;
};

class ToolSubject : public Subject
{
public:
    explicit ToolSubject(const brelu::PageState &page)
    {
        if (!m_file.error.isEmpty() || !savePageFile(m_file.path, page).isEmpty())
            return;
        m_window = std::make_unique<Window>(m_file.path);
    }
    // On a page file written beforehand.
    explicit ToolSubject(const QString &path) : m_window(std::make_unique<Window>(path)) {}
    bool ready() const override { return m_window && m_window->started; }
    QPlainTextEdit *ref() const override { return m_window->ref(); }
    QWidget *window() const override { return &m_window->form; }

private:
    NewPageFile m_file;
    std::unique_ptr<Window> m_window;
};

// The tool's window as plain Qt makes it: every control of the layout, of
// the same type, place and font, the menus, the boxes' wrap modes as the tool
// sets them for their texts, and Qt's own undo in each box. The texts are
// copies of the page's, as a read from the page file would give them.
class PlainSubject : public Subject
{
public:
    explicit PlainSubject(const brelu::PageState &page)
    {
        auto *client = new QWidget;
        client->setFixedSize(brelu::ClientSize);
        m_window.setCentralWidget(client);
        m_window.setFont(brelu::sansFont(brelu::WindowPointSize));
        for (const brelu::ControlPlace &place : brelu::MainWindowControls) {
            QWidget *control = newControl(client, place);
            control->setObjectName(place.name.toString());
            control->setGeometry(brelu::placeOf(place));
            if (place.pointSize > 0)
                control->setFont(brelu::fontOf(place));
            if (const brelu::PageFields::Field *field = brelu::PageFieldNamed(place.name);
                field && field->kind == brelu::PageFields::Kind::Text) {
                const QString &shared = page.field(*field);
                const QString text(shared.constData(), shared.size());
                brelu::applyToEdit(control, [&text](auto *edit) {
                    edit->setTabChangesFocus(true);
                    edit->setWordWrapMode(brelu::WrapModeFor(text));
                    edit->setPlainText(text);
                });
            }
        }
        QMenu *menu = nullptr;
        for (const brelu::MenuEntry &entry : brelu::MainWindowMenus) {
            if (entry.opensMenu)
                menu = m_window.menuBar()->addMenu(entry.caption.toString());
            else
                menu->addAction(entry.caption.toString());
        }
        m_window.show();
        m_window.activateWindow();
        m_ready = QTest::qWaitForWindowActive(&m_window);
    }
    bool ready() const override { return m_ready; }
    QPlainTextEdit *ref() const override { return m_window.findChild<QPlainTextEdit *>(u"ref"_s); }
    QWidget *window() const override { return const_cast<QMainWindow *>(&m_window); }

private:
    static QWidget *newControl(QWidget *parent, const brelu::ControlPlace &place)
    {
        const QString caption = place.caption.toString();
        switch (place.kind) {
        case brelu::ControlKind::Label:
        case brelu::ControlKind::Count:
            return new QLabel(caption, parent);
        case brelu::ControlKind::TextBox:
            return new QPlainTextEdit(parent);
        case brelu::ControlKind::RichTextBox:
            return new QTextEdit(parent);
        case brelu::ControlKind::Button:
            return new QPushButton(caption, parent);
        case brelu::ControlKind::Frame:
            return new QFrame(parent);
        }
        return nullptr;
    }

    QMainWindow m_window;
    bool m_ready = false;
};

std::unique_ptr<Subject> subjectFor(bool tool, const brelu::PageState &page)
{
    if (tool)
        return std::make_unique<ToolSubject>(page);
    return std::make_unique<PlainSubject>(page);
}

// One key, or Ctrl+Z, in ref, up to the end of the window's repaint.
void press(const Subject &subject, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(subject.ref(), key, modifiers);
    QCoreApplication::processEvents();
    subject.window()->repaint();
}

void BM_Edit(benchmark::State &state, Text kind, bool tool, bool undo)
{
    brelu::PageState page;
    page.ref = textOf(kind);
    const std::unique_ptr<Subject> subject = subjectFor(tool, page);
    if (!subject->ready()) {
        state.SkipWithError("the window did not start");
        return;
    }
    subject->ref()->setFocus(Qt::MouseFocusReason);
    cursorToMiddle(subject->ref());
    const qsizetype length = subject->ref()->document()->characterCount();
    for (auto _ : state) {
        if (undo)
            state.PauseTiming();
        press(*subject, Qt::Key_E);
        if (!undo)
            continue;
        state.ResumeTiming();
        press(*subject, Qt::Key_Z, Qt::ControlModifier);
    }
    if (undo && subject->ref()->document()->characterCount() != length)
        state.SkipWithError("the undo did not take the key back");
}

#define EDIT_BENCH(name, kind, undo)                                                               \
    BENCHMARK_CAPTURE(BM_Edit, name##_tool, kind, true, undo)->Unit(benchmark::kMillisecond);      \
    BENCHMARK_CAPTURE(BM_Edit, name##_plain, kind, false, undo)->Unit(benchmark::kMillisecond)

EDIT_BENCH(key_500, Text::Short, false);
EDIT_BENCH(undo_500, Text::Short, true);
EDIT_BENCH(key_2M_lines, Text::Lines, false);
EDIT_BENCH(undo_2M_lines, Text::Lines, true);
EDIT_BENCH(key_2M_word, Text::Word, false);
EDIT_BENCH(undo_2M_word, Text::Word, true);

// The page of the peak runs: a 2,000,000-character word in ref, propal and lettres.
brelu::PageState longWordsPage()
{
    brelu::PageState page;
    page.ref = textOf(Text::Word);
    page.setPropal(page.ref);
    page.lettres = page.ref;
    return page;
}

// The tool starts on the page file at path, as the program does; the plain
// window is given the same texts.
int peakOf(bool tool, const QString &path)
{
    const std::unique_ptr<Subject> subject =
        tool ? std::make_unique<ToolSubject>(path) : subjectFor(false, longWordsPage());
    if (!subject->ready())
        return 1;
    subject->ref()->setFocus(Qt::MouseFocusReason);
    cursorToMiddle(subject->ref());
    press(*subject, Qt::Key_E);
    press(*subject, Qt::Key_Z, Qt::ControlModifier);
    std::printf("%lld\n", qlonglong(peakKilobytes()));
    return 0;
}

// Each subject's peak in a process of its own, three runs each.
int peaks()
{
    const QString self = QCoreApplication::applicationFilePath();
    const NewPageFile file;
    if (!file.error.isEmpty() || !savePageFile(file.path, longWordsPage()).isEmpty())
        return 1;
    long kb[2] = {0, 0};
    for (const bool tool : {true, false}) {
        std::printf("%-6s", tool ? "tool" : "plain");
        for (int run = 0; run < 3; ++run) {
            QProcess child;
            child.start(self, {u"--peak-of"_s, tool ? u"tool"_s : u"plain"_s, file.path});
            if (!child.waitForFinished(300'000) || child.exitCode() != 0)
                return 1;
            const long peak = child.readAllStandardOutput().trimmed().toLong();
            kb[tool ? 0 : 1] = std::max(kb[tool ? 0 : 1], peak);
            std::printf(" %8.1f MiB", peak / 1024.0);
        }
        std::printf("\n");
    }
    std::printf("VmHWM, 2M-character words: tool/plain %.3f (highest of 3; goal <= 1.10)\n",
                double(kb[0]) / double(kb[1]));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    benchsetup::offscreenUnlessTold();
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 2 && args.at(1) == u"--peak"_s)
        return peaks();
    if (args.size() == 4 && args.at(1) == u"--peak-of"_s)
        return peakOf(args.at(2) == u"tool"_s, args.at(3));
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
