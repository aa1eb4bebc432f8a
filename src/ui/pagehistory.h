#pragma once

#include "model/pagestate.h"
#include "pagetext.h"

#include <QUndoStack>

#include <optional>

namespace brelu {

// The page as a step found or left it: its fields, its barème, and the last
// check that the commands keep beside it (its report, the turn a correction
// would change).
struct PageSnapshot : PageFields
{
    LastCheck lastCheck;
    Bareme bareme;
};

// A text field (Kind::Text) a step can change, as its row of PageFieldTable;
// nullptr for the counts alone.
using TextField = const PageFields::Field *;

PageSnapshot SnapshotOf(const PageState &page, const LastCheck &lastCheck);

// Puts a snapshot back: propal through its change handling, the file's copy
// of the page untouched, so the quit question still compares with the file.
void Restore(const PageSnapshot &snapshot, PageState &page, LastCheck &lastCheck);

// The text of field in a snapshot; field is not nullptr.
const QString &TextOf(const PageSnapshot &snapshot, TextField field);

// Where the stretch in which after differs from before ends in after, as an
// index: «LE CHAT» → «LE CHAT DORT» gives 12, «LE CHAT DORT» → «LE CHAT» 7.
qsizetype ChangeEnd(const QString &before, const QString &after);
// The same for texts known to be alike outside change (before edited into after).
qsizetype ChangeEnd(const QString &before, const QString &after, const TextChange &change);

// The first text field whose text differs between a and b, in the table's
// order; nullptr when none does.
TextField FirstChangedField(const PageSnapshot &a, const PageSnapshot &b);

// The run's history of the page, on a QUndoStack: each step holds the page
// before and after it, and the edits it made to the journal and to the puzzles played before
// ("Initialiser", «Supprimer»). Unchanged texts are shared with the
// page (QString), so a step costs only the texts it changed; beyond Budget bytes of them the oldest
// steps are dropped.
class PageHistory
{
public:
    static constexpr qsizetype DefaultBudget = qsizetype(64) * 1024 * 1024;

    PageHistory(PageState &page, LastCheck &lastCheck, qsizetype budget = DefaultBudget);
    ~PageHistory();
    PageHistory(const PageHistory &) = delete;
    PageHistory &operator=(const PageHistory &) = delete;

    // After an action ran on the page: a step named caption from before to the
    // page as it is now, with the journal's and the puzzles' edits it made,
    // none when no text, no turn, no puzzle and no figure of the barème
    // changed. An edit typed in a field
    // (typed not nullptr) joins the step of the edit before it in the same field
    // while typing there goes on; change, when known, is what it did to that
    // field's text.
    void record(const QString &caption, const PageSnapshot &before, TextField typed = nullptr,
                std::optional<TextChange> change = std::nullopt);
    // The focus left the field typed in: its next edit opens a new step.
    void closeTyping() { ++m_typingRun; }

    // Undoes or redoes one step on the page; the first text field it changed,
    // nothing when there was no step to undo or redo.
    std::optional<TextField> undo();
    std::optional<TextField> redo();
    // What the last undo or redo did to the text of the field it returned,
    // when its step knows it (a run of typing): the walk of that field's
    // text is then left to the stretch it changed.
    std::optional<TextChange> lastChange() const { return m_lastChange; }

    // What an undo or a redo did, for the window to show it: the step's
    // name, the first text field it changed (nullptr for the counts alone),
    // that field's text before it, the change when the step knows it, and
    // where the change ends in the text after it.
    struct Restored
    {
        QString name;
        TextField field = nullptr;
        QString from;
        std::optional<TextChange> change;
        qsizetype cursor = -1;
    };
    // An undo (undoing) or a redo; nothing when there was no step.
    std::optional<Restored> restore(bool undoing);

    const QUndoStack &stack() const { return m_stack; }
    QUndoStack &stack() { return m_stack; }
    // Bytes of text the steps hold beyond the page: what the budget bounds.
    qsizetype cost() const { return m_cost; }

private:
    class Step;
    friend class Step;

    void apply(const PageSnapshot &snapshot);
    void apply(const JournalEdit &edit);
    // What an "Initialiser" or a «Supprimer» did to the puzzles played
    // before, made again (redo) or taken back.
    void apply(const ArchiveEdit &edit, bool redo);
    void trim();

    PageState &m_page;
    LastCheck &m_lastCheck;
    qsizetype m_budget;
    qsizetype m_cost = 0;
    int m_typingRun = 0;   // edits of one run of typing share this number
    bool m_silent = false; // steps are moved, the page stays as it is
    std::optional<TextChange> m_lastChange;
    QUndoStack m_stack;
};

} // namespace brelu
