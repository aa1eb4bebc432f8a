#include "rules.h"

#include <algorithm>
#include <utility>

namespace brelu {

namespace {

constexpr char16_t Space = u' ';
constexpr char16_t CR = u'\r';
constexpr char16_t LF = u'\n';

bool isLineBreakMark(char16_t c)
{
    return c == CR || c == LF || c == LineBreakMark;
}

// Builds a text in a buffer sized once for the longest result, so each put()
// is a plain store with no capacity or sharing check per unit. Built on a text
// it already holds, it writes over that text from its start, behind the
// reading: every rule writes at most one unit per unit it has read.
class UnitWriter
{
    Q_DISABLE_COPY_MOVE(UnitWriter)

public:
    explicit UnitWriter(qsizetype capacity) : UnitWriter(QString(capacity, Qt::Uninitialized)) {}
    explicit UnitWriter(QString &&text) : m_text(std::move(text))
    {
        m_begin = m_at = reinterpret_cast<char16_t *>(m_text.data());
    }
    const char16_t *data() const { return m_begin; }
    void put(char16_t c) { *m_at++ = c; }
    void put(char16_t c, qsizetype count) { m_at = std::fill_n(m_at, count, c); }
    char16_t last() const { return m_at[-1]; }
    // The units written, as a text; the writer is spent.
    QString take()
    {
        m_text.truncate(m_at - m_begin);
        return std::move(m_text);
    }

private:
    QString m_text;
    char16_t *m_begin = nullptr;
    char16_t *m_at = nullptr;
};

// Passes each unit on to out but a space that follows a space: «A    B» → «A B».
struct SpaceCollapser
{
    UnitWriter &out;
    bool afterSpace = false;
    void put(char16_t c)
    {
        const bool space = c == Space;
        if (!(space && afterSpace))
            out.put(c);
        afterSpace = space;
    }
};

// Upper-cases n units from in to out, one for one; in and out may be one buffer.
void upperCaseUnits(const char16_t *in, qsizetype n, char16_t *out)
{
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            out[i] = (c >= u'a' && c <= u'z') ? char16_t(c - 0x20) : c;
        } else if (c == LineBreakMark) {
            out[i] = c;
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            const char16_t low = in[i + 1];
            const char32_t upper = QChar::toUpper(QChar::surrogateToUcs4(c, low));
            if (QChar::requiresSurrogates(upper)) {
                out[i] = QChar::highSurrogate(upper);
                out[i + 1] = QChar::lowSurrogate(upper);
            } else {
                out[i] = c;
                out[i + 1] = low;
            }
            ++i;
        } else if (QChar::isSurrogate(c)) {
            out[i] = c;
        } else {
            const char32_t upper = QChar::toUpper(char32_t(c));
            out[i] = upper <= 0xFFFF ? char16_t(upper) : c;
        }
    }
}

// CR and LF become "µ", then each non-overlapping "µµ" from the left becomes
// one space: a run of k marks gives k / 2 spaces, then one "µ" when k is odd.
// A "µ" already in the text is a mark like the others. A mark is held back one
// unit, so out never gets ahead of the reading.
// "A" LF LF LF "B" → «A µB».
template <typename Out> void pairLineBreaks(const char16_t *begin, const char16_t *end, Out &out)
{
    bool pendingMark = false;
    for (const char16_t *at = begin; at != end; ++at) {
        const char16_t c = *at;
        if (isLineBreakMark(c)) {
            if (pendingMark)
                out.put(Space);
            pendingMark = !pendingMark;
            continue;
        }
        if (pendingMark) {
            out.put(LineBreakMark);
            pendingMark = false;
        }
        out.put(c);
    }
    if (pendingMark)
        out.put(LineBreakMark);
}

// The steps both normalisations share once the text is upper-cased: the
// U+0020 at either end go (other blanks stay), then for two units or more the
// line breaks are paired, and with collapse set each run of spaces becomes
// one. Works in the upper-cased text's own buffer.
QString trimAndPairLineBreaks(QString upper, bool collapse)
{
    const QStringView view(upper);
    qsizetype begin = 0;
    qsizetype end = view.size();
    while (end > begin && view[end - 1] == Space)
        --end;
    while (begin < end && view[begin] == Space)
        ++begin;
    if (end - begin < 2)
        return view.sliced(begin, end - begin).toString();

    UnitWriter out(std::move(upper));
    const char16_t *units = out.data();
    if (collapse) {
        SpaceCollapser collapser{out};
        pairLineBreaks(units + begin, units + end, collapser);
    } else {
        pairLineBreaks(units + begin, units + end, out);
    }
    return out.take();
}

// Deletes each "?" whose left neighbour is not a space. After a deletion the
// unit that moves into its place is kept without being examined, which is why
// «A??» keeps one "?" and «A????» two; a "?" in first place always stays.
void dropGluedQuestionMarks(QStringView text, UnitWriter &out)
{
    const qsizetype n = text.size();
    if (n == 0)
        return;
    const char16_t *in = text.utf16();
    out.put(in[0]);
    for (qsizetype j = 1; j < n;) {
        if (in[j] == u'?' && out.last() != Space) {
            if (j + 1 < n)
                out.put(in[j + 1]);
            j += 2;
        } else {
            out.put(in[j]);
            ++j;
        }
    }
}

// Deletes the space right after each apostrophe, one per apostrophe:
// «L'  A» → «L' A», «L’ A» → «L’A».
QString dropSpaceAfterApostrophes(QStringView text)
{
    UnitWriter out(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        out.put(c);
        if ((c == u'\'' || c == u'\u2019') && i + 1 < text.size() && text[i + 1] == Space)
            ++i;
    }
    return out.take();
}

// The first place from pos (1-based) that holds no word character; a place
// past slots holds none.
qsizetype wordEnd(QStringView text, qsizetype slots, qsizetype pos)
{
    while (pos <= slots && WordCharacterTable::isWordCharacter(text[pos - 1].unicode()))
        ++pos;
    return pos;
}

// The proposal's characters that the word alignment check reads, whatever its
// length: past them the proposal has no word character.
constexpr qsizetype ProposalSlotCount = 500;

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
    UnitWriter out(size);
    total = 0;
    for (int letter : order) {
        const int k = counts[letter];
        if (k <= 0)
            continue;
        out.put(TrackedLetters[letter], k);
        out.put(Space);
        total += k;
    }
    lettres = out.take();
}

// The storage indices of a pool's letters, in the order the pool writes them.
template <std::size_t N> constexpr std::array<int, N - 1> poolOrder(const char16_t (&letters)[N])
{
    std::array<int, N - 1> order{};
    for (std::size_t i = 0; i + 1 < N; ++i)
        order[i] = TrackedLetterIndex(letters[i]);
    return order;
}

// True when order names each tracked letter once.
template <std::size_t N> constexpr bool namesEachLetterOnce(const std::array<int, N> &order)
{
    std::array<bool, TrackedLetterCount> named{};
    for (int letter : order) {
        if (letter < 0 || named[letter])
            return false;
        named[letter] = true;
    }
    return N == TrackedLetterCount;
}

constexpr auto InitialisationOrder = poolOrder(u"ABCDEFGHIJKLMNOPQRSTUVWXYZÀÂÇÉÈÊÙÛŒÔ");
constexpr auto RecountOrder = poolOrder(u"ABCDEFGHIJKLMNOPQRSTUVWXYZÀÇÙÉÛÂÊÈŒÔ");
static_assert(namesEachLetterOnce(InitialisationOrder) && namesEachLetterOnce(RecountOrder));

} // namespace

QString UpperCaseOneForOne(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    upperCaseUnits(text.utf16(), text.size(), reinterpret_cast<char16_t *>(out.data()));
    return out;
}

QString NormaliseReference(const QString &ref)
{
    if (ref.isEmpty())
        return ref;
    return trimAndPairLineBreaks(UpperCaseOneForOne(ref), false);
}

QString NormaliseProposal(const QString &propal)
{
    if (propal.isEmpty())
        return propal;
    UnitWriter kept(propal.size());
    dropGluedQuestionMarks(propal, kept);
    QString upper = kept.take();
    // In place: one unit for one.
    char16_t *units = reinterpret_cast<char16_t *>(upper.data());
    upperCaseUnits(units, upper.size(), units);
    return trimAndPairLineBreaks(std::move(upper), true);
}

QString CollapseSpaces(QStringView text)
{
    UnitWriter out(text.size());
    SpaceCollapser collapser{out};
    for (QChar c : text)
        collapser.put(c.unicode());
    return out.take();
}

Initialisation MaskAndPool(QStringView ref)
{
    Initialisation result;
    UnitWriter soluce(ref.size());
    for (QChar c : ref) {
        const int letter = TrackedLetterIndex(c);
        if (letter < 0) {
            soluce.put(c.unicode());
        } else {
            soluce.put(MaskChar);
            ++result.counts[letter];
        }
    }
    result.soluce = soluce.take();
    buildPool(InitialisationOrder, result.counts, result.lettres, result.total);
    return result;
}

Alignment CheckWordAlignment(QStringView soluce, QStringView propal)
{
    Alignment result;
    result.propal = dropSpaceAfterApostrophes(propal);

    // s and p are 1-based places in soluce and the proposal, each at the start
    // of the next word or separator.
    const QStringView proposal(result.propal);
    const qsizetype foundLength = soluce.size();
    const qsizetype proposalSlots = std::min(proposal.size(), ProposalSlotCount);
    MismatchReport &report = result.report;
    qsizetype s = 1;
    qsizetype p = 1;
    int wordNumber = 1;
    while (s != proposal.size() + 1 && s <= foundLength) {
        const qsizetype foundEnd = wordEnd(soluce, foundLength, s);
        if (foundEnd > foundLength) {
            // The found text ends in a word: that last word is never compared.
            report.FoundWord = soluce.sliced(s - 1, foundEnd - s).toString();
            report.WordNumber = wordNumber;
            return result;
        }
        const qsizetype proposedEnd = wordEnd(proposal, proposalSlots, p);
        const qsizetype foundWordLength = foundEnd - s;
        if (foundWordLength > 0) {
            if (proposedEnd - p != foundWordLength) {
                report.FoundWord = soluce.sliced(s - 1, foundWordLength).toString();
                // mid(): past the proposal's end the proposed word is empty.
                report.ProposedWord = proposal.mid(p - 1, proposedEnd - p).toString();
                report.WordNumber = wordNumber;
                report.HighlightStart = int(p);
                result.mismatch = true;
                return result;
            }
            ++wordNumber;
        }
        // Over the separator after both words.
        s = foundEnd + 1;
        p = proposedEnd + 1;
    }
    report.WordNumber = wordNumber;
    return result;
}

Reveal RevealPass(QStringView ref, QStringView propal, QStringView soluce)
{
    Reveal result;
    const qsizetype n = soluce.size();
    UnitWriter out(n);
    for (qsizetype i = 0; i < n; ++i) {
        const bool refEnded = i >= ref.size();
        const bool propalEnded = i >= propal.size();
        const char16_t s = soluce[i].unicode();
        const bool same = refEnded ? propalEnded : (!propalEnded && ref[i] == propal[i]);
        if (same && s == MaskChar) {
            ++result.found;
            if (!refEnded)
                out.put(ref[i].unicode());
        } else {
            out.put(s);
        }
    }
    result.soluce = out.take();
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
