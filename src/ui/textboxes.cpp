#include "textboxes.h"

#include "commands/pagecommands.h"
#include "pagetext.h"
#include "qtuserinterface.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QResizeEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <optional>

namespace brelu {

namespace {

// Beyond this many characters without a space, a line is broken anywhere: the
// search for a word boundary costs the rest of the run at every line.
constexpr qsizetype LongRun = 1000;
// A text this long overflows any box of the window: a box whose scroll bar
// comes as needed shows it before the text is written, or the text would be
// laid out once without it and again with it.
constexpr qsizetype OverflowingText = 20'000;
// A block this long keeps enough for its cursor, some 35 bytes a character,
// to be let go of once the box no longer needs it.
constexpr qsizetype LongBlock = 20'000;

// The selection whose offer source is, if it is one: the clipboard's, the
// selection's, or a drop from another program (Qt's drop data; a drag inside
// the program carries its own offer).
std::optional<Selection> selectionOf(const QMimeData *source)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (source == clipboard->mimeData(QClipboard::Clipboard))
        return Selection::Clipboard;
    if (clipboard->supportsSelection() && source == clipboard->mimeData(QClipboard::Selection))
        return Selection::Primary;
    if (source->inherits("QInternalMimeData"))
        return Selection::Drop;
    return std::nullopt;
}

// Fills plain with the plain text of source, the wrap mode of box fitted to
// it; false when there is nothing to insert. A text that would make the box's
// page text longer than FieldBound is refused through ui.
bool plainOffer(QWidget *box, const QTextDocument &document, const QTextCursor &cursor,
                const QMimeData *source, QMimeData &plain, UserInterface *ui)
{
    const SelectionText offer = TextOffered(source);
    if (offer.status != SelectionText::Status::Text &&
        offer.status != SelectionText::Status::TooLong)
        return false;
    const qsizetype inserted = offer.status == SelectionText::Status::Text
                                   ? WithCrLfBreaks(offer.text).size()
                                   : offer.length;
    const qsizetype length = PageLength(document) - SelectedPageLength(cursor) + inserted;
    if (length > FieldBound) {
        // Once the paste's or the drop's event is over: a drag's source waits on its end.
        if (ui) {
            QMetaObject::invokeMethod(
                box, [ui, refusal = FieldTooLong(length)] { ui->showRefusal(refusal); },
                Qt::QueuedConnection);
        }
        return false;
    }
    PrepareWrapMode(box, offer.text);
    plain.setText(offer.text);
    return true;
}

} // namespace

bool OffersText(const QMimeData *source)
{
    if (!source)
        return false;
    // Qt's look at the clipboard's formats waits on its owner; a drop's
    // formats came with the drag.
    if (const auto selection = selectionOf(source); selection && *selection != Selection::Drop) {
        if (const auto offered = SelectionOffersText(*selection);
            offered != SelectionText::Status::Unread)
            return offered == SelectionText::Status::Text;
    }
    return source->hasText();
}

SelectionText TextOffered(const QMimeData *source)
{
    if (!source)
        return {SelectionText::Status::Nothing, {}, 0};
    if (const auto selection = selectionOf(source)) {
        if (SelectionText read = ReadSelectionText(*selection);
            read.status != SelectionText::Status::Unread)
            return read;
    }
    // The program's own offer, or another platform's: Qt reads it.
    if (!source->hasText())
        return {SelectionText::Status::Nothing, {}, 0};
    QString text = source->text();
    const qsizetype length = text.size();
    if (length > FieldBound)
        return {SelectionText::Status::TooLong, {}, length};
    return {text.isEmpty() ? SelectionText::Status::Nothing : SelectionText::Status::Text,
            std::move(text), length};
}

QTextOption::WrapMode WrapModeFor(const QString &text)
{
    return WrapModeFor(LongRunCount(text));
}

QTextOption::WrapMode WrapModeFor(qsizetype longRuns)
{
    return longRuns > 0 ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

qsizetype LongRunCount(QStringView text)
{
    qsizetype runs = 0;
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run == LongRun + 1)
            ++runs;
    }
    return runs;
}

qsizetype LongRunCount(qsizetype count, const QString &before, const QString &text,
                       const TextChange &change)
{
    // A text mostly removed, as when a box is emptied: the new one is the
    // shorter walk.
    if (change.removed >= text.size())
        return LongRunCount(text);
    // The runs the change touches, each side taken as far as its first space
    // or one character past the bound: a run cut there is long all the same.
    qsizetype left = change.at;
    while (left > 0 && change.at - left <= LongRun && !before.at(left - 1).isSpace())
        --left;
    const qsizetype end = change.at + change.removed;
    qsizetype right = 0;
    while (end + right < before.size() && right <= LongRun && !before.at(end + right).isSpace())
        ++right;
    const QStringView was = QStringView(before).sliced(left, end + right - left);
    const QStringView is =
        QStringView(text).sliced(left, change.at + change.inserted + right - left);
    return count - LongRunCount(was) + LongRunCount(is);
}

bool ShowChangedStretch(QTextDocument &document, const QString &shown, const QString &text,
                        bool onlyIfSmall)
{
    return ShowChangedStretch(document, shown, text, StretchEnds(shown, commonEnds(shown, text)),
                              onlyIfSmall, false);
}

CommonEnds StretchEnds(const QString &shown, CommonEnds ends)
{
    auto &[prefix, suffix] = ends;
    if (prefix > 0 && (shown.at(prefix - 1) == u'\r' || shown.at(prefix - 1).isHighSurrogate()))
        --prefix;
    if (suffix > 0 && (shown.at(shown.size() - suffix) == u'\n' ||
                       shown.at(shown.size() - suffix).isLowSurrogate()))
        --suffix;
    return ends;
}

bool ShowChangedStretch(QTextDocument &document, const QString &shown, const QString &text,
                        CommonEnds ends, bool onlyIfSmall, bool byBlocks)
{
    const auto [prefix, suffix] = ends;
    const qsizetype removed = shown.size() - prefix - suffix;
    const qsizetype inserted = text.size() - prefix - suffix;
    if (shown.isEmpty() || text.isEmpty() ||
        (onlyIfSmall && (removed > shown.size() / 2 || inserted > text.size() / 2)))
        return false;
    const auto position = [&](qsizetype index) {
        return int(byBlocks ? DocumentPosition(document, index) : DocumentPosition(shown, index));
    };
    QTextCursor cursor(&document);
    cursor.setPosition(position(prefix));
    cursor.setPosition(position(shown.size() - suffix), QTextCursor::KeepAnchor);
    cursor.insertText(text.mid(prefix, inserted), QTextCharFormat());
    return true;
}

void PlaceBeforeShow(QAbstractScrollArea *box)
{
    for (QWidget *widget : {static_cast<QWidget *>(box), box->viewport()}) {
        if (widget->testAttribute(Qt::WA_PendingResizeEvent)) {
            widget->setAttribute(Qt::WA_PendingResizeEvent, false);
            QResizeEvent resize(widget->size(), QSize());
            QCoreApplication::sendEvent(widget, &resize);
        }
    }
}

void ReleaseCursorBlock(QWidget *box)
{
    // The box that has the focus, or will have it once its window shows,
    // draws its cursor with them; a rich-text box not shown yet works them
    // out again when it shows.
    if (box->window()->focusWidget() == box ||
        (qobject_cast<QTextEdit *>(box) && !box->isVisible()))
        return;
    const QTextBlock block =
        applyToEdit(box, [](auto *edit) { return edit->textCursor().block(); });
    QTextLayout *layout = block.layout();
    if (block.length() <= LongBlock || !layout || layout->lineCount() == 0)
        return;
    // The end of a layout lets go of all but its lines, as after any layout
    // of the block; asking for a line first makes sure there is one to end.
    layout->lineForTextPosition(0);
    layout->endLayout();
}

namespace {
void setWrapMode(QWidget *box, QTextOption::WrapMode mode)
{
    applyToEdit(box, [mode](auto *edit) {
        if (edit->wordWrapMode() != mode)
            edit->setWordWrapMode(mode);
    });
}

} // namespace

void PrepareWrapMode(QWidget *box, const QString &text)
{
    PrepareWrapMode(box, WrapModeFor(text), text.size());
}

void PrepareWrapMode(QWidget *box, QTextOption::WrapMode mode, qsizetype length)
{
    if (mode == QTextOption::WrapAnywhere)
        setWrapMode(box, QTextOption::WrapAnywhere);
    if (auto *rich = qobject_cast<QTextEdit *>(box); rich && length > OverflowingText)
        rich->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void FitWrapMode(QWidget *box, QTextOption::WrapMode mode, qsizetype length)
{
    setWrapMode(box, mode);
    if (auto *rich = qobject_cast<QTextEdit *>(box); rich && length <= OverflowingText)
        rich->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

template <typename Edit>
bool PlainPasteBox<Edit>::canInsertFromMimeData(const QMimeData *source) const
{
    return OffersText(source);
}

template <typename Edit> void PlainPasteBox<Edit>::insertFromMimeData(const QMimeData *source)
{
    // Qt's own path, on an offer that always holds its text.
    if (QMimeData plain;
        plainOffer(this, *this->document(), this->textCursor(), source, plain, m_ui))
        Edit::insertFromMimeData(&plain);
}

template class PlainPasteBox<QPlainTextEdit>;
template class PlainPasteBox<QTextEdit>;

} // namespace brelu
