#include "game.h"

#include <algorithm>

namespace brelu {

QString PlayerName(QStringView typed)
{
    QStringView name = typed.trimmed();
    if (name.size() > PlayerNameBound) {
        qsizetype end = PlayerNameBound;
        // A high surrogate left without its low half would be no character.
        if (name.at(end - 1).isHighSurrogate() && name.at(end).isLowSurrogate())
            --end;
        name = name.first(end).trimmed();
    }
    return name.toString();
}

std::optional<qsizetype> WinningTurn(const QList<Turn> &turns)
{
    const auto won =
        std::find_if(turns.cbegin(), turns.cend(), [](const Turn &turn) { return turn.left == 0; });
    if (won == turns.cend())
        return std::nullopt;
    return won - turns.cbegin();
}

} // namespace brelu
