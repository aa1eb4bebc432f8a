#include "archivestate.h"

#include <algorithm>

namespace brelu {

void ArchiveState::keep(Puzzle puzzle)
{
    ArchiveEdit edit{{}, puzzle};
    if (m_puzzles.size() >= PuzzleBound)
        edit.taken.append({0, m_puzzles.takeFirst()});
    m_puzzles.append(std::move(puzzle));
    m_edit = std::move(edit);
    ++m_revision;
}

void ArchiveState::remove(QList<qsizetype> places)
{
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    ArchiveEdit edit;
    for (const qsizetype place : std::as_const(places))
        edit.taken.append({place, m_puzzles.at(place)});
    // From the last, so that each place still names its puzzle.
    for (auto place = places.crbegin(); place != places.crend(); ++place)
        m_puzzles.removeAt(*place);
    m_edit = std::move(edit);
    ++m_revision;
}

void ArchiveState::undo(const ArchiveEdit &edit)
{
    // The steps are undone in turn: the newest puzzle is the one kept.
    if (edit.kept && !m_puzzles.isEmpty())
        m_puzzles.removeLast();
    // In the order of their places, each goes back where it was.
    for (const auto &[place, puzzle] : edit.taken)
        m_puzzles.insert(std::min(place, m_puzzles.size()), puzzle);
    ++m_revision;
}

void ArchiveState::redo(const ArchiveEdit &edit)
{
    for (auto taken = edit.taken.crbegin(); taken != edit.taken.crend(); ++taken) {
        if (taken->first < m_puzzles.size())
            m_puzzles.removeAt(taken->first);
    }
    if (edit.kept)
        m_puzzles.append(*edit.kept);
    ++m_revision;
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
