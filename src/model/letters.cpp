/*
 * Tests for word characters through a Latin-1 table built at compile time from Chars.
 */
#include "letters.h"

namespace brelu {

namespace {
constexpr std::array<bool, 256> makeLatin1WordChars()
{
    std::array<bool, 256> table{};
    for (char16_t c : WordCharacterTable::Chars) {
        // The loop also meets the literal's closing null, left out here.
        if (c != 0 && c < 256)
            table[c] = true;
    }
    return table;
}
constexpr std::array<bool, 256> Latin1WordChars = makeLatin1WordChars();
} // namespace

bool WordCharacterTable::isWordCharacter(char16_t c)
{
    if (c < 256)
        return Latin1WordChars[c];
    // A character past 255 added to Chars must be added here too.
    return c == u'\u2019' || c == u'Œ';
}

} // namespace brelu
