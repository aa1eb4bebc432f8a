/*
 * Drives the plain and the rich text box through pastes, drops and length limits, then checks the
 * text functions behind them. Data rows name an offer and a way in; makeOffer builds the clipboard
 * or drag data, paste delivers it, and the box's text is compared with what the row expects.
 * forEachBox runs one check on a fresh box of each kind, so both must behave alike. The tests of
 * changed stretches, wrap mode and long runs show no box: they compare results with a row's
 * expectation or with a computation over the whole text.
 */
#include "ui/textboxes.h"

#include "commands/pagecommands.h"
#include "fakeui.h"
#include "model/bounds.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

using namespace Qt::StringLiterals;

namespace {

// The protected paste path of each box, for the offer that is no offer at all.
struct PlainProbe : brelu::TextBox
{
    using TextBox::canInsertFromMimeData;
    using TextBox::insertFromMimeData;
};
// The using declarations republish the members, so nullOffer can call them directly with a null
// pointer.
struct RichProbe : brelu::RichTextBox
{
    using RichTextBox::canInsertFromMimeData;
    using RichTextBox::insertFromMimeData;
};

// Text takes makeOffer's text argument and the two Bytes kinds its bytes argument; the other kinds
// ignore both, which is why their rows leave those columns empty.
enum class Offer { Empty, Image, Html, EmptyText, Text, Utf8Bytes, Utf16Bytes };
enum class Path { CtrlV, ContextMenu, Drop };
// Shared by paste_data and overBound_data, which cross their offers with it; the name becomes the
// second half of the row's name.
const struct
{
    const char *name;
    Path path;
} Paths[] = {{"Ctrl+V", Path::CtrlV}, {"menu", Path::ContextMenu}, {"drop", Path::Drop}};

// A fresh offer each time: the clipboard and a drag take ownership of theirs.
QMimeData *makeOffer(Offer offer, const QString &text, const QByteArray &bytes)
{
    // The caller receives a raw pointer that nobody owns yet and must hand it on exactly once, as
    // paste does.
    auto *data = new QMimeData;
    switch (offer) {
    case Offer::Empty:
        break;
    case Offer::Image:
        data->setImageData(QImage(4, 4, QImage::Format_RGB32));
        break;
    case Offer::Html:
        data->setHtml(u"<b>gras</b>"_s);
        break;
    case Offer::EmptyText:
        data->setText(QString());
        break;
    case Offer::Text:
        data->setText(text);
        break;
    // Raw bytes go in undecoded, so turning them into text, invalid sequences included, is left to
    // whoever reads the offer.
    case Offer::Utf8Bytes:
        data->setData(u"text/plain"_s, bytes);
        break;
    case Offer::Utf16Bytes:
        data->setData(u"text/plain;charset=utf-16"_s, bytes);
        break;
    }
    return data;
}

// Runs check(box) on a fresh box of each kind, the plain one and the rich
// one, and stops at the first that fails.
template <typename Check> void forEachBox(Check check)
{
    {
        // The inner scope destroys the plain box before the rich one is made, so the two never
        // compete for focus or exposure.
        brelu::TextBox plain;
        check(plain);
    }
    // A failing QVERIFY or QCOMPARE returns from the check alone, not from this function, so the
    // failure has to be asked for here. The message tells which box it was, since the row's name
    // does not.
    if (QTest::currentTestFailed()) {
        qInfo("in the plain box");
        return;
    }
    brelu::RichTextBox rich;
    // Rows expect the same plain result from both boxes; the HTML offer, for one, must insert
    // nothing here too.
    rich.setAcceptRichText(false);
    check(rich);
    if (QTest::currentTestFailed())
        qInfo("in the rich box");
}

// Consumes the offer: the clipboard takes it in the first two cases, the unique_ptr in the third.
// Members of TextBoxesTest must call it as ::paste, because the test slot of the same name hides
// it.
template <typename Box> void paste(Box *box, Path path, QMimeData *offer)
{
    QWidget *viewport = box->viewport();
    switch (path) {
    case Path::CtrlV:
        QGuiApplication::clipboard()->setMimeData(offer);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        break;
    case Path::ContextMenu: {
        QGuiApplication::clipboard()->setMimeData(offer);
        // The menu is created after the clipboard is filled, because the paste item's enabled
        // state is settled on creation. The caller owns a standard context menu, hence the
        // unique_ptr.
        std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
        QAction *pasteItem = menu->findChild<QAction *>(u"edit-paste"_s);
        QVERIFY(pasteItem);
        // A disabled item is a proper outcome for an offer with nothing to insert; the text then
        // stays as it was and the caller's comparison decides.
        if (pasteItem->isEnabled())
            pasteItem->trigger();
        break;
    }
    case Path::Drop: {
        // Drag events merely borrow the data, so it must live until the drop has been delivered
        // and be deleted here afterwards.
        std::unique_ptr<QMimeData> owned(offer);
        const QPointF at = viewport->rect().center();
        // Enter, move and drop go to the viewport in the order of a real drag, since a widget that
        // has not accepted the drag is not expected to get the drop.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, offer, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, offer, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &move);
        QDropEvent drop(at, Qt::CopyAction, offer, Qt::LeftButton, {});
        QCoreApplication::sendEvent(viewport, &drop);
        break;
    }
    }
}

} // namespace

class TextBoxesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void paste_data();
    void paste();
    void nullOffer();
    void overBound_data();
    void overBound();
    void changedStretch_data();
    void changedStretch();
    void wrapMode_data();
    void wrapMode();
    void longRunsAfterAnEdit_data();
    void longRunsAfterAnEdit();
    void releasedCursorBlock();
};

// Ten offers crossed with three ways in give thirty rows.
void TextBoxesTest::paste_data()
{
    QTest::addColumn<Offer>("offer");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("inserted"); // as the box shows it, "" for nothing
    QTest::addColumn<Path>("path");

    // The literal operator receives the length, so the string keeps all three characters; a
    // conversion from a plain char pointer would stop at the NUL.
    const QString nul = u"x\0y"_s;
    const QString loneSurrogate = u"x"_s + QChar(0xD800) + u"y"_s;
    const QString longLine(200'000, u'M');
    // The length is explicit and counts x, two bytes that never occur in UTF-8, y, and a lead byte
    // whose continuation is cut off. The row expects whatever QString::fromUtf8 makes of them.
    const QByteArray badUtf8("x\xff\xfey\xc3", 5);
    // For the text row, the CR LF offered reads back as a single LF. The UTF-16 row has three
    // bytes, an odd number that cannot form whole 16-bit units, and expects nothing inserted.
    const struct
    {
        const char *name;
        Offer offer;
        QString text;
        QByteArray bytes;
        QString inserted;
    } offers[] = {
        {"no format (empty clipboard)", Offer::Empty, {}, {}, {}},
        {"image only", Offer::Image, {}, {}, {}},
        {"HTML only", Offer::Html, {}, {}, {}},
        {"empty text", Offer::EmptyText, {}, {}, {}},
        {"text", Offer::Text, u"é\r\nb"_s, {}, u"é\nb"_s},
        {"NUL characters", Offer::Text, nul, {}, nul},
        {"lone surrogate", Offer::Text, loneSurrogate, {}, loneSurrogate},
        {"invalid UTF-8", Offer::Utf8Bytes, {}, badUtf8, QString::fromUtf8(badUtf8)},
        {"UTF-16 bytes only", Offer::Utf16Bytes, {}, QByteArray("x\0y", 3), {}},
        {"very long line", Offer::Text, longLine, {}, longLine},
    };
    for (const auto &offer : offers) {
        for (const auto &path : Paths) {
            QTest::addRow("%s, %s", offer.name, path.name)
                << offer.offer << offer.text << offer.bytes << offer.inserted << path.path;
        }
    }
}

// Each way in inserts the offer's plain text, or nothing: between "a" and "b"
// where the cursor stands, after "ab" where a drop lands below the text.
void TextBoxesTest::paste()
{
    QFETCH(Offer, offer);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, inserted);
    QFETCH(Path, path);
    // With the text row's "é", line break, "b", a paste gives "aé", break, "bb", and a drop gives
    // "abé", break, "b".
    const QString expected = path == Path::Drop ? u"ab"_s + inserted : u"a"_s + inserted + u"b"_s;

    forEachBox([&](auto &box) {
        box.setPlainText(u"ab"_s);
        box.show();
        // The drop aims at the centre of the viewport and keys need a live widget, so the box has
        // to be on screen before the offer is delivered.
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Start and then one step right puts the cursor between "a" and "b"; a drop ignores this
        // position and goes by the pointer.
        box.moveCursor(QTextCursor::Start);
        box.moveCursor(QTextCursor::Right);
        ::paste(&box, path, makeOffer(offer, text, bytes));
        QCOMPARE(box.toPlainText(), expected);
    });
}

// The offer that crashes Qt 6.4's own text controls.
void TextBoxesTest::nullOffer()
{
    PlainProbe plain;
    RichProbe rich;
    plain.setPlainText(u"ab"_s);
    rich.setPlainText(u"ab"_s);
    QVERIFY(!plain.canInsertFromMimeData(nullptr));
    QVERIFY(!rich.canInsertFromMimeData(nullptr));
    // Called although canInsertFromMimeData has just refused: insertion must withstand a null
    // offer by itself, without relying on that earlier answer.
    plain.insertFromMimeData(nullptr);
    rich.insertFromMimeData(nullptr);
    QCOMPARE(plain.toPlainText(), u"ab"_s);
    QCOMPARE(rich.toPlainText(), u"ab"_s);
}

void TextBoxesTest::overBound_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("selectAll"); // the paste replaces the box's "ab"
    QTest::addColumn<Path>("path");
    QTest::addColumn<qsizetype>("length"); // the field's length it would give, 0 when it fits

    // The box already holds "ab", so FieldBound - 2 letters fill it exactly. In the line break
    // row, FieldBound - 3 letters, a break counted as two and "ab" make FieldBound + 1. In the
    // selection row, FieldBound letters replace "ab" and just fit.
    const QString fits(brelu::FieldBound - 2, u'A');
    const struct
    {
        const char *name;
        QString text;
        bool selectAll;
        qsizetype length;
    } offers[] = {
        {"up to the bound", fits, false, 0},
        {"one over", fits + u'A', false, brelu::FieldBound + 1},
        // A line break is the CR LF pair of the page.
        {"a line break counts two", fits.chopped(1) + u'\n', false, brelu::FieldBound + 1},
        {"the bound once the selection is replaced", fits + u"AA"_s, true, 0},
    };
    for (const auto &offer : offers) {
        for (const auto &path : Paths) {
            if (offer.selectAll && path.path == Path::Drop)
                continue; // a drop lands at the pointer, replacing nothing
            QTest::addRow("%s, %s", offer.name, path.name)
                << offer.text << offer.selectAll << path.path << offer.length;
        }
    }
}

// A paste or a drop that would make the field longer than the bound inserts
// nothing and says so once, with the length and the bound.
void TextBoxesTest::overBound()
{
    QFETCH(QString, text);
    QFETCH(bool, selectAll);
    QFETCH(Path, path);
    QFETCH(qsizetype, length);

    FakeUi ui; // outlives both boxes, which keep a pointer to it
    forEachBox([&](auto &box) {
        // One FakeUi serves both boxes, so the plain box's message must go before the rich box is
        // checked.
        ui.messages.clear();
        box.setUserInterface(&ui);
        box.setPlainText(u"ab"_s);
        if (selectAll)
            box.selectAll();
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        ::paste(&box, path, makeOffer(Offer::Text, text, {}));
        // Lets queued events run before the messages are counted, so one that is posted for later
        // is counted too.
        QCoreApplication::processEvents();
        const QString shown = box.toPlainText();
        if (length == 0) {
            // The rows that fit contain no line break, so the box's character count can be
            // compared with the length of the text directly.
            QCOMPARE(shown.size(), selectAll ? text.size() : text.size() + 2);
            QCOMPARE(ui.messages.size(), 0);
        } else {
            QCOMPARE(shown, u"ab"_s);
            // Must come before the two lines below: a failed comparison returns, which keeps
            // messages[0] from being read out of an empty list.
            QCOMPARE(ui.messages.size(), 1);
            QCOMPARE(ui.messages[0].text, brelu::FieldTooLong(length).text);
            QCOMPARE(ui.messages[0].icon, FakeUi::Icon::Warning);
        }
    });
}

void TextBoxesTest::changedStretch_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("partly"); // only a stretch is rewritten, in a plain-text box
    const QString smile = u"\U0001F600"_s;
    // Here the texts share everything before the "d" and everything after it, so a single letter
    // is left to rewrite. The three rows expecting false have no common start or end at all.
    QTest::newRow("one letter upper-cased") << u"AB\r\ncd\r\nEF"_s << u"AB\r\ncD\r\nEF"_s << true;
    QTest::newRow("from nothing") << QString() << u"A\r\nB"_s << false;
    QTest::newRow("to nothing") << u"A\r\nB"_s << QString() << false;
    QTest::newRow("all changed") << u"abcd"_s << u"ABCD"_s << false;
    // All six old characters match the start of the new text and also its end. The two matches
    // must not be allowed to overlap, or the stretch would get a negative length.
    QTest::newRow("same ends, longer middle") << u"ABABAB"_s << u"ABABABAB"_s << true;
    QTest::newRow("LF becomes CR LF") << u"AAA\nBBB"_s << u"AAA\r\nBBB"_s << true;
    // The difference lies inside a CR LF pair, which the document holds as one paragraph break, so
    // a stretch cut between the two characters would have no matching place there.
    QTest::newRow("CR LF becomes CR") << u"AAA\r\nBBB"_s << u"AAA\rBBB"_s << true;
    QTest::newRow("CR LF becomes a space") << u"AAA\r\nBBB"_s << u"AAA BBB"_s << true;
    QTest::newRow("break added before LF") << u"AAAA\nBBBB"_s << u"AAAA\r\n\nBBBB"_s << true;
    // The smile is the pair D83D DE00 and the new character D83D DE01. Only the second half
    // differs, yet a pair must be replaced whole.
    QTest::newRow("surrogate pair changed")
        << u"AAA"_s + smile + u"BBB"_s << u"AAA"_s + QChar(0xD83D) + QChar(0xDE01) + u"BBB"_s
        << true;
    QTest::newRow("line separator and no-break space")
        << u"A\u2028B\u00A0C"_s << u"A\u2028b\u00A0C"_s << true;
}

// The document ends as one written whole with the new text.
void TextBoxesTest::changedStretch()
{
    QFETCH(QString, shown);
    QFETCH(QString, text);
    QFETCH(bool, partly);
    QTextDocument document;
    document.setPlainText(shown);
    // Raw text keeps no-break spaces and line separators, which toPlainText would turn into
    // ordinary spaces and line feeds and so hide a change to them.
    const QString before = document.toRawText();
    QCOMPARE(brelu::ShowChangedStretch(document, shown, text, true), partly);
    if (!partly)
        QCOMPARE(document.toRawText(), before);
    else {
        QTextDocument whole;
        whole.setPlainText(text);
        QCOMPARE(document.toRawText(), whole.toRawText());
        QCOMPARE(document.blockCount(), whole.blockCount());
    }
}

void TextBoxesTest::wrapMode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTextOption::WrapMode>("mode");
    const auto words = QTextOption::WrapAtWordBoundaryOrAnywhere;
    QTest::newRow("empty") << QString() << words;
    // 800,000 characters, but no run longer than seven letters: the length of the runs decides,
    // not that of the text.
    QTest::newRow("a page of words") << QString(u"ABCDEFG "_s).repeated(100'000) << words;
    QTest::newRow("1000 letters") << QString(1000, u'A') << words;
    // One letter past the previous row: a run of 1000 still wraps at words, 1001 does not.
    QTest::newRow("1001 letters") << QString(1001, u'A') << QTextOption::WrapAnywhere;
    QTest::newRow("long word after lines")
        << u"AB CD\r\n"_s.repeated(100) + QString(5000, u'A') << QTextOption::WrapAnywhere;
}

// Word wrap for ordinary texts; one long unbroken run breaks anywhere.
void TextBoxesTest::wrapMode()
{
    QFETCH(QString, text);
    QFETCH(QTextOption::WrapMode, mode);
    QCOMPARE(brelu::WrapModeFor(text), mode);
}

// The count of long runs after an edit, from the runs around it, is the count
// a walk of the whole new text finds.
void TextBoxesTest::longRunsAfterAnEdit_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    // 600 letters are under the limit of 1000 shown by wrapMode_data, but two such runs joined are
    // over it, as is the other run of 1200.
    const QString run(600, u'A');
    const QString longRun(1200, u'L');
    QTest::newRow("a space removed joins two runs") << run + u' ' + run << 600 << 1 << QString();
    QTest::newRow("a space removed joins two long runs")
        << longRun + u' ' + longRun << 1200 << 1 << QString();
    QTest::newRow("a space splits a long run") << longRun << 600 << 0 << u" "_s;
    // Splitting at 100 leaves runs of 100 and 1100, so the count stays at one, while the split at
    // 600 above leaves two short runs and none long.
    QTest::newRow("a space leaves one side long") << longRun << 100 << 0 << u" "_s;
    QTest::newRow("the letter that makes a run long")
        << u"x "_s + QString(1000, u'A') << 2 << 0 << u"A"_s;
    // Position 1203 is the space between "ab" and "cd", so the edit makes "abXYcd" and leaves the
    // long run, which ends at 1200, untouched.
    QTest::newRow("an edit away from a long run") << longRun + u" ab cd"_s << 1203 << 1 << u"XY"_s;
    QTest::newRow("a long run pasted between words") << u"ab cd"_s << 3 << 0 << longRun;
    QTest::newRow("a long run deleted whole")
        << u"ab "_s + longRun + u" cd"_s << 3 << 1200 << QString();
    // Replacing both characters of the break with a hyphen joins 600 + 1 + 600 letters into one
    // run of 1201.
    QTest::newRow("line breaks end runs") << run + u"\r\n"_s + run << 600 << 2 << u"-"_s;
}

void TextBoxesTest::longRunsAfterAnEdit()
{
    QFETCH(QString, before);
    QFETCH(int, at);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    // QString::replace works in place, so it is given a copy; before is still needed as it was.
    const QString after = QString(before).replace(at, removed, inserted);
    const brelu::TextChange change{at, removed, inserted.size()};
    QCOMPARE(brelu::LongRunCount(brelu::LongRunCount(before), before, after, change),
             brelu::LongRunCount(after));
    // The stretch taken wider than the edit counts the same.
    const brelu::TextChange wider{0, before.size(), after.size()};
    // Here the change covers both texts from end to end, so the old count has to be wholly taken
    // back and counted anew.
    QCOMPARE(brelu::LongRunCount(brelu::LongRunCount(before), before, after, wider),
             brelu::LongRunCount(after));
}

// A long word let go of in a box without the focus keeps its lines: the box
// shows the same and its cursor still places and types.
void TextBoxesTest::releasedCursorBlock()
{
    forEachBox([](auto &box) {
        QWidget window;
        auto *other = new QWidget(&window);
        box.setParent(&window);
        // The box belongs to forEachBox's stack, yet a widget deletes its children. Declared after
        // window, this guard runs before window is destroyed, on a failed check as well, and takes
        // the box out in time.
        const auto unparent = qScopeGuard([&box] { box.setParent(nullptr); });
        box.setGeometry(0, 0, 200, 120);
        window.resize(220, 140);
        box.setWordWrapMode(QTextOption::WrapAnywhere);
        box.setPlainText(QString(30'000, u'A'));
        other->setFocusPolicy(Qt::StrongFocus);
        // Gives the focus to the sibling, so the box is without it when its block is released.
        other->setFocus();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QTextBlock block = box.document()->firstBlock();
        // Line count, picture and cursor rectangle are all taken before the release, to be
        // compared with the same three after it.
        const int lines = block.layout()->lineCount();
        const QImage before = box.grab().toImage();
        const QRect cursor = box.cursorRect();
        brelu::ReleaseCursorBlock(&box);
        QCOMPARE(block.layout()->lineCount(), lines);
        QCOMPARE(box.grab().toImage(), before);
        QCOMPARE(box.cursorRect(), cursor);
        box.setFocus();
        QTest::keyClick(&box, Qt::Key_B);
        // setPlainText left the cursor at the start, so the typed letter comes before the 30,000
        // others.
        QCOMPARE(box.toPlainText(), u'b' + QString(30'000, u'A'));
    });
}

QTEST_MAIN(TextBoxesTest)
#include "textboxes_test.moc"
