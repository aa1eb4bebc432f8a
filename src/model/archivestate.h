#pragma once

#include "game.h"

#include <QList>

#include <optional>

namespace brelu {

// What "Initialiser" did to the puzzles played before, as an undo step
// keeps it: the puzzle it kept, and the oldest one that made room for it
// past PuzzleBound.
struct ArchiveEdit
{
    Puzzle kept;
    std::optional<Puzzle> dropped;
};

// The puzzles played before, kept beside the page, oldest first, and what
// the page file holds of them.
class ArchiveState
{
public:
    const QList<Puzzle> &puzzles() const { return m_puzzles; }

    // Keeps puzzle as the newest; past PuzzleBound the oldest makes room.
    // The edit waits for an undo step to take it.
    void keep(Puzzle puzzle);
    // Takes back an edit, then makes it again (undo and redo of "Initialiser").
    void undo(const ArchiveEdit &edit);
    void redo(const ArchiveEdit &edit);
    // Every puzzle at once: the window's deletions and their undo, a
    // recovery copy. No undo step takes it.
    void set(QList<Puzzle> puzzles);

    // The edit made since an undo step last took one; none since.
    std::optional<ArchiveEdit> takeEdit();

    // The puzzles as the page file holds them, or as much of them as could
    // be read (wholeRewrite, as for markInFile).
    void load(QList<Puzzle> puzzles, bool wholeRewrite = false);
    // After a load or a save: the file holds the puzzles as they are now.
    // wholeRewrite: the file holds rows that could not be read, which the
    // next save replaces with the puzzles' own.
    void markInFile(bool wholeRewrite = false);
    // Whether ending the run now would lose nothing of them.
    bool isInFile() const;
    // The puzzles as the page file holds them, oldest first, as its rows
    // are in the order of their keys: what a save starts from.
    const QList<Puzzle> &inFile() const { return m_inFile; }
    // The file holds rows the puzzles could not be read from: the save remakes its tables.
    bool wholeRewrite() const { return m_wholeRewrite; }
    // Grows with every change: a copy written at one revision holds the puzzles of it.
    quint64 revision() const { return m_revision; }

private:
    QList<Puzzle> m_puzzles;
    QList<Puzzle> m_inFile; // shares its data with m_puzzles until a change
    std::optional<ArchiveEdit> m_edit;
    quint64 m_revision = 0;
    bool m_wholeRewrite = false;
};

} // namespace brelu
