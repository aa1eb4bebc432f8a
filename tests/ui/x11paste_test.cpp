// Pastes and drops from other programs, through the real window on an X
// server (CTest runs it under xvfb-run): the owners of tests/ui/xowner.cpp
// that hang, stall or send more than a field holds.

#include "boxanswerer.h"
#include "commands/pagecommands.h"
#include "pagefiletest.h"
#include "windowdriver.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace {

enum class Way { CtrlVRef, CtrlVPropal, MenuPropal, MiddleClickPropal, RightClickPropal };

// A selection owner of its own, once it holds the selection (or has dropped).
struct Owner
{
    explicit Owner(const QStringList &arguments)
    {
        process.start(QCoreApplication::applicationDirPath() + u"/xowner"_s, arguments);
        ready = process.waitForStarted() && process.waitForReadyRead(10000) &&
                process.readLine().trimmed() == "ready";
    }
    ~Owner()
    {
        process.kill();
        process.waitForFinished();
    }
    QProcess process;
    bool ready = false;
};

// The box's text as the master reads it: its lines broken with LF.
QString shown(const brelu::Refusal &refusal)
{
    return QString(refusal.text).replace(u'\r', u'\n');
}

} // namespace

class X11PasteTest : public PageFileTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != u"xcb"_s)
            QSKIP("needs an X server");
    }
    void paste_data();
    void paste();
    void ownCopy();
    void drop_data();
    void drop();
};

void X11PasteTest::paste_data()
{
    QTest::addColumn<QStringList>("owner"); // how xowner offers, after the selection
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("pasted");    // what the field then holds
    QTest::addColumn<qsizetype>("tooLong"); // the length a box refuses, 0 for no box

    const QString words300k = [] {
        QString text;
        for (int i = 0; text.size() < 300'000; ++i)
            text += i % 8 == 7 ? u' ' : QChar(char16_t(u'A' + i % 26));
        return text;
    }();
    const struct
    {
        const char *name;
        QStringList owner;
        QString pasted;
        qsizetype tooLong;
    } owners[] = {
        {"text", {u"text"_s, u"le chat"_s}, u"le chat"_s, 0},
        {"TARGETS only", {u"targets-only"_s}, {}, 0},
        {"stalled INCR", {u"stalled-incr"_s}, {}, 0},
        {"300 kB INCR", {u"incr"_s, u"300000"_s}, words300k, 0},
        {"20 MB INCR", {u"incr"_s, u"20000000"_s}, {}, 20'000'000},
    };
    const struct
    {
        const char *name;
        Way way;
    } ways[] = {{"Ctrl+V in ref", Way::CtrlVRef},
                {"Ctrl+V in propal", Way::CtrlVPropal},
                {"menu in propal", Way::MenuPropal},
                {"middle click in propal", Way::MiddleClickPropal},
                {"right click on an empty propal", Way::RightClickPropal}};
    for (const auto &owner : owners) {
        for (const auto &way : ways) {
            QTest::addRow("%s, %s", owner.name, way.name)
                << owner.owner << way.way << owner.pasted << owner.tooLong;
        }
    }
}

// Each way in takes the text, or nothing once the owner stops answering,
// long before Qt's five-second waits; a text past the bound gives a box.
void X11PasteTest::paste()
{
    QFETCH(QStringList, owner);
    QFETCH(Way, way);
    QFETCH(QString, pasted);
    QFETCH(qsizetype, tooLong);

    Window w(m_file->path);
    QVERIFY(w.started);
    const QString selection = way == Way::MiddleClickPropal ? u"primary"_s : u"clipboard"_s;
    Owner source(QStringList{selection} + owner);
    QVERIFY(source.ready);
    BoxAnswerer answerer;

    QElapsedTimer clock;
    clock.start();
    switch (way) {
    case Way::CtrlVRef:
        w.press(w.ref(), Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::CtrlVPropal:
        w.press(w.propal(), Qt::Key_V, Qt::ControlModifier);
        break;
    case Way::MenuPropal: {
        std::unique_ptr<QMenu> menu(w.propal()->createStandardContextMenu());
        QAction *item = menu->findChild<QAction *>(u"edit-paste"_s);
        QVERIFY(item);
        if (item->isEnabled())
            item->trigger();
        break;
    }
    case Way::MiddleClickPropal:
        QTest::mouseClick(w.propal()->viewport(), Qt::MiddleButton);
        break;
    case Way::RightClickPropal:
        QTest::mouseClick(w.propal()->viewport(), Qt::RightButton);
        break;
    }
    const qint64 elapsed = clock.elapsed();
    QVERIFY2(elapsed < 4500, qPrintable(u"the window waited %1 ms"_s.arg(elapsed)));
    if (tooLong > 0)
        QTRY_COMPARE(answerer.count, 1);
    QCoreApplication::processEvents();
    QCOMPARE(answerer.count, tooLong > 0 ? 1 : 0);
    if (tooLong > 0)
        QCOMPARE(answerer.text, shown(brelu::FieldTooLong(tooLong)));
    const brelu::PageState &page = w.form.page();
    QCOMPARE(way == Way::CtrlVRef ? page.ref : page.propal(), pasted);
    QCOMPARE(way == Way::CtrlVRef ? page.propal() : page.ref, QString());
}

// The window's own copy, which only its event loop could hand over to a
// reader on another connection, pastes from memory.
void X11PasteTest::ownCopy()
{
    Window w(m_file->path);
    QVERIFY(w.started);
    w.type(w.ref(), u"le chat"_s);
    w.ref()->selectAll();
    QTest::keyClick(w.ref(), Qt::Key_C, Qt::ControlModifier);
    QTRY_VERIFY(QGuiApplication::clipboard()->ownsClipboard());
    w.press(w.propal(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(w.form.page().propal(), u"le chat"_s);
}

void X11PasteTest::drop_data()
{
    QTest::addColumn<QString>("size");    // xowner's; "hang" for a source that never sends
    QTest::addColumn<qsizetype>("taken"); // the length propal then holds
    QTest::addColumn<bool>("box");
    QTest::newRow("300 kB") << u"300000"_s << qsizetype(300'000) << false;
    QTest::newRow("20 MB") << u"20000000"_s << qsizetype(0) << true;
    QTest::newRow("a source that never sends") << u"hang"_s << qsizetype(0) << false;
}

// Another program's drop onto propal, its text sent by INCR: taken whole,
// refused in a box when it is past the bound, or nothing from a source that
// does not answer, once its first request has waited its time.
void X11PasteTest::drop()
{
    QFETCH(QString, size);
    QFETCH(qsizetype, taken);
    QFETCH(bool, box);
    Window w(m_file->path);
    QVERIFY(w.started);
    BoxAnswerer answerer;
    const QPoint at = w.propal()->mapToGlobal(w.propal()->rect().center());
    QProcess source;
    source.start(QCoreApplication::applicationDirPath() + u"/xowner"_s,
                 {u"drop"_s, size, QString::number(w.form.winId()), QString::number(at.x()),
                  QString::number(at.y())});
    QVERIFY(source.waitForStarted());
    QByteArray said;
    QTRY_VERIFY_WITH_TIMEOUT((said += source.readAll()).contains("ready"), 10000);
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY_WITH_TIMEOUT((said += source.readAll()).contains("finished"), 10000);
    QVERIFY2(clock.elapsed() < 2500, qPrintable(u"the drop took %1 ms"_s.arg(clock.elapsed())));
    if (box) {
        QTRY_COMPARE(answerer.count, 1);
        QCOMPARE(answerer.text, shown(brelu::FieldTooLong(size.toLongLong())));
    }
    QCOMPARE(answerer.count, box ? 1 : 0);
    QCOMPARE(w.form.page().propal().size(), taken);
    source.kill();
    source.waitForFinished();
}

QTEST_MAIN(X11PasteTest)
#include "x11paste_test.moc"
