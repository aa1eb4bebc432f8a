#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <array>

namespace brelu {

// Stands in the found text for a letter not yet found.
inline constexpr char16_t MaskChar = u'*';

// The mark that both normalisations turn each CR and LF into before pairing
// them into spaces: U+00B5 MICRO SIGN, not the Greek small mu.
inline constexpr char16_t LineBreakMark = u'\u00B5';

inline constexpr int TrackedLetterCount = 36;

// The 36 capitals that are hidden, counted and pooled, in the storage order of
// their counts. Every other character, lower case and Î Ä Ë Ï Ö Ü Æ
// included, is not tracked.
inline constexpr std::array<char16_t, TrackedLetterCount> TrackedLetters = {
    u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L',
    u'M', u'N', u'O', u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X',
    u'Y', u'Z', u'À', u'Ç', u'Ù', u'É', u'È', u'Ê', u'Û', u'Â', u'Œ', u'Ô'};

namespace detail {
// Storage index + 1 of each Latin-1 tracked letter, 0 for the rest.
constexpr std::array<signed char, 256> makeLatin1Index()
{
    std::array<signed char, 256> index{};
    for (int i = 0; i < TrackedLetterCount; ++i) {
        if (TrackedLetters[i] < 256)
            index[TrackedLetters[i]] = static_cast<signed char>(i + 1);
    }
    return index;
}
inline constexpr std::array<signed char, 256> Latin1Index = makeLatin1Index();

// Storage index of c by a plain search, -1 for an untracked character.
constexpr int searchTrackedLetters(char16_t c)
{
    for (int i = 0; i < TrackedLetterCount; ++i) {
        if (TrackedLetters[i] == c)
            return i;
    }
    return -1;
}
// Œ is the one tracked letter beyond Latin-1.
inline constexpr int OEIndex = searchTrackedLetters(u'Œ');
} // namespace detail

// Storage index (0..35) of a tracked letter, -1 for any other character.
// Exact comparison: 'a' and 'Ë' are -1.
constexpr int TrackedLetterIndex(char16_t c)
{
    if (c < 256)
        return detail::Latin1Index[c] - 1;
    return c == u'Œ' ? detail::OEIndex : -1;
}
inline int TrackedLetterIndex(QChar c)
{
    return TrackedLetterIndex(c.unicode());
}

// Counts per tracked letter, indexed in storage order.
using LetterTally = std::array<int, TrackedLetterCount>;

// The characters that belong to a word in the word alignment check.
struct WordCharacterTable
{
    static constexpr char16_t Chars[] =
        u".,(\u2019)]'[\u00B2/*-ABCDEFGHIJKLMNOPQRSTUVWXYZÀÉÈÙÂÊÎÔÛÄËÏÖÜÇŒÆ";
    // Not constexpr: with Qt's assertions on (a debug build) and
    // -fsanitize=undefined, g++ 12 cannot evaluate QStringView's constructor
    // at compile time. It is still made before main, from a constant.
    static inline const QStringView Text{Chars, qsizetype(std::size(Chars) - 1)};

    // True when c is one of the 55 characters of Text. A constant-time test.
    static bool isWordCharacter(char16_t c);
};

} // namespace brelu
