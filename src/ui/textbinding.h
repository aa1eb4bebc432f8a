#pragma once

#include "pagehistory.h"
#include "pagetext.h"

#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QAction;
class QColor;
class QTextDocument;
class QTextEdit;
class QWidget;

namespace brelu {

// The text boxes of the window bound to the page's text fields, a box a
// field: each shows its field as the page last wrote it, and what is typed
// in one reaches the page as one edit. Only the stretch that changed is read
// or rewritten, so a key in a long text costs what the key changed.
class TextBinding : public QObject
{
public:
    // How an edit typed in field's box reaches the page: the field's new
    // text, and what the edit did to the text before it.
    using Typed =
        std::function<void(TextField field, const QString &text, const TextChange &change)>;

    explicit TextBinding(Typed typed);

    // Each of the window's text boxes (controls, made for the rows of
    // MainWindowControls, their read-only state set) shows the text field of
    // its name from now on. A box keeps no undo of its own: one history, the
    // page's, which its context menu undoes and redoes (undo and redo). What
    // the master types in a box that is not read-only reaches typed.
    void bind(const std::vector<QWidget *> &controls, QAction *undo, QAction *redo);
    // The boxes bound, in the table's order.
    QList<QWidget *> boxes() const;

    // Each box shows its field of page, as the page holds it now.
    void show(const PageState &page);
    // The next show of field finds its box's text from, and changed by
    // change: an undo or a redo whose step knows what it did.
    void expect(TextField field, const QString &from, const TextChange &change);
    // The stretch of box's page text from start to end (page indexes,
    // clamped to the text) selected and in colour; its next show writes the
    // whole text, so that the colour goes.
    void markWord(QTextEdit *box, qsizetype start, qsizetype end, const QColor &colour);
    // box's text cursor to index, an index in its field's page text.
    void placeCursor(QWidget *box, qsizetype index);

    // The box that shows field; nullptr for nullptr.
    QWidget *boxOf(TextField field) const;
    // Whether watched is a bound box the master types in.
    bool isTyped(const QObject *watched) const;
    // The boxes typed in since the focus last left them, and written by a
    // screen reader or a dictation tool with the focus elsewhere.
    QList<QWidget *> unsettledBoxes() const;
    // The focus left box: it is settled until it is typed in again.
    void settle(const QWidget *box);

private:
    // A text box and what it shows, as the page last wrote or read it.
    struct View
    {
        TextField field = nullptr; // the page's field it shows
        QWidget *control = nullptr;
        QTextDocument *document = nullptr;
        QString page;           // the page's text the control was last written with or read into
        bool typed = false;     // the master types in it: it is not read-only
        bool unsettled = false; // changed since the focus last left it
        // The document shows page as KeepsItsBreaks says: indexes map
        // through its blocks, and an edit is read from its stretch alone.
        bool exact = true;
        qsizetype longRuns = 0;         // LongRunCount(page): how the box wraps
        std::optional<TextChange> edit; // typed in since typedIn last took it
    };

    void bind(TextField field, QWidget *box);
    // The box's own context menu, its undo and redo the page's.
    void showMenu(QWidget *box, const QPoint &place);
    void showText(View &view, const QString &text);
    // An edit in view's box reaches the page.
    void typedIn(View &view);
    // Qt's report of an edit of view's document: view.page follows it.
    void documentEdited(View &view, int position, int removed, int added);

    Typed m_typed;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    // One for each text field, in the table's order.
    std::array<View, PageTextFieldCount> m_views;
    std::size_t m_bound = 0;   // how many are bound
    bool m_writing = false;    // a box is being written from the page
    bool m_richMarked = false; // a word of the rich-text box is coloured
    // What the undo or redo being shown did to field's text, from from.
    struct KnownChange
    {
        TextField field;
        QString from;
        TextChange change;
    };
    std::optional<KnownChange> m_knownChange;
};

} // namespace brelu
