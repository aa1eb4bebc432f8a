#include "archivestate.h"

#include <algorithm>

namespace brelu {

void ArchiveState::keep(Puzzle puzzle)
{
    ArchiveEdit edit{puzzle, std::nullopt};
    if (m_puzzles.size() >= PuzzleBound)
        edit.dropped = m_puzzles.takeFirst();
    m_puzzles.append(std::move(puzzle));
    m_edit = std::move(edit);
    ++m_revision;
}

void ArchiveState::undo(const ArchiveEdit &edit)
{
    // The newest such puzzle is the one kept; the window may have deleted it since.
    const auto kept = std::find(m_puzzles.crbegin(), m_puzzles.crend(), edit.kept);
    if (kept != m_puzzles.crend())
        m_puzzles.remove(std::distance(kept, m_puzzles.crend()) - 1);
    if (edit.dropped)
        m_puzzles.prepend(*edit.dropped);
    ++m_revision;
}

void ArchiveState::redo(const ArchiveEdit &edit)
{
    keep(edit.kept);
    m_edit.reset();
}

void ArchiveState::set(QList<Puzzle> puzzles)
{
    m_puzzles = std::move(puzzles);
    ++m_revision;
}

std::optional<ArchiveEdit> ArchiveState::takeEdit()
{
    return std::exchange(m_edit, std::nullopt);
}

void ArchiveState::load(QList<Puzzle> puzzles, bool wholeRewrite)
{
    m_puzzles = std::move(puzzles);
    m_edit.reset();
    ++m_revision;
    markInFile(wholeRewrite);
}

void ArchiveState::markInFile(bool wholeRewrite)
{
    m_inFile = m_puzzles;
    m_wholeRewrite = wholeRewrite;
}

bool ArchiveState::isInFile() const
{
    // Lists that share their data compare at once; after a deletion undone,
    // puzzles that share their turns do too.
    return m_puzzles == m_inFile;
}

} // namespace brelu
