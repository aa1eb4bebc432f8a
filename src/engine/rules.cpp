#include "rules.h"

namespace brelu {

namespace {

constexpr char16_t Space = u' ';
constexpr char16_t CR = u'\r';
constexpr char16_t LF = u'\n';

bool isLineBreakMark(char16_t c) { return c == CR || c == LF || c == LineBreakMark; }

// The text without the U+0020 at either end; other blanks stay.
QStringView trimSpaces(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (end > begin && text[end - 1] == Space)
        --end;
    while (begin < end && text[begin] == Space)
        ++begin;
    return text.sliced(begin, end - begin);
}

// CR and LF become "µ", then each non-overlapping "µµ" from the left becomes
// one space: a run of k marks gives k / 2 spaces, then one "µ" when k is odd.
// A "µ" already in the text is a mark like the others.
// "A" LF LF LF "B" → «A µB».
QString pairLineBreaks(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool pendingMark = false;
    for (QChar qc : text) {
        const char16_t c = qc.unicode();
        if (isLineBreakMark(c)) {
            if (pendingMark)
                out.append(QChar(Space));
            pendingMark = !pendingMark;
            continue;
        }
        if (pendingMark) {
            out.append(QChar(LineBreakMark));
            pendingMark = false;
        }
        out.append(qc);
    }
    if (pendingMark)
        out.append(QChar(LineBreakMark));
    return out;
}

// Deletes each "?" whose left neighbour is not a space. After a deletion the
// unit that moves into its place is kept without being examined, which is why
// «A??» keeps one "?" and «A????» two; a "?" in first place always stays.
QString dropGluedQuestionMarks(QStringView text)
{
    QString out;
    out.reserve(text.size());
    if (text.isEmpty())
        return out;
    out.append(text[0]);
    const qsizetype n = text.size();
    for (qsizetype j = 1; j < n;) {
        if (text[j] == u'?' && out.back() != QChar(Space)) {
            if (j + 1 < n)
                out.append(text[j + 1]);
            j += 2;
        } else {
            out.append(text[j]);
            ++j;
        }
    }
    return out;
}

// Appends the groups of a pool: each letter with a positive count repeated
// that often, then one space. Negative and zero counts give nothing.
template <std::size_t N>
void buildPool(const std::array<int, N> &order, const LetterTally &counts, QString &lettres,
               qint64 &total)
{
    qint64 size = 0;
    for (int letter : order) {
        if (counts[letter] > 0)
            size += counts[letter] + 1;
    }
    lettres.reserve(size);
    total = 0;
    for (int letter : order) {
        const int k = counts[letter];
        if (k <= 0)
            continue;
        lettres.append(QString(k, QChar(TrackedLetters[letter])));
        lettres.append(QChar(Space));
        total += k;
    }
}

// Storage indices in the order the initialisation writes the pool:
// A..Z, then À Â Ç É È Ê Ù Û Œ Ô.
constexpr std::array<int, TrackedLetterCount> InitialisationOrder = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
    18, 19, 20, 21, 22, 23, 24, 25, 26, 33, 27, 29, 30, 31, 28, 32, 34, 35};

// Storage indices in the order the recount writes the pool:
// A..Z, then À Ç Ù É Û Â Ê È Œ Ô.
constexpr std::array<int, TrackedLetterCount> RecountOrder = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
    18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 32, 33, 31, 30, 34, 35};

} // namespace

QString UpperCaseOneForOne(QStringView text)
{
    const qsizetype n = text.size();
    QString out(n, Qt::Uninitialized);
    const char16_t *in = text.utf16();
    char16_t *o = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            o[i] = (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
        } else if (c == LineBreakMark) {
            o[i] = c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            const char32_t upper = QChar::toUpper(QChar::surrogateToUcs4(c, in[i + 1]));
            if (QChar::requiresSurrogates(upper)) {
                o[i] = QChar::highSurrogate(upper);
                o[i + 1] = QChar::lowSurrogate(upper);
            } else {
                o[i] = c;
                o[i + 1] = in[i + 1];
            }
            ++i;
        } else if (QChar::isSurrogate(c)) {
            o[i] = c;
        } else {
            const char32_t upper = QChar::toUpper(char32_t(c));
            o[i] = upper <= 0xFFFF ? char16_t(upper) : c;
        }
    }
    return out;
}

QString NormaliseReference(const QString &ref)
{
    if (ref.isEmpty())
        return ref;
    const QString upper = UpperCaseOneForOne(ref);
    const QStringView trimmed = trimSpaces(upper);
    if (trimmed.size() < 2)
        return trimmed.toString();
    return pairLineBreaks(trimmed);
}

QString NormaliseProposal(const QString &propal)
{
    if (propal.isEmpty())
        return propal;
    const QString upper = UpperCaseOneForOne(dropGluedQuestionMarks(propal));
    const QStringView trimmed = trimSpaces(upper);
    if (trimmed.size() < 2)
        return trimmed.toString();
    return CollapseSpaces(pairLineBreaks(trimmed));
}

QString CollapseSpaces(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool afterSpace = false;
    for (QChar c : text) {
        const bool space = c.unicode() == Space;
        if (!(space && afterSpace))
            out.append(c);
        afterSpace = space;
    }
    return out;
}

Initialisation MaskAndPool(QStringView ref)
{
    Initialisation result;
    result.soluce.reserve(ref.size());
    for (QChar c : ref) {
        const int letter = TrackedLetterIndex(c);
        if (letter < 0) {
            result.soluce.append(c);
        } else {
            result.soluce.append(QChar(MaskChar));
            ++result.counts[letter];
        }
    }
    buildPool(InitialisationOrder, result.counts, result.lettres, result.total);
    return result;
}

Alignment CheckWordAlignment(QStringView soluce, QStringView propal)
{
    Alignment result;

    // A space right after an apostrophe goes, one per apostrophe: «L'  A» → «L' A».
    result.propal.reserve(propal.size());
    for (qsizetype i = 0; i < propal.size(); ++i) {
        const QChar c = propal[i];
        result.propal.append(c);
        if ((c == u'\'' || c == u'\u2019') && i + 1 < propal.size() && propal[i + 1] == Space)
            ++i;
    }

    // Positions are 1-based; a slot past the end of a text is empty and is no
    // word character. The proposal's slots stop at 500 whatever its length.
    const qsizetype foundLength = soluce.size();
    const qsizetype proposalLength = result.propal.size();
    const qsizetype proposalSlots = std::min<qsizetype>(proposalLength, 500);
    const auto isWordAt = [](QStringView text, qsizetype slots, qsizetype pos) {
        return pos >= 1 && pos <= slots && WordCharacterTable::isWordCharacter(text[pos - 1].unicode());
    };

    MismatchReport &report = result.report;
    qsizetype s = 1;
    qsizetype p = 1;
    int wordNumber = 1;
    for (;;) {
        if (s == proposalLength + 1 || s > foundLength)
            break;
        const qsizetype foundStart = s;
        while (isWordAt(soluce, foundLength, s)) {
            if (s == foundLength) {
                // The found text ends in a word: that last word is never compared.
                report.FoundWord = soluce.sliced(foundStart - 1, s - foundStart + 1).toString();
                report.WordNumber = wordNumber;
                return result;
            }
            ++s;
        }
        const qsizetype foundWordLength = s - foundStart;
        const qsizetype proposedStart = p;
        while (isWordAt(result.propal, proposalSlots, p))
            ++p;
        const qsizetype proposedWordLength = p - proposedStart;
        if (foundWordLength > 0) {
            if (proposedWordLength != foundWordLength) {
                report.FoundWord = soluce.sliced(foundStart - 1, foundWordLength).toString();
                report.ProposedWord =
                    QStringView(result.propal).sliced(proposedStart - 1, proposedWordLength).toString();
                report.WordNumber = wordNumber;
                report.HighlightStart = int(p - proposedWordLength);
                result.mismatch = true;
                return result;
            }
            ++wordNumber;
        }
        ++p;
        ++s;
    }
    report.WordNumber = wordNumber;
    return result;
}

Reveal RevealPass(QStringView ref, QStringView propal, QStringView soluce)
{
    Reveal result;
    const qsizetype n = soluce.size();
    result.soluce.reserve(n);
    for (qsizetype i = 0; i < n; ++i) {
        const bool refEnded = i >= ref.size();
        const bool propalEnded = i >= propal.size();
        const QChar s = soluce[i];
        const bool same = refEnded ? propalEnded : (!propalEnded && ref[i] == propal[i]);
        if (same && s == MaskChar) {
            ++result.found;
            if (!refEnded)
                result.soluce.append(ref[i]);
        } else {
            result.soluce.append(s);
        }
    }
    return result;
}

LetterPool RecountLetterPool(QStringView ref, QStringView soluce)
{
    LetterPool result;
    for (QChar c : ref) {
        const int letter = TrackedLetterIndex(c);
        if (letter >= 0)
            ++result.counts[letter];
    }
    for (QChar c : soluce) {
        const int letter = TrackedLetterIndex(c);
        if (letter >= 0)
            --result.counts[letter];
    }
    buildPool(RecountOrder, result.counts, result.lettres, result.total);
    return result;
}

} // namespace brelu
