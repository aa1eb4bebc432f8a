#pragma once

#include "game.h"

#include <QString>
#include <QStringView>

#include <array>

namespace brelu {

// One of a turn's values, and the one table of them, TurnFieldTable, in the
// order of Turn's members. The page file's tables of turns, the recovery
// copy, the exported turns and the season's tables all walk it: a new value
// of a turn is a member of Turn, a row here, and a step of the page file's
// versions that adds its column.
struct TurnField
{
    enum class Kind {
        Count, // a whole number
        Time,  // milliseconds since 1970-01-01 UTC, shown as a local date and time
        Text,
    };

    // Its column in the page file's tables of turns.
    QStringView column;
    Kind kind;
    // Its place among a turn's cells, from 0: the journal's table shows the
    // first JournalModel::ColumnCount of them, an exported line all of them.
    int shownAt;
    // The member that holds it: narrow or wide for a number, text for a text.
    qint32 Turn::*narrow = nullptr;
    qint64 Turn::*wide = nullptr;
    QString Turn::*text = nullptr;
    qsizetype bound = 0;      // a text's longest, in UTF-16 code units
    bool nullAllowed = false; // a text stored as NULL reads as ""
    bool zeroIsNone = false;  // 0 stands for none and is shown as nothing

    constexpr bool isText() const { return kind == Kind::Text; }
    qint64 number(const Turn &turn) const { return narrow ? turn.*narrow : turn.*wide; }
    void setNumber(Turn &turn, qint64 value) const
    {
        if (narrow)
            turn.*narrow = qint32(value);
        else
            turn.*wide = value;
    }
};

inline constexpr std::array TurnFieldTable{
    TurnField{u"tour", TurnField::Kind::Count, 0, &Turn::number},
    TurnField{u"heure", TurnField::Kind::Time, 1, nullptr, &Turn::when},
    TurnField{u"proposition", TurnField::Kind::Text, 3, nullptr, nullptr, &Turn::proposal,
              ProposalBound},
    TurnField{u"trouvées", TurnField::Kind::Count, 4, nullptr, &Turn::found},
    TurnField{u"restantes", TurnField::Kind::Count, 5, nullptr, &Turn::left},
    TurnField{u"mot_différent", TurnField::Kind::Count, 6, &Turn::mismatchWord, nullptr, nullptr, 0,
              false, true},
    TurnField{u"joueur", TurnField::Kind::Text, 2, nullptr, nullptr, &Turn::player, PlayerNameBound,
              true},
};
inline constexpr qsizetype TurnFieldCount = qsizetype(TurnFieldTable.size());

// The table's rows in the order a turn's cells show them (Tour, Heure,
// Joueur, Proposition, …).
inline constexpr std::array<const TurnField *, TurnFieldTable.size()> TurnFieldsShown = [] {
    std::array<const TurnField *, TurnFieldTable.size()> shown{};
    for (const TurnField &field : TurnFieldTable)
        shown[std::size_t(field.shownAt)] = &field;
    return shown;
}();

} // namespace brelu
