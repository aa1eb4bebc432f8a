#include "pagehistory.h"

#include "pagetext.h"

#include <QUndoCommand>

namespace brelu {

namespace {

bool sameText(const QString &a, const QString &b)
{
    return a.isSharedWith(b) || a == b;
}

bool sameTexts(const PageSnapshot &a, const PageSnapshot &b)
{
    for (const PageFields::Field &field : PageFieldTable) {
        if (!sameText(a.field(field), b.field(field)))
            return false;
    }
    return true;
}

bool samePage(const PageSnapshot &a, const PageSnapshot &b)
{
    return sameTexts(a, b) && a.bareme == b.bareme;
}

// What a step holds that the page may not: each text it changed, before and
// after, counted whole even where a later step or the page shares it.
qsizetype costOf(const PageSnapshot &a, const PageSnapshot &b)
{
    qsizetype cost = 0;
    for (const PageFields::Field &field : PageFieldTable) {
        const QString &before = a.field(field);
        const QString &after = b.field(field);
        if (!sameText(before, after))
            cost += (before.size() + after.size()) * qsizetype(sizeof(QChar));
    }
    return cost;
}

// What a step's journal edits hold beyond the journal: the turns they add or
// take, counted as the texts are. A whole journal replaced is shared, not copied.
qsizetype costOf(const QList<JournalEdit> &edits)
{
    qsizetype cost = 0;
    for (const JournalEdit &edit : edits)
        cost +=
            (edit.turn.proposal.size() + edit.turn.player.size() + edit.replaced.proposal.size() +
             edit.replaced.player.size() + edit.before.size() + edit.after.size()) *
                qsizetype(sizeof(QChar)) +
            qsizetype(sizeof(JournalEdit));
    return cost;
}

} // namespace

PageSnapshot SnapshotOf(const PageState &page, const LastCheck &lastCheck)
{
    return {page, lastCheck, page.bareme};
}

void Restore(const PageSnapshot &snapshot, PageState &page, LastCheck &lastCheck)
{
    page.setFields(snapshot);
    page.bareme = snapshot.bareme;
    lastCheck = snapshot.lastCheck;
}

const QString &TextOf(const PageSnapshot &snapshot, TextField field)
{
    Q_ASSERT(field && field->kind == PageFields::Kind::Text);
    return snapshot.field(*field);
}

qsizetype ChangeEnd(const QString &before, const QString &after)
{
    return after.size() - commonEnds(before, after).suffix;
}

qsizetype ChangeEnd(const QString &before, const QString &after, const TextChange &change)
{
    return after.size() - commonEnds(before, after, change).suffix;
}

TextField FirstChangedField(const PageSnapshot &a, const PageSnapshot &b)
{
    for (const PageFields::Field &field : PageFieldTable) {
        if (field.kind == PageFields::Kind::Text && !sameText(a.field(field), b.field(field)))
            return &field;
    }
    return nullptr;
}

// One step: the page before and after it. The action has already run when it
// is pushed, so its first redo does nothing.
class PageHistory::Step : public QUndoCommand
{
public:
    Step(PageHistory &history, const QString &caption, PageSnapshot before, PageSnapshot after,
         QList<JournalEdit> journal, std::optional<ArchiveEdit> archive, TextField typed,
         int typingRun, std::optional<TextChange> change)
        : QUndoCommand(caption), m_history(history), m_before(std::move(before)),
          m_after(std::move(after)), m_journal(std::move(journal)), m_archive(std::move(archive)),
          m_typed(typed), m_typingRun(typingRun), m_change(change)
    {
        setCost(costOf(m_before, m_after) + costOf(m_journal));
    }
    ~Step() override { m_history.m_cost -= m_cost; }

    // The same step, pushed again when the oldest are dropped.
    Step *copy() const
    {
        return new Step(m_history, text(), m_before, m_after, m_journal, m_archive, m_typed,
                        m_typingRun, m_change);
    }

    // Edits typed in one field merge: its row in the table.
    int id() const override { return m_typed ? int(m_typed - PageFieldTable.data()) : -1; }

    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const Step *>(other);
        if (next->m_typed != m_typed || next->m_typingRun != m_typingRun ||
            !next->m_journal.isEmpty() || !m_journal.isEmpty() || next->m_archive || m_archive)
            return false;
        m_after = next->m_after;
        if (m_change && next->m_change)
            m_change = Composed(*m_change, *next->m_change);
        else
            m_change.reset();
        setCost(costOf(m_before, m_after));
        // Typed and deleted back: nothing is left to undo.
        setObsolete(samePage(m_before, m_after));
        return true;
    }

    void undo() override
    {
        m_history.apply(m_before);
        for (auto edit = m_journal.crbegin(); edit != m_journal.crend(); ++edit)
            m_history.apply(edit->inverse());
        if (m_archive)
            m_history.apply(*m_archive, false);
    }
    void redo() override
    {
        if (m_pushed) {
            m_history.apply(m_after);
            for (const JournalEdit &edit : m_journal)
                m_history.apply(edit);
            if (m_archive)
                m_history.apply(*m_archive, true);
        }
        m_pushed = true;
    }

    TextField changed() const { return m_typed ? m_typed : FirstChangedField(m_before, m_after); }
    // What the step did to the text of changed(), when known.
    std::optional<TextChange> change() const { return m_change; }
    qsizetype cost() const { return m_cost; }

private:
    void setCost(qsizetype cost)
    {
        m_history.m_cost += cost - m_cost;
        m_cost = cost;
    }

    PageHistory &m_history;
    PageSnapshot m_before;
    PageSnapshot m_after;
    QList<JournalEdit> m_journal; // made in this order
    std::optional<ArchiveEdit> m_archive;
    TextField m_typed;
    int m_typingRun;
    std::optional<TextChange> m_change;
    qsizetype m_cost = 0;
    bool m_pushed = false;
};

PageHistory::PageHistory(PageState &page, LastCheck &lastCheck, qsizetype budget)
    : m_page(page), m_lastCheck(lastCheck), m_budget(budget)
{
}

PageHistory::~PageHistory()
{
    // The steps reach back into the history as they go.
    m_silent = true;
    m_stack.clear();
}

void PageHistory::record(const QString &caption, const PageSnapshot &before, TextField typed,
                         std::optional<TextChange> change)
{
    PageSnapshot after = SnapshotOf(m_page, m_lastCheck);
    QList<JournalEdit> journal = m_page.journal.takeEdits();
    std::optional<ArchiveEdit> archive = m_page.archive.takeEdit();
    if (samePage(before, after) && journal.isEmpty() && !archive)
        return;
    if (!typed)
        ++m_typingRun; // another step ends the run of typing
    // A text the action rewrote to the same characters is shared again, with
    // the page too, so that only the changed texts cost memory. The proposal
    // needs none of it: setPropal keeps its text when given the same.
    for (const PageFields::Field &field : PageFieldTable) {
        const QString &kept = before.field(field);
        if (!kept.isSharedWith(after.field(field)) && kept == after.field(field)) {
            after.setField(field, kept);
            m_page.setField(field, kept);
        }
    }
    m_stack.push(new Step(*this, caption, before, std::move(after), std::move(journal),
                          std::move(archive), typed, m_typingRun, typed ? change : std::nullopt));
    trim();
}

std::optional<PageHistory::Restored> PageHistory::restore(bool undoing)
{
    const PageSnapshot before = SnapshotOf(m_page, m_lastCheck);
    Restored restored{undoing ? m_stack.undoText() : m_stack.redoText()};
    const std::optional<TextField> field = undoing ? undo() : redo();
    if (!field)
        return std::nullopt;
    restored.field = *field;
    if (!restored.field)
        return restored;
    restored.from = TextOf(before, restored.field);
    const QString &to = m_page.field(*restored.field);
    restored.change = m_lastChange;
    restored.cursor = restored.change ? ChangeEnd(restored.from, to, *restored.change)
                                      : ChangeEnd(restored.from, to);
    return restored;
}

std::optional<TextField> PageHistory::undo()
{
    ++m_typingRun;
    m_lastChange.reset();
    if (!m_stack.canUndo())
        return std::nullopt;
    const auto *step = static_cast<const Step *>(m_stack.command(m_stack.index() - 1));
    const TextField changed = step->changed();
    m_lastChange = step->change();
    if (m_lastChange)
        m_lastChange = Reversed(*m_lastChange);
    m_stack.undo();
    return changed;
}

std::optional<TextField> PageHistory::redo()
{
    ++m_typingRun;
    m_lastChange.reset();
    if (!m_stack.canRedo())
        return std::nullopt;
    const auto *step = static_cast<const Step *>(m_stack.command(m_stack.index()));
    const TextField changed = step->changed();
    m_lastChange = step->change();
    m_stack.redo();
    return changed;
}

void PageHistory::apply(const PageSnapshot &snapshot)
{
    if (!m_silent)
        Restore(snapshot, m_page, m_lastCheck);
}

void PageHistory::apply(const JournalEdit &edit)
{
    if (m_silent)
        return;
    m_page.journal.apply(edit);
    // Made again by the history, not by a new action: no step of its own.
    m_page.journal.takeEdits();
}

void PageHistory::apply(const ArchiveEdit &edit, bool redo)
{
    if (m_silent)
        return;
    if (redo)
        m_page.archive.redo(edit);
    else
        m_page.archive.undo(edit);
}

void PageHistory::trim()
{
    if (m_cost <= m_budget || m_stack.count() < 2)
        return;
    // QUndoStack drops its oldest steps only by count, and takes no new limit
    // once it holds steps: the newest steps move to a cleared stack, down to
    // three quarters of the budget so that this happens seldom.
    QList<Step *> kept;
    qsizetype total = 0;
    for (int i = m_stack.count() - 1; i >= 0; --i) {
        const auto *step = static_cast<const Step *>(m_stack.command(i));
        if (!kept.isEmpty() && total + step->cost() > m_budget / 4 * 3)
            break;
        total += step->cost();
        kept.prepend(step->copy());
    }
    // A trim follows a push, so no step is undone: the page is after the last.
    m_silent = true;
    m_stack.clear();
    for (Step *step : kept)
        m_stack.push(step);
    m_silent = false;
}

} // namespace brelu
