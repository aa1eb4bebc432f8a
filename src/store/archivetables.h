#pragma once

#include "model/archivestate.h"
#include "sqlite.h"

#include <QList>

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
    // Puzzles that share one id (a table without its key): each is shown,
    // their turns with the first of them, and the next save numbers them anew.
    bool renumbered = false;

    // Whether the file holds the puzzles otherwise than a save writes them,
    // which the next save then writes whole.
    bool differs() const { return skipped > 0 || renumbered; }
};

// What makes the file's archive tables ones that a save could not write, as
// CheckJournalTables tells them; "" when nothing does, or the file has none.
QString CheckArchiveTables(const sqlite::Connection &db);

// The archive the file holds; an empty one when it has no archive tables.
ArchiveReading ReadArchive(const sqlite::Connection &db);

// Writes, inside the caller's transaction, what differs between the
// archive's puzzles and those the file holds (archive.inFile()): the tables
// made when missing (or made again after a load that left rows out), the
// puzzles gone deleted, the new ones added; a puzzle the file holds already
// is not written again. False when the engine failed: db.failure() says why.
bool WriteArchive(sqlite::Connection &db, const ArchiveState &archive);

} // namespace brelu
