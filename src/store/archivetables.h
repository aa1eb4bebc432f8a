#pragma once

#include "model/game.h"
#include "sqlite.h"

#include <QList>
#include <QString>

#include <utility>

// The puzzles played before, in two tables of the page file beside the
// page's own, which they never touch: "parties_précédentes", a row a puzzle
// (its sentence), and "tours_précédents", a row a turn of one. A file
// written before the archive has neither; the first save that holds a
// puzzle makes them.
namespace brelu {

// What a load found of the archive.
struct ArchiveReading
{
    QList<Puzzle> puzzles; // oldest first, as they were kept
    // Rows left out: a value of the wrong type or too long, a column
    // missing, a turn of no puzzle, a puzzle or a turn past the bounds.
    qsizetype skipped = 0;
};

class ArchiveTables
{
public:
    // The archive the file holds; an empty one when it has no archive
    // tables. What it read is what the next write starts from.
    ArchiveReading read(const sqlite::Connection &db);

    // Writes, inside the caller's transaction, what differs between puzzles
    // and what the file holds: the tables made when missing (or made again
    // after a load that left rows out), the puzzles gone deleted, the new
    // ones added; a puzzle the file holds already is not written again.
    // "" on success, else engineText's words.
    QString write(sqlite::Connection &db, const QList<Puzzle> &puzzles,
                  QString (*engineText)(const sqlite::Connection &));
    // After the caller's COMMIT of the last write: what it wrote is what
    // the file holds. After a ROLLBACK nothing is called, and the next
    // write starts again from what the file held.
    void committed();

private:
    using Held = QList<std::pair<qint64, Puzzle>>; // each puzzle's id, oldest first
    Held m_held;
    Held m_written;         // what the last write left, until committed
    bool m_rewrite = false; // the last load left rows out: the tables are made again
};

} // namespace brelu
