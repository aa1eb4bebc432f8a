#pragma once

#include "model/journalstate.h"
#include "sqlite.h"

#include <QString>
#include <QStringList>

// The journal's tables in the page file, beside the page's own two, which
// they never touch: "tours", a row a turn of the puzzle being played, and
// "partie", one record with the puzzle's sentence and the next turn's player.
// A file written before the journal has neither; the first save makes them.
namespace brelu {

// What a load found of the journal.
struct JournalReading
{
    Journal journal;       // the turns that could be read, in their order
    qsizetype skipped = 0; // rows left out: a wrong type, a text too long, a column
                           // missing, past TurnBound
    QString firstSkipped;  // why the first of them was, in words (texts::JournalRowWhy)
    // The values of "partie" left empty, each told in words (texts::JournalHeadSkipped).
    QStringList headSkipped;
    // The rows' places are not 0, 1, 2 … (a gap, a duplicate, a negative
    // one): the turns are in their order all the same.
    bool renumbered = false;

    // Whether the file holds the journal otherwise than a save writes it,
    // which the next save then writes whole.
    bool differs() const { return skipped > 0 || !headSkipped.isEmpty() || renumbered; }
};

// What makes the file's journal tables ones that a save could not write,
// told in words (texts::TableIsView, texts::TableShape, …); "" when nothing
// does, or the file has none.
QString CheckJournalTables(const sqlite::Connection &db);

// The journal the file holds; an empty one when it has no journal tables.
JournalReading ReadJournal(const sqlite::Connection &db);

// Writes what changed in the journal since the file last held it, inside the
// caller's transaction: the tables made when missing (or remade after a load
// that skipped rows), the file's turns past the journal's first
// sameTurns() dropped, the newer ones added, renamed ones rewritten.
// False when the engine failed: db.failure() says why.
bool WriteJournal(sqlite::Connection &db, const JournalState &journal);

} // namespace brelu
