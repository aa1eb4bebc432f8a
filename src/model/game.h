#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace brelu {

// The record of the game beside the page: each "Générer" that runs is a turn
// of the puzzle being played (the journal), and each puzzle that
// "Initialiser" ends is kept with its turns (the puzzles played before).
// These are plain values; the journal's commands, its tables in the page
// file and its window all read and write them.

// The longest player's name, in UTF-16 code units, once trimmed.
inline constexpr qsizetype PlayerNameBound = 100;

// How many turns one puzzle keeps; past it "Générer" still plays, but the
// journal records no more turns of that puzzle.
inline constexpr qsizetype TurnBound = 100'000;

// The longest proposal that "Générer" checks, so the longest a turn keeps.
inline constexpr qsizetype ProposalBound = 500;

// How many puzzles played before the page file keeps.
inline constexpr qsizetype PuzzleBound = 10'000;

// One "Générer" that ran.
struct Turn
{
    // 1 for a puzzle's first turn, then one more each turn.
    qint32 number = 0;
    // When it ran: milliseconds since 1970-01-01 UTC, shown in local time.
    qint64 when = 0;
    // The proposal as it was checked (after its normalisation).
    QString proposal;
    // The letters it revealed (lettres_trouvées) and those left to place
    // after it (lettres_restantes).
    qint64 found = 0;
    qint64 left = 0;
    // The number of the word of different lengths when the mismatch dialog
    // opened; 0 when it did not.
    qint32 mismatchWord = 0;
    // The player who posted the proposal, as PlayerName made it; "" for none.
    QString player;

    bool operator==(const Turn &) const = default;
};

// The puzzle being played: its turns, oldest first, the name the master
// gave for the next turn's player, which stays until changed, and its sentence.
struct Journal
{
    QList<Turn> turns;
    QString nextPlayer;
    // The reference that "Initialiser" started the puzzle on, as it then
    // stood; "" before any.
    QString sentence;

    bool operator==(const Journal &) const = default;
};

// A puzzle that "Initialiser" ended: its sentence (the reference it was
// played on) and its turns as the journal held them. Its dates are those of
// its first and last turns; its winner, if any, the player of the turn that
// left no letter to place.
struct Puzzle
{
    QString sentence;
    QList<Turn> turns;

    bool operator==(const Puzzle &) const = default;
};

// One player's share of a puzzle: the letters their turns revealed, how
// many turns they played and the points those turns earn under the page's
// barème (the engine's Tally makes them).
struct PlayerTally
{
    QString player;
    qint64 found = 0;
    qint32 turns = 0;
    qint64 points = 0;

    bool operator==(const PlayerTally &) const = default;
};

// A name as the master typed it, made a player's name: trimmed of white
// space at both ends and cut to PlayerNameBound code units (never in the
// middle of a surrogate pair). Any other character is kept as typed.
QString PlayerName(QStringView typed);

// The index of the turn that left no letter to place, the first such one:
// its player won. Nothing while letters are left.
std::optional<qsizetype> WinningTurn(const QList<Turn> &turns);

} // namespace brelu
