#pragma once

#include "model/pagestate.h"

#include <QString>

namespace brelu {

// The BBCode post of the page, each line ended by a single CR: the running
// form (found text, the two counts, the pool) while lettres_restantes is not
// 0, else the found text, an empty line and the winning line. The four texts
// go in unchanged.
QString ForumMessage(const QString &soluce, const QString &lettres,
                     const QString &lettres_restantes, const QString &lettres_trouvées);

// The message's first line: the found text in the puzzle's font and size,
// ended by CR («[font=Courier New][size=5]L* CHA*[/size][/font]» CR).
QString FoundTextLine(const QString &soluce);
// The finished form's last line, without its CR.
QString WinningLineText();

} // namespace brelu
