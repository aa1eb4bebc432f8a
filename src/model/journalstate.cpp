/*
 * Changes the journal while tracking how much of it still matches the page file. The first m_same
 * turns are the file's own, m_fileNames keeps the file's player for those renamed since, and
 * m_fileRest holds the file's remaining turns, so the three together can rebuild the file's list
 * at any time. Each change ends in changed(), which queues an edit for takeEdits() and raises the
 * revision. apply() runs an edit through the same methods, so it queues an edit too.
 */
#include "journalstate.h"

#include <algorithm>

namespace brelu {

namespace {
JournalEdit editOf(JournalEdit::Kind kind, Turn turn = {})
{
    JournalEdit edit;
    edit.kind = kind;
    edit.turn = std::move(turn);
    return edit;
}
// Whether a is the file's turn b, perhaps under another player's name.
bool sameBesidesPlayer(const Turn &a, const Turn &b)
{
    return a.number == b.number && a.when == b.when && a.found == b.found && a.left == b.left &&
           a.mismatchWord == b.mismatchWord && a.proposal == b.proposal;
}
} // namespace

// Each edit carries both sides of its change, so swapping them is enough. A RemoveLastTurn edit
// holds the turn it took, which is what lets it become an AddTurn.
JournalEdit JournalEdit::inverse() const
{
    JournalEdit back = *this;
    switch (kind) {
    case Kind::AddTurn:
        back.kind = Kind::RemoveLastTurn;
        break;
    case Kind::RemoveLastTurn:
        back.kind = Kind::AddTurn;
        break;
    case Kind::CorrectLastTurn:
        std::swap(back.turn, back.replaced);
        break;
    case Kind::NameTurn:
    case Kind::NameNext:
        std::swap(back.before, back.after);
        break;
    case Kind::ReplaceTurns:
        std::swap(back.turnsBefore, back.turnsAfter);
        std::swap(back.before, back.after);
        break;
    }
    return back;
}

void JournalState::addTurn(const Turn &turn)
{
    append(turn);
    changed(editOf(JournalEdit::Kind::AddTurn, turn));
}

void JournalState::removeLastTurn()
{
    if (m_journal.turns.isEmpty())
        return;
    changed(editOf(JournalEdit::Kind::RemoveLastTurn, takeLast()));
}

void JournalState::correctLastTurn(const Turn &turn)
{
    if (m_journal.turns.isEmpty())
        return;
    JournalEdit edit = editOf(JournalEdit::Kind::CorrectLastTurn, turn);
    // Taken before the new turn is appended, so that append() can compare the new one with the
    // file's turn at that place.
    edit.replaced = takeLast();
    append(turn);
    changed(std::move(edit));
}

// m_same equal to the journal's size means that no foreign turn stands before this place, so the
// first of m_fileRest belongs here. With three turns in the file and two taken back, m_same is 1;
// adding the second again makes it 2 and leaves one in m_fileRest.
void JournalState::append(const Turn &turn)
{
    // A turn put back as the file holds it (a redo after an undo past the
    // save) is the file's again.
    if (m_same == m_journal.turns.size() && !m_fileRest.isEmpty() &&
        sameBesidesPlayer(turn, m_fileRest.constFirst())) {
        if (turn.player != m_fileRest.constFirst().player)
            m_fileNames.insert(m_same, m_fileRest.constFirst().player);
        ++m_same;
        m_fileRest.removeFirst();
    }
    m_journal.turns.append(turn);
}

// The journal must not be empty. A file turn goes to the front of m_fileRest under the name the
// file has for it, while the caller gets it under its current name.
Turn JournalState::takeLast()
{
    const qsizetype last = m_journal.turns.size() - 1;
    Turn turn = m_journal.turns.takeLast();
    if (last < m_same) {
        Turn asInFile = turn;
        if (const auto name = m_fileNames.constFind(last); name != m_fileNames.cend()) {
            asInFile.player = *name;
            m_fileNames.erase(name);
        }
        m_fileRest.prepend(std::move(asInFile));
        m_same = last;
    }
    return turn;
}

void JournalState::nameTurn(qsizetype index, QStringView typed)
{
    if (index < 0 || index >= m_journal.turns.size())
        return;
    const QString name = PlayerName(typed);
    const QString old = m_journal.turns.at(index).player;
    if (name == old)
        return;
    // The file's name is noted at the first renaming and kept through later ones: A to B notes A,
    // B to C still keeps A, and C to A drops the entry, as the turn matches the file again.
    if (index < m_same) {
        const QString inFile = m_fileNames.value(index, old);
        if (inFile == name)
            m_fileNames.remove(index);
        else
            m_fileNames.insert(index, inFile);
    }
    m_journal.turns[index].player = name;
    JournalEdit edit = editOf(JournalEdit::Kind::NameTurn);
    edit.index = index;
    edit.before = old;
    edit.after = name;
    changed(std::move(edit));
}

void JournalState::nameNextPlayer(QStringView typed)
{
    const QString name = PlayerName(typed);
    if (name == m_journal.nextPlayer)
        return;
    JournalEdit edit = editOf(JournalEdit::Kind::NameNext);
    edit.before = std::exchange(m_journal.nextPlayer, name);
    edit.after = name;
    changed(std::move(edit));
}

Puzzle JournalState::replaceTurns(QList<Turn> turns, const QString &sentence)
{
    // A fresh puzzle started again on the same sentence changes nothing.
    if (turns.isEmpty() && m_journal.turns.isEmpty() && sentence == m_journal.sentence)
        return {sentence, {}};
    // The file's turns, whole: the journal's first m_same under their file
    // names, then those it no longer holds. Shared with the journal, not
    // copied, when nothing was renamed or taken back.
    QList<Turn> inFile;
    if (m_fileNames.isEmpty() && m_fileRest.isEmpty() && m_same == m_journal.turns.size()) {
        inFile = m_journal.turns;
    } else {
        inFile = m_journal.turns.first(m_same);
        for (auto name = m_fileNames.cbegin(); name != m_fileNames.cend(); ++name)
            inFile[name.key()].player = name.value();
        inFile += m_fileRest;
    }
    // Cleared only now, since the rebuilding above reads it; the comparison below fills it afresh.
    m_fileNames.clear();
    // Lists that share their data are equal, so no turn needs comparing.
    if (turns.isSharedWith(inFile)) {
        m_same = inFile.size();
        m_fileRest.clear();
    } else {
        // The file's turns that lead the new ones are still its own, a
        // player renamed among them.
        const qsizetype common = std::min(turns.size(), inFile.size());
        m_same = 0;
        while (m_same < common && sameBesidesPlayer(turns.at(m_same), inFile.at(m_same))) {
            if (turns.at(m_same).player != inFile.at(m_same).player)
                m_fileNames.insert(m_same, inFile.at(m_same).player);
            ++m_same;
        }
        m_fileRest = inFile.sliced(m_same);
    }
    JournalEdit edit = editOf(JournalEdit::Kind::ReplaceTurns);
    // The comparison with the file must come before this, because turns is moved from here.
    edit.turnsBefore = std::exchange(m_journal.turns, std::move(turns));
    edit.turnsAfter = m_journal.turns;
    edit.before = std::exchange(m_journal.sentence, sentence);
    edit.after = sentence;
    Puzzle old{edit.before, edit.turnsBefore};
    toldFull = false;
    changed(std::move(edit));
    return old;
}

// RemoveLastTurn and CorrectLastTurn act on whatever turn is last, so edits must be applied in the
// order they were made, and their inverses from the newest back.
void JournalState::apply(const JournalEdit &edit)
{
    switch (edit.kind) {
    case JournalEdit::Kind::AddTurn:
        addTurn(edit.turn);
        break;
    case JournalEdit::Kind::RemoveLastTurn:
        removeLastTurn();
        break;
    case JournalEdit::Kind::CorrectLastTurn:
        correctLastTurn(edit.turn);
        break;
    case JournalEdit::Kind::NameTurn:
        nameTurn(edit.index, edit.after);
        break;
    case JournalEdit::Kind::NameNext:
        nameNextPlayer(edit.after);
        break;
    case JournalEdit::Kind::ReplaceTurns:
        replaceTurns(edit.turnsAfter, edit.after);
        break;
    }
}

void JournalState::load(Journal journal, bool wholeRewrite)
{
    m_journal = std::move(journal);
    m_edits.clear();
    ++m_revision;
    toldFull = false;
    markInFile(wholeRewrite);
}

QList<JournalEdit> JournalState::takeEdits()
{
    return std::exchange(m_edits, {});
}

void JournalState::markInFile(bool wholeRewrite)
{
    m_fileCount = m_same = m_journal.turns.size();
    m_fileRest.clear();
    m_fileNames.clear();
    m_fileNextPlayer = m_journal.nextPlayer;
    m_fileSentence = m_journal.sentence;
    m_wholeRewrite = wholeRewrite;
}

bool JournalState::isInFile() const
{
    // Both counts are needed: with three turns in the file, one added leaves m_same at 3 but makes
    // the size 4, while a last turn replaced by another keeps the size at 3 but drops m_same to 2.
    return m_same == m_fileCount && m_journal.turns.size() == m_fileCount &&
           m_fileNames.isEmpty() && !headChanged();
}

QList<qsizetype> JournalState::renamed() const
{
    QList<qsizetype> indices = m_fileNames.keys();
    std::sort(indices.begin(), indices.end());
    return indices;
}

void JournalState::changed(JournalEdit edit)
{
    m_edits.append(std::move(edit));
    ++m_revision;
}

} // namespace brelu
