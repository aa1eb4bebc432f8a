#pragma once

#include "pagetext.h"
#include "desktop/selectionreader.h"

#include <QPlainTextEdit>
#include <QTextEdit>

class QMimeData;

namespace brelu {

class UserInterface;

// Whether source offers text to paste or drop: not when it is the clipboard's
// (or the selection's) offer and its owner does not answer.
bool OffersText(const QMimeData *source);

// The plain text a paste or a drop of source takes, as ReadSelectionText
// gives it: the clipboard's, the selection's and another program's drop are
// read within their deadlines on X11; any other offer through Qt.
SelectionText TextOffered(const QMimeData *source);

// How a text box should wrap text: at word boundaries, or anywhere once a run
// without a space is so long that looking for a word boundary in it at every
// line would take seconds (one unbroken word of 200,000 characters).
QTextOption::WrapMode WrapModeFor(const QString &text);
// The same from the count of such runs.
QTextOption::WrapMode WrapModeFor(qsizetype longRuns);
// How many runs without a space text holds that are long enough to break
// anywhere; and the count once change has made text of before, which held
// count of them, found from the runs around the change alone.
qsizetype LongRunCount(QStringView text);
qsizetype LongRunCount(qsizetype count, const QString &before, const QString &text,
                       const TextChange &change);

// Turns document, which shows the page text shown, into one that shows text,
// as setPlainText(text) would, by rewriting only the stretch between their
// common beginning and end; the new characters take the default format.
// False, the document untouched, when either text is empty, or with
// onlyIfSmall when that stretch is most of either text: setPlainText is then
// the quicker way (for a plain-text box; a rich-text box's setPlainText lays
// the whole text out twice).
bool ShowChangedStretch(QTextDocument &document, const QString &shown, const QString &text,
                        bool onlyIfSmall);
// The same with the stretch already known: ends as StretchEnds gives them. With
// byBlocks, document shows shown as KeepsItsBreaks says, and the stretch is
// found through its blocks rather than by walking shown.
bool ShowChangedStretch(QTextDocument &document, const QString &shown, const QString &text,
                        CommonEnds ends, bool onlyIfSmall, bool byBlocks);
// The common ends of shown and a text (commonEnds), narrowed so that the
// stretch between them starts and ends neither inside a CR LF pair nor
// inside a surrogate pair: the pair is one break, or one character, in the
// document.
CommonEnds StretchEnds(const QString &shown, CommonEnds ends);

// Sends a box not yet shown the resize events that its showing would send,
// so a text written into it now is laid out once, at its real width, and not
// again when the window opens.
void PlaceBeforeShow(QAbstractScrollArea *box);

// Once a text is written into box (a TextBox or a RichTextBox) without the
// focus: lets go of what placing its cursor worked out for the cursor's long
// block, the shaping and the attributes of every character (about 69 MB for a
// word of 2,000,000 characters), which Qt keeps until the block is laid out
// again. The block's lines stay: nothing is laid out anew, and the box that
// takes the focus works them out again for its cursor. Nothing is let go of
// in the window's focus box, nor in a rich-text box not shown yet, whose
// first showing places its cursor again.
void ReleaseCursorBlock(QWidget *box);

// Before text is written into box (a TextBox or a RichTextBox): breaks
// anywhere if text needs it, and a RichTextBox shows its scroll bar at once
// for a text that overflows it anyway. Word wrap waits for FitWrapMode, since
// laying out the box's present long word by words would take seconds.
void PrepareWrapMode(QWidget *box, const QString &text);
// The same for a text of length that needs mode.
void PrepareWrapMode(QWidget *box, QTextOption::WrapMode mode, qsizetype length);
// Once box shows a text of length that needs mode: that mode, and a
// RichTextBox's scroll bar back to "as needed" for a text that may fit.
void FitWrapMode(QWidget *box, QTextOption::WrapMode mode, qsizetype length);

// Calls edit with box, a QPlainTextEdit or a QTextEdit, as the one it is:
// the two share these members without a base class that declares them.
template <typename Edit> decltype(auto) applyToEdit(QWidget *box, Edit &&edit)
{
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box))
        return edit(plain);
    return edit(static_cast<QTextEdit *>(box));
}

// A text box (Edit: QPlainTextEdit or QTextEdit) whose paste, drop and
// context-menu paste insert the plain text offered or nothing, whatever the
// clipboard holds: Qt's own path crashes on an offer without any format. One
// that would make the text longer than FieldBound inserts nothing; ui, when
// set, then says so in a box.
template <typename Edit> class PlainPasteBox : public Edit
{
public:
    using Edit::Edit;
    void setUserInterface(UserInterface *ui) { m_ui = ui; }

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    UserInterface *m_ui = nullptr;
};
extern template class PlainPasteBox<QPlainTextEdit>;
extern template class PlainPasteBox<QTextEdit>;

// The plain-text box.
class TextBox : public PlainPasteBox<QPlainTextEdit>
{
public:
    using PlainPasteBox::PlainPasteBox;
};

// The box whose words can be coloured; it inserts no rich text all the same.
class RichTextBox : public PlainPasteBox<QTextEdit>
{
public:
    using PlainPasteBox::PlainPasteBox;
};

} // namespace brelu
