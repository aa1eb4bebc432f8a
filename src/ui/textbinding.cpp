#include "textbinding.h"

#include "layout.h"
#include "textboxes.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <span>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {

// Each text field and the row of MainWindowControls of the box that shows
// it, named after it, in the table's order: a text field without a text box
// of its name does not compile.
struct TextBoxRow
{
    TextField field;
    std::size_t row;
};

constexpr auto TextBoxRows = []() consteval
{
    std::array<TextBoxRow, PageTextFieldCount> rows{};
    std::size_t i = 0;
    for (const PageFields::Field &field : PageFieldTable) {
        if (field.kind != PageFields::Kind::Text)
            continue;
        const std::size_t row = rowNamed(MainWindowControls, field.name);
        const ControlKind kind = MainWindowControls[row].kind;
        if (kind != ControlKind::TextBox && kind != ControlKind::RichTextBox)
            throw "a text field's control is no text box";
        rows[i++] = {&field, row};
    }
    return rows;
}
();

} // namespace

TextBinding::TextBinding(Typed typed) : m_typed(std::move(typed)) {}

void TextBinding::bind(const std::vector<QWidget *> &controls, QAction *undo, QAction *redo)
{
    m_undo = undo;
    m_redo = redo;
    for (const TextBoxRow &row : TextBoxRows)
        bind(row.field, controls.at(row.row));
}

QList<QWidget *> TextBinding::boxes() const
{
    QList<QWidget *> boxes;
    for (const View &view : std::span(m_views).first(m_bound))
        boxes.append(view.control);
    return boxes;
}

void TextBinding::bind(TextField field, QWidget *box)
{
    View &view = m_views.at(m_bound++);
    view.field = field;
    view.control = box;
    applyToEdit(box, [this, &view](auto *edit) {
        using Edit = std::remove_pointer_t<decltype(edit)>;
        view.document = edit->document();
        edit->setUndoRedoEnabled(false);
        view.typed = !edit->isReadOnly();
        if (!view.typed)
            return;
        // Typing and pasting reach the page at once.
        connect(view.document, &QTextDocument::contentsChange, this,
                [this, &view](int position, int removed, int added) {
                    documentEdited(view, position, removed, added);
                });
        connect(edit, &Edit::textChanged, this, [this, &view] { typedIn(view); });
        edit->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(edit, &QWidget::customContextMenuRequested, this,
                [this, edit](const QPoint &place) { showMenu(edit, place); });
    });
}

void TextBinding::showMenu(QWidget *box, const QPoint &place)
{
    const std::unique_ptr<QMenu> menu(
        applyToEdit(box, [](auto *edit) { return edit->createStandardContextMenu(); }));
    // The box's own items would undo a history it does not keep.
    for (QAction *item : menu->actions()) {
        const QString name = item->objectName();
        if (name == u"edit-undo" || name == u"edit-redo") {
            menu->insertAction(item, name == u"edit-undo" ? m_undo : m_redo);
            menu->removeAction(item);
        }
    }
    menu->exec(static_cast<QAbstractScrollArea *>(box)->viewport()->mapToGlobal(place));
}

void TextBinding::show(const PageState &page)
{
    // The rich-text box last: it keeps what its cursor needs until the window
    // shows, and the other boxes are laid out while only the focused one's is
    // kept.
    const std::span<View> views = std::span(m_views).first(m_bound);
    for (const bool rich : {false, true}) {
        for (View &view : views) {
            if (bool(qobject_cast<QTextEdit *>(view.control)) == rich)
                showText(view, page.field(*view.field));
        }
    }
    m_knownChange.reset();
}

void TextBinding::expect(TextField field, const QString &from, const TextChange &change)
{
    m_knownChange = KnownChange{field, from, change};
}

void TextBinding::placeCursor(QWidget *box, qsizetype index)
{
    for (View &view : std::span(m_views).first(m_bound)) {
        if (view.control != box)
            continue;
        QTextCursor cursor(view.document);
        cursor.setPosition(int(view.exact ? DocumentPosition(*view.document, index)
                                          : DocumentPosition(view.page, index)));
        applyToEdit(view.control, [&cursor](auto *edit) { edit->setTextCursor(cursor); });
    }
}

void TextBinding::markWord(QTextEdit *box, qsizetype start, qsizetype end, const QColor &colour)
{
    const QString *text = nullptr;
    for (const View &view : std::span(m_views).first(m_bound)) {
        if (view.control == box)
            text = &view.page;
    }
    if (!text)
        return;
    const int last = box->document()->characterCount() - 1;
    QTextCursor cursor(box->document());
    cursor.setPosition(std::clamp(int(DocumentPosition(*text, start)), 0, last));
    cursor.setPosition(std::clamp(int(DocumentPosition(*text, end)), 0, last),
                       QTextCursor::KeepAnchor);
    if (cursor.hasSelection()) {
        m_richMarked = true;
        QTextCharFormat coloured;
        coloured.setForeground(colour);
        cursor.mergeCharFormat(coloured);
    }
    box->setTextCursor(cursor);
}

QWidget *TextBinding::boxOf(TextField field) const
{
    for (const View &view : std::span(m_views).first(m_bound)) {
        if (view.field == field)
            return view.control;
    }
    return nullptr;
}

bool TextBinding::isTyped(const QObject *watched) const
{
    for (const View &view : std::span(m_views).first(m_bound)) {
        if (view.control == watched)
            return view.typed;
    }
    return false;
}

QList<QWidget *> TextBinding::unsettledBoxes() const
{
    QList<QWidget *> boxes;
    for (const View &view : std::span(m_views).first(m_bound)) {
        if (view.unsettled)
            boxes.append(view.control);
    }
    return boxes;
}

void TextBinding::settle(const QWidget *box)
{
    for (View &view : std::span(m_views).first(m_bound)) {
        if (view.control == box)
            view.unsettled = false;
    }
}

void TextBinding::showText(View &view, const QString &text)
{
    if (text.isSharedWith(view.page) || text == view.page)
        return;
    // Where the shown text and text differ: around the change that an undo or
    // a redo names, else found by comparing them.
    const bool known = m_knownChange && m_knownChange->field == view.field &&
                       m_knownChange->from.isSharedWith(view.page);
    const CommonEnds ends =
        StretchEnds(view.page, known ? commonEnds(view.page, text, m_knownChange->change)
                                     : commonEnds(view.page, text));
    const TextChange change{ends.prefix, view.page.size() - ends.prefix - ends.suffix,
                            text.size() - ends.prefix - ends.suffix};
    const qsizetype longRuns = LongRunCount(view.longRuns, view.page, text, change);
    const QTextOption::WrapMode mode = WrapModeFor(longRuns);
    m_writing = true;
    PrepareWrapMode(view.control, mode, text.size());
    PlaceBeforeShow(static_cast<QAbstractScrollArea *>(view.control));
    auto *rich = qobject_cast<QTextEdit *>(view.control);
    // The cursor to the start, with the default format: setPlainText gives
    // the new text the cursor's format, and a word marked red would colour
    // the whole proposal.
    const auto cursorToStart = [&view, rich] {
        applyToEdit(view.control,
                    [&view](auto *edit) { edit->setTextCursor(QTextCursor(view.document)); });
        if (rich)
            rich->setCurrentCharFormat(QTextCharFormat());
    };
    // Only the changed stretch is rewritten: a normalisation that changes one
    // letter of a long text lays out one paragraph again, not all of them.
    // The control is then left as setPlainText would leave it.
    if (!(rich && m_richMarked) && ShowChangedStretch(*view.document, view.page, text, ends,
                                                      /*onlyIfSmall=*/!rich, view.exact)) {
        view.exact =
            view.exact && KeepsItsBreaks(QStringView(text).sliced(change.at, change.inserted));
        view.document->clearUndoRedoStacks();
        cursorToStart();
    } else {
        if (rich) {
            cursorToStart();
            m_richMarked = false;
        }
        applyToEdit(view.control, [&text](auto *edit) { edit->setPlainText(text); });
        view.exact = KeepsItsBreaks(text);
    }
    FitWrapMode(view.control, mode, text.size());
    ReleaseCursorBlock(view.control);
    m_writing = false;
    view.page = text;
    view.longRuns = longRuns;
}

void TextBinding::typedIn(View &view)
{
    if (m_writing || !view.edit)
        return;
    const TextChange change = *std::exchange(view.edit, std::nullopt);
    FitWrapMode(view.control, WrapModeFor(view.longRuns), view.page.size());
    m_typed(view.field, view.page, change);
    view.unsettled = true;
}

void TextBinding::documentEdited(View &view, int position, int removed, int added)
{
    if (m_writing)
        return;
    const QTextDocument &document = *view.document;
    // A change that reaches the end counts the document's closing break too.
    const int end = document.characterCount() - 1;
    if (const int over = position + added - end; over > 0) {
        added -= over;
        removed -= over;
    }
    const QString &shown = view.page;
    QString text;
    TextChange change;
    bool read = false;
    if (view.exact && position >= 0 && removed >= 0 && added >= 0) {
        // Only the stretch Qt names is read: the page text before and after
        // it stays, its page indexes found through the document's blocks.
        const qsizetype at = PageIndex(document, position);
        const qsizetype kept = PageLength(document) - PageIndex(document, position + added);
        QTextCursor cursor(view.document);
        cursor.setPosition(position);
        cursor.setPosition(position + added, QTextCursor::KeepAnchor);
        QString stretch = cursor.selectedText();
        if (at + kept <= shown.size() && !stretch.contains(QChar::LineSeparator)) {
            stretch.replace(QChar::ParagraphSeparator, u"\r\n"_s);
            change = {at, shown.size() - at - kept, stretch.size()};
            // A colour or a selection changes no text.
            if (QStringView(shown).sliced(at, change.removed) == stretch)
                return;
            text.reserve(shown.size() - change.removed + change.inserted);
            text.append(QStringView(shown).first(at));
            text.append(stretch);
            text.append(QStringView(shown).last(kept));
            read = true;
        }
    }
    if (!read) {
        // A line separator typed (Shift+Enter), or a text the page holds with
        // breaks of its own: the whole document is read, as the page holds it.
        text = PageTextOf(document);
        if (text == shown)
            return;
        view.exact = !document.toRawText().contains(QChar::LineSeparator);
        const CommonEnds ends = commonEnds(shown, text);
        change = {ends.prefix, shown.size() - ends.prefix - ends.suffix,
                  text.size() - ends.prefix - ends.suffix};
    }
    view.longRuns = LongRunCount(view.longRuns, shown, text, change);
    view.edit = view.edit ? Composed(*view.edit, change) : change;
    view.page = std::move(text);
}

} // namespace brelu
