#include "game.h"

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

} // namespace brelu
