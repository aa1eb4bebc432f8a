#pragma once

#include "model/bareme.h"
#include "model/game.h"

#include <QList>
#include <QString>

namespace brelu {

// Writes the turns of puzzles for a spreadsheet to path, in UTF-8, as RFC
// 4180 quotes them: the header line (texts::CsvHeader), then one line a
// turn, each ended by CR LF. A line gives its puzzle's date (that of its
// first turn, «2026-12-22»), the puzzle's sentence, the turn's number, date
// and time («2026-12-22 14:05:09», local time), player, proposal, letters
// found, letters left, the word of different lengths (empty for none), and
// the turn's points under bareme (TurnPoints).
//
// The file is written under another name that takes path's own only
// once whole, so no half-written file is ever left. "" on success, else
// the box's text naming the file and the system's words (texts::CannotExport).
// Plain work on its arguments, to be run off the window's thread.
QString ExportTurnsCsv(const QString &path, const QList<Puzzle> &puzzles, const Bareme &bareme);

} // namespace brelu
