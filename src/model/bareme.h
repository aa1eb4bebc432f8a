#pragma once

#include "game.h"

#include <QStringView>
#include <QtGlobal>

#include <array>

namespace brelu {

// How the season counts a player's points: so many for each letter found,
// a bonus once for each puzzle won, and a cost (0 or less) for each turn that
// found no letter. A new page's barème (the members' initial values) makes
// a player's points the letters found, so the ranks are those of the letters.
struct Bareme
{
    qint32 perLetter = 1;
    qint32 winnerBonus = 0;
    qint32 emptyCost = 0;

    // One row of the table: a figure and the whole numbers it may hold.
    struct Figure
    {
        qint32 Bareme::*member;
        // The dialog's label, which names its spin box for screen readers.
        QStringView label;
        // The page file's column that keeps it.
        QStringView column;
        qint32 minimum;
        qint32 maximum;

        constexpr bool holds(qint64 value) const { return value >= minimum && value <= maximum; }
    };

    // Every figure in the dialog's order, which is also that of the page
    // file's columns and of a recovery copy's. The dialog, the store, the
    // recovery copy and the tests walk it: a new figure is a member and a row.
    static constexpr auto table()
    {
        return std::array{
            Figure{&Bareme::perLetter, u"Points par lettre trouvée", u"par_lettre", 0, 1'000},
            Figure{&Bareme::winnerBonus, u"Points du gagnant", u"gagnant", 0, 100'000},
            Figure{&Bareme::emptyCost, u"Points par proposition sans lettre", u"sans_lettre",
                   -1'000, 0},
        };
    }

    // Whether every figure is within its row's bounds.
    constexpr bool isValid() const
    {
        for (const Figure &figure : table()) {
            if (!figure.holds(this->*figure.member))
                return false;
        }
        return true;
    }

    bool operator==(const Bareme &) const = default;
};

inline constexpr auto BaremeTable = Bareme::table();

static_assert(Bareme().isValid(), "a new page's barème lies within the bounds");

// A turn's points under bareme: its letters times perLetter, plus
// winnerBonus when it won its puzzle (WinningTurn), plus emptyCost when it
// found no letter.
constexpr qint64 TurnPoints(const Turn &turn, bool won, const Bareme &bareme)
{
    return turn.found * bareme.perLetter + (won ? bareme.winnerBonus : 0) +
           (turn.found == 0 ? bareme.emptyCost : 0);
}

} // namespace brelu
