#include "letters.h"

#include <algorithm>
#include <limits>

namespace brelu {

void LetterCounts::record(const LetterTally &tally)
{
    constexpr int low = std::numeric_limits<qint16>::min();
    constexpr int high = std::numeric_limits<qint16>::max();
    for (int i = 0; i < TrackedLetterCount; ++i)
        m_counts[i] = hasSharedCounter(i) ? static_cast<qint16>(std::clamp(tally[i], low, high)) : 0;
}

void WordCharacterTable::fill()
{
    for (int k = 1; k <= Text.size(); ++k)
        m_slots[k] = Text.mid(k - 1, 1).toString();
}

QString WordCharacterTable::slot(int k) const
{
    if (k < 0 || k >= SlotCount)
        return {};
    return m_slots[k];
}

namespace {
constexpr std::array<bool, 256> makeLatin1WordChars()
{
    std::array<bool, 256> table{};
    for (char16_t c : WordCharacterTable::Chars) {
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
    return c == u'\u2019' || c == u'Œ';
}

} // namespace brelu
