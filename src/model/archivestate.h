#pragma once

#include "game.h"

#include <QList>

#include <optional>
#include <utility>

namespace brelu {

// What an action did to the puzzles played before, as an undo step keeps
// it: the puzzles it took out, each by its place in the list then, in the
// order of those places (the oldest that made room past PuzzleBound, or the
// ones «Supprimer» deleted), and the one "Initialiser" kept as the newest.
struct ArchiveEdit
{
    QList<std::pair<qsizetype, Puzzle>> taken;
    std::optional<Puzzle> kept;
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
    // Takes out the puzzles at places (indexes in the list, each once).
    // The edit waits for an undo step to take it.
    void remove(QList<qsizetype> places);
    // Takes back an edit, then makes it again (an undo and a redo of its step).
    void undo(const ArchiveEdit &edit);
    void redo(const ArchiveEdit &edit);
    // Every puzzle at once: a recovery copy. No undo step takes it.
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
