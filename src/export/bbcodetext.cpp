/*
 * Copies the text one UTF-16 unit at a time, adding a zero-width space on the inner side of each
 * bracket.
 */
#include "bbcodetext.h"

namespace brelu {

QString HarmlessInBBCode(QStringView text)
{
    constexpr QChar ZeroWidthSpace(u'\u200B');
    QString harmless;
    harmless.reserve(text.size());
    for (const QChar c : text) {
        if (c == u']')
            harmless += ZeroWidthSpace;
        harmless += c;
        if (c == u'[')
            harmless += ZeroWidthSpace;
    }
    return harmless;
}

} // namespace brelu
