/*
 * Pins down the text rules of the page as tables of input and expected output: upper-casing,
 * clean-up of the reference and the proposal, masking, word alignment, revealing and the count of
 * letters left. Each rule is called as a plain function on strings, with no page, store or UI, so
 * rows can run in any order. The strings are linked by position: a mask stands at the place of its
 * letter in the reference, which is why many rows check that lengths are kept. Counts and pool
 * texts are checked together, since the pool spells out the counts.
 */
#include "engine/rules.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace brelu;

namespace {
// Lone halves of a surrogate pair, which no literal can hold.
const QChar HighSurrogate(0xD800);
const QChar LowSurrogate(0xDC00);

QString repeated(int times, const QString &text)
{
    return text.repeated(times);
}
} // namespace

// Holds no state between slots; everything a test needs comes from its row.
class RulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void upperCaseOneForOne_data();
    void upperCaseOneForOne();

    void normaliseReference_data();
    void normaliseReference();

    void normaliseProposal_data();
    void normaliseProposal();
    void secondRun_data();
    void secondRun();

    void collapseSpaces_data();
    void collapseSpaces();

    void maskAndPool_data();
    void maskAndPool();
    // The separate tests below each rule read the counts array or use texts too long for a
    // readable row.
    void maskAndPoolCountsMAndOEInThePass();
    void maskAndPoolPastSixteenBits();

    void checkWordAlignment_data();
    void checkWordAlignment();

    void revealPass_data();
    void revealPass();

    void recountLetterPool_data();
    void recountLetterPool();
    void recountLetterPoolPastSixteenBits();
};

// Each UTF-16 unit must give one unit, so capitals that would need more room are not used.
void RulesTest::upperCaseOneForOne_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ascii") << u"le chat, 12!"_s << u"LE CHAT, 12!"_s;
    QTest::newRow("french accents") << u"àâçéèêëîïôùûüœæÿ"_s << u"ÀÂÇÉÈÊËÎÏÔÙÛÜŒÆŸ"_s;
    // Full Unicode upper-casing turns ß into SS, which would shift every later position by one.
    QTest::newRow("sharp s keeps its length") << u"straße"_s << u"STRAßE"_s;
    QTest::newRow("n apostrophe keeps its length") << u"ŉa"_s << u"ŉA"_s;
    QTest::newRow("fi ligature keeps its length") << u"ﬁn"_s << u"ﬁN"_s;
    // Unicode gives the micro sign the Greek capital Mu as its capital. It must stay as it is
    // because the clean-up rules use it as the mark for half a line break; the Greek letter mu in
    // the next row is converted normally.
    QTest::newRow("micro sign stays a mark") << u"a\u00B5b"_s << u"A\u00B5B"_s;
    QTest::newRow("greek small mu") << u"\u03BC"_s << u"\u039C"_s;
    // A half without its partner passes through unchanged and must not swallow the letter after
    // it.
    QTest::newRow("lone high surrogate")
        << u"a"_s + HighSurrogate + u"b"_s << u"A"_s + HighSurrogate + u"B"_s;
    QTest::newRow("lone low surrogate") << LowSurrogate + u"a"_s << LowSurrogate + u"A"_s;
    QTest::newRow("high surrogate at the end") << u"a"_s + HighSurrogate << u"A"_s + HighSurrogate;
    // A true pair is converted as one character; its capital is a pair too, so the length holds.
    QTest::newRow("surrogate pair") << u"x\U00010428y"_s << u"X\U00010400Y"_s;
    QTest::newRow("pair without capital") << u"\U0001F600a"_s << u"\U0001F600A"_s;
    QTest::newRow("NUL") << u"a\0b"_s << u"A\0B"_s;
    QTest::newRow("empty") << QString() << QString();
}

void RulesTest::upperCaseOneForOne()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString upper = UpperCaseOneForOne(text);
    QCOMPARE(upper, expected);
    // Since the result already equals the expected text, this also catches a row whose expected
    // text has the wrong length.
    QCOMPARE(upper.size(), text.size());
}

// The rows fit this order: spaces are trimmed at both ends, each CR or LF becomes a micro mark,
// then each pair of marks becomes one space. A text of one character after trimming is only
// upper-cased.
void RulesTest::normaliseReference_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("break inside, spaces at the end") << u"le chat\r\ndort  "_s << u"LE CHAT DORT"_s;
    QTest::newRow("spaces at the start") << u"  Une île"_s << u"UNE ÎLE"_s;
    // Two breaks are four marks, hence two spaces; the reference keeps both.
    QTest::newRow("blank line") << u"A\r\n\r\nB"_s << u"A  B"_s;
    QTest::newRow("three breaks") << u"A\r\n\r\n\r\nB"_s << u"A   B"_s;
    QTest::newRow("lone LF") << u"A\nB"_s << u"A\u00B5B"_s;
    // Pairs are taken from the left: three marks give one space and leave one mark.
    QTest::newRow("three LF") << u"A\n\n\nB"_s << u"A \u00B5B"_s;
    QTest::newRow("lone CR inside") << u"A\rB"_s << u"A\u00B5B"_s;
    // The space made from the break stays, because trimming comes before the breaks are replaced.
    QTest::newRow("break at the end") << u"A\r\n"_s << u"A "_s;
    QTest::newRow("break at the start") << u"\r\nA"_s << u" A"_s;
    QTest::newRow("break alone") << u"\r\n"_s << u" "_s;
    QTest::newRow("spaces only") << u"   "_s << QString();
    QTest::newRow("one small letter") << u"é"_s << u"É"_s;
    QTest::newRow("one letter in spaces") << u" a "_s << u"A"_s;
    QTest::newRow("lone CR") << u"\r"_s << u"\r"_s;
    QTest::newRow("lone LF alone") << u"\n"_s << u"\n"_s;
    // Trimming leaves a single character, so the CR is kept and not turned into a mark.
    QTest::newRow("lone CR in spaces") << u" \r "_s << u"\r"_s;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("only U+0020 is trimmed") << u"\tA\u00A0"_s << u"\tA\u00A0"_s;
    QTest::newRow("inner spaces stay") << u"a  b"_s << u"A  B"_s;
    // A typed micro sign cannot be told from a mark made out of a break, so two of them also
    // become a space.
    QTest::newRow("typed micro pair") << u"a\u00B5\u00B5b"_s << u"A B"_s;
    QTest::newRow("typed micro with LF") << u"a\u00B5\nb"_s << u"A B"_s;
    QTest::newRow("sharp s") << u"straße"_s << u"STRAßE"_s;
    QTest::newRow("NUL") << u"a\0b"_s << u"A\0B"_s;
    QTest::newRow("lone surrogate")
        << u"a"_s + LowSurrogate + u"\r\n"_s << u"A"_s + LowSurrogate + u" "_s;
}

void RulesTest::normaliseReference()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(NormaliseReference(text), expected);
}

// Same treatment as the reference, plus two steps: a question mark is dropped unless it comes
// first or follows a space, and runs of spaces shrink to one.
void RulesTest::normaliseProposal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("glued question mark") << u"qui est là?"_s << u"QUI EST LÀ"_s;
    QTest::newRow("spaced question mark") << u"qui est là ?"_s << u"QUI EST LÀ ?"_s;
    QTest::newRow("question mark first") << u"?a"_s << u"?A"_s;
    // After a removal the next character slides into the freed place and is stepped over, so one
    // of two survives. With four, the first and third go and two remain.
    QTest::newRow("two question marks") << u"a??"_s << u"A?"_s;
    QTest::newRow("four question marks") << u"a????"_s << u"A??"_s;
    QTest::newRow("question marks inside") << u"a?b?"_s << u"AB"_s;
    QTest::newRow("spaced question marks") << u"? ?"_s << u"? ?"_s;
    // The mark follows a break, not yet a space, when it is looked at, so it is dropped; the break
    // then gives the final space.
    QTest::newRow("question mark after a break") << u"a\r\n?"_s << u"A "_s;
    QTest::newRow("question mark before the trim") << u"a?  "_s << u"A"_s;
    QTest::newRow("spaces around") << u"  le chat  "_s << u"LE CHAT"_s;
    QTest::newRow("break") << u"le chat\r\ndort"_s << u"LE CHAT DORT"_s;
    QTest::newRow("blank line") << u"le chat\r\n\r\ndort"_s << u"LE CHAT DORT"_s;
    QTest::newRow("lone CR inside") << u"le chat\rdort"_s << u"LE CHAT\u00B5DORT"_s;
    QTest::newRow("break at the end") << u"le chat\r\n"_s << u"LE CHAT "_s;
    QTest::newRow("one letter") << u"a"_s << u"A"_s;
    QTest::newRow("lone CR") << u"\r"_s << u"\r"_s;
    QTest::newRow("lone question mark") << u"?"_s << u"?"_s;
    QTest::newRow("spaces only") << u"    "_s << QString();
    // Nine breaks are eighteen marks, then nine spaces, then one. It stays in front because
    // trimming is already over.
    QTest::newRow("nine breaks then a") << repeated(9, u"\r\n"_s) + u"a"_s << u" A"_s;
    QTest::newRow("four breaks alone") << repeated(4, u"\r\n"_s) << u" "_s;
    QTest::newRow("three LF") << u"A\n\n\nB"_s << u"A \u00B5B"_s;
    QTest::newRow("runs of spaces") << u"a  b     c"_s << u"A B C"_s;
    QTest::newRow("typed micro pair") << u"a\u00B5\u00B5b"_s << u"A B"_s;
    QTest::newRow("accent and question mark") << u"été?"_s << u"ÉTÉ"_s;
    QTest::newRow("fi ligature") << u"ﬁn"_s << u"ﬁN"_s;
    QTest::newRow("NUL") << u"a\0?b"_s << u"A\0B"_s;
    // Even half a character counts as something before the question mark, which is therefore
    // dropped.
    QTest::newRow("lone surrogate") << HighSurrogate + u"?"_s << QString(HighSurrogate);
}

void RulesTest::normaliseProposal()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(NormaliseProposal(text), expected);
}

// Shows that the clean-up is not idempotent: a space made from a break at either end is trimmed on
// the next run, and a surviving question mark is dropped then.
void RulesTest::secondRun_data()
{
    QTest::addColumn<bool>("proposal"); // else the reference
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::newRow("reference: break at the end") << false << u"A\r\n"_s << u"A "_s << u"A"_s;
    QTest::newRow("reference: break at the start") << false << u"\r\nA"_s << u" A"_s << u"A"_s;
    // A lone mark has no partner, so further runs leave it there.
    QTest::newRow("reference: odd run leaves a mark")
        << false << u"A\n\n\nB"_s << u"A \u00B5B"_s << u"A \u00B5B"_s;
    QTest::newRow("proposal: break at the end")
        << true << u"le chat\r\n"_s << u"LE CHAT "_s << u"LE CHAT"_s;
    QTest::newRow("proposal: question marks") << true << u"a??"_s << u"A?"_s << u"A"_s;
    QTest::newRow("proposal: settled")
        << true << u"qui est là ?"_s << u"QUI EST LÀ ?"_s << u"QUI EST LÀ ?"_s;
}

// What one loss of focus leaves, the next one may still change.
void RulesTest::secondRun()
{
    QFETCH(bool, proposal);
    QFETCH(QString, text);
    QFETCH(QString, first);
    QFETCH(QString, second);
    // Both rules take a text and return one, so the row can choose between them by function
    // pointer.
    const auto normalise = proposal ? NormaliseProposal : NormaliseReference;
    QCOMPARE(normalise(text), first);
    QCOMPARE(normalise(first), second);
}

// Shrinks runs of U+0020 only, and keeps one space at each end instead of trimming.
void RulesTest::collapseSpaces_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("four inside") << u"A    B"_s << u"A B"_s;
    QTest::newRow("at both ends") << u"  A  "_s << u" A "_s;
    QTest::newRow("single spaces stay") << u" A B "_s << u" A B "_s;
    QTest::newRow("marks stay") << u"\u00B5  \u00B5"_s << u"\u00B5 \u00B5"_s;
    QTest::newRow("no-break spaces stay") << u"A\u00A0\u00A0B"_s << u"A\u00A0\u00A0B"_s;
    QTest::newRow("empty") << QString() << QString();
}

void RulesTest::collapseSpaces()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(CollapseSpaces(text), expected);
}

// Each tracked capital becomes an asterisk and everything else stays in place. The pool lists
// every letter as often as it occurs, with a space after each group, the last included.
void RulesTest::maskAndPool_data()
{
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("soluce");
    QTest::addColumn<QString>("lettres");
    QTest::addColumn<qint64>("total");
    // Ten letters are masked; the two Ts share one group, and the full stop is neither masked nor
    // counted.
    QTest::newRow("le chat dort") << u"LE CHAT DORT."_s << u"** **** ****."_s
                                  << u"A C D E H L O R TT "_s << qint64(10);
    QTest::newRow("accents") << u"ÉTÉ À ÇA"_s << u"*** * **"_s << u"A T À Ç ÉÉ "_s << qint64(6);
    QTest::newRow("oe before o circumflex")
        << u"CŒUR Ô"_s << u"**** *"_s << u"C R U Œ Ô "_s << qint64(5);
    // Î is not tracked, so it stays readable in the masked text and is missing from both pool and
    // total.
    QTest::newRow("untracked capital") << u"L'ÎLE"_s << u"*'Î**"_s << u"E LL "_s << qint64(3);
    QTest::newRow("no letter") << u"123 ?"_s << u"123 ?"_s << QString() << qint64(0);
    QTest::newRow("collapsed spaces") << u"A B"_s << u"* *"_s << u"A B "_s << qint64(2);
    QTest::newRow("one space") << u" "_s << u" "_s << QString() << qint64(0);
    // Fixes the group order: plain letters by alphabet, then the accented ones in a set order of
    // their own, whatever their order in the text. RecountLetterPool uses a different order for
    // the accented letters.
    QTest::newRow("pool order") << u"ÔŒÛÙÊÈÉÇÂÀZMA"_s << u"*************"_s
                                << u"A M Z À Â Ç É È Ê Ù Û Œ Ô "_s << qint64(13);
    QTest::newRow("never counted")
        << u"le ÎÄËÏÖÜÆŸ"_s << u"le ÎÄËÏÖÜÆŸ"_s << QString() << qint64(0);
    // Small letters are not tracked, so text that has not been upper-cased first stays mostly
    // visible.
    QTest::newRow("small letters") << u"le Chat"_s << u"le *hat"_s << u"C "_s << qint64(1);
    QTest::newRow("marks and NUL") << u"A\u00B5\0B"_s << u"*\u00B5\0*"_s << u"A B "_s << qint64(2);
    QTest::newRow("lone surrogate")
        << u"A"_s + HighSurrogate << u"*"_s + HighSurrogate << u"A "_s << qint64(1);
    QTest::newRow("empty") << QString() << QString() << QString() << qint64(0);
}

void RulesTest::maskAndPool()
{
    QFETCH(QString, ref);
    QFETCH(QString, soluce);
    QFETCH(QString, lettres);
    QFETCH(qint64, total);
    const Initialisation init = MaskAndPool(ref);
    QCOMPARE(init.soluce, soluce);
    QCOMPARE(init.lettres, lettres);
    QCOMPARE(init.total, total);
}

void RulesTest::maskAndPoolCountsMAndOEInThePass()
{
    const Initialisation init = MaskAndPool(u"MŒMMA"_s);
    // The counts are indexed through TrackedLetterIndex, and must agree with the groups: three Ms
    // and one Œ.
    QCOMPARE(init.counts[TrackedLetterIndex(u'M')], 3);
    QCOMPARE(init.counts[TrackedLetterIndex(u'Œ')], 1);
    QCOMPARE(init.lettres, u"A MMM Œ "_s);
}

// Each group is above 32767 and the total of 73000 is above 65535, so a 16-bit counter, signed or
// not, would fail here.
void RulesTest::maskAndPoolPastSixteenBits()
{
    const Initialisation init = MaskAndPool(QString(40000, u'A') + QString(33000, u'M'));
    QCOMPARE(init.total, qint64(73000));
    QCOMPARE(init.lettres, QString(40000, u'A') + u' ' + QString(33000, u'M') + u' ');
}

// Words are paired in order and compared by length, since the found text may show only asterisks.
// Word numbers and highlight positions start at 1, and the last word of the found text is left
// uncompared.
void RulesTest::checkWordAlignment_data()
{
    QTest::addColumn<QString>("soluce");
    QTest::addColumn<QString>("propal");
    QTest::addColumn<QString>("rewritten");
    QTest::addColumn<bool>("mismatch");
    QTest::addColumn<QString>("foundWord");
    QTest::addColumn<QString>("proposedWord");
    QTest::addColumn<int>("wordNumber");
    QTest::addColumn<int>("highlightStart"); // 0 where no mismatch sets it

    // The final word is reported with its full stop, because it runs to the end of the text.
    QTest::newRow("last word never compared") << u"** ****."_s << u"LE CHAT."_s << u"LE CHAT."_s
                                              << false << u"****."_s << QString() << 2 << 0;
    QTest::newRow("first word longer") << u"** ****."_s << u"LES CHAT."_s << u"LES CHAT."_s << true
                                       << u"**"_s << u"LES"_s << 1 << 1;
    // CHATS has five letters against four masks. It starts at the fourth character of the
    // proposal, after "LE" and a space.
    QTest::newRow("second word longer") << u"** **** !"_s << u"LE CHATS !"_s << u"LE CHATS !"_s
                                        << true << u"****"_s << u"CHATS"_s << 2 << 4;
    // Every separator closes a piece, even an empty one. The found text has two empty pieces
    // before its second word, the proposal one, so "****" meets the empty piece in front of the
    // "!" at position 10. Empty found pieces do not raise the word number.
    QTest::newRow("missing separator shifts the pairing")
        << u"** : **** !"_s << u"LE: CHAT !"_s << u"LE: CHAT !"_s << true << u"****"_s << QString()
        << 2 << 10;
    // A missing word counts as an empty one and is a mismatch; its start, 4, lies beyond the end
    // of the two-letter proposal.
    QTest::newRow("proposal stops early")
        << u"** **** **"_s << u"LE"_s << u"LE"_s << true << u"****"_s << QString() << 2 << 4;
    QTest::newRow("proposal stops before the last word")
        << u"** ****"_s << u"LE"_s << u"LE"_s << false << u"****"_s << QString() << 2 << 0;
    QTest::newRow("end test on the proposal length")
        << u"** ** **"_s << u"AB!"_s << u"AB!"_s << false << QString() << QString() << 2 << 0;
    QTest::newRow("proposal goes on past the found text")
        << u"** ****."_s << u"LE CHAT. EN PLUS"_s << u"LE CHAT. EN PLUS"_s << false << u"****."_s
        << QString() << 2 << 0;
    QTest::newRow("found text ends with a separator")
        << u"*'*** *** !"_s << u"C'EST BON"_s << u"C'EST BON"_s << false << QString() << QString()
        << 3 << 0;
    // Æ is never masked but still belongs to the word, so CÆCUM matches as five characters. ET
    // then starts at 7 and is too short, which is a mismatch as much as a word too long.
    QTest::newRow("ae is a word character")
        << u"*Æ*** *** !"_s << u"CÆCUM ET !"_s << u"CÆCUM ET !"_s << true << u"***"_s << u"ET"_s
        << 2 << 7;
    // The space is removed from the returned proposal, and the apostrophe does not split the word:
    // the whole text is word 1.
    QTest::newRow("space after apostrophe") << u"*'*****"_s << u"L' HOMME"_s << u"L'HOMME"_s
                                            << false << u"*'*****"_s << QString() << 1 << 0;
    QTest::newRow("space after right quotation mark")
        << u"*\u2019*****"_s << u"L\u2019 HOMME"_s << u"L\u2019HOMME"_s << false
        << u"*\u2019*****"_s << QString() << 1 << 0;
    // Only the one space directly after the apostrophe goes; the second still separates two words.
    QTest::newRow("one space per apostrophe")
        << u"*' *"_s << u"L'  A"_s << u"L' A"_s << false << u"*"_s << QString() << 2 << 0;
    // Positions refer to the rewritten proposal: CHATS starts at 7 there, though at 8 in the text
    // as typed.
    QTest::newRow("apostrophe removal before the walk")
        << u"*'*** **** !"_s << u"D' ICI CHATS !"_s << u"D'ICI CHATS !"_s << true << u"****"_s
        << u"CHATS"_s << 2 << 7;
    // Small letters act as separators, so the second word ends after CH.
    QTest::newRow("small letters split a word")
        << u"** **** !"_s << u"LE CHat !"_s << u"LE CHat !"_s << true << u"****"_s << u"CH"_s << 2
        << 4;
    QTest::newRow("proposal longer, last word differs")
        << u"** **"_s << u"LE CHATS"_s << u"LE CHATS"_s << false << u"**"_s << QString() << 2 << 0;
}

// The report is checked on matching rows too, because the found word and the word number are
// filled in even when nothing differs.
void RulesTest::checkWordAlignment()
{
    QFETCH(QString, soluce);
    QFETCH(QString, propal);
    QFETCH(QString, rewritten);
    QFETCH(bool, mismatch);
    QFETCH(QString, foundWord);
    QFETCH(QString, proposedWord);
    QFETCH(int, wordNumber);
    QFETCH(int, highlightStart);

    const Alignment alignment = CheckWordAlignment(soluce, propal);
    QCOMPARE(alignment.propal, rewritten);
    QCOMPARE(alignment.mismatch, mismatch);
    QCOMPARE(alignment.report.FoundWord, foundWord);
    QCOMPARE(alignment.report.ProposedWord, proposedWord);
    QCOMPARE(alignment.report.WordNumber, wordNumber);
    QCOMPARE(alignment.report.HighlightStart, highlightStart);
}

// A mask is replaced by the reference's character where reference and proposal agree at that
// position, and each such place counts as found. Characters already shown are passed over.
void RulesTest::revealPass_data()
{
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("propal");
    QTest::addColumn<QString>("soluce");
    QTest::addColumn<QString>("revealed");
    QTest::addColumn<qint64>("found");
    QTest::newRow("proposal equals the reference")
        << u"LE CHAT DORT."_s << u"LE CHAT DORT."_s << u"** **** ****."_s << u"LE CHAT DORT."_s
        << qint64(10);
    QTest::newRow("nothing left to reveal")
        << u"LE CHAT DORT."_s << u"LE CHAT DORT."_s << u"LE CHAT DORT."_s << u"LE CHAT DORT."_s
        << qint64(0);
    QTest::newRow("shown characters stay, not counted")
        << u"A B."_s << u"A B."_s << u"A *."_s << u"A B."_s << qint64(1);
    QTest::newRow("exact comparison") << u"ÉTÉ"_s << u"ÉTE"_s << u"***"_s << u"ÉT*"_s << qint64(2);
    QTest::newRow("case differs") << u"AB"_s << u"ab"_s << u"**"_s << u"**"_s << qint64(0);
    QTest::newRow("proposal shorter") << u"ABC"_s << u"A"_s << u"***"_s << u"A**"_s << qint64(1);
    QTest::newRow("proposal longer") << u"AB"_s << u"ABCD"_s << u"**"_s << u"AB"_s << qint64(2);
    // The extra S moves CHAT one place to the right, so none of its letters line up and only L and
    // E are revealed.
    QTest::newRow("shifted proposal reveals by position")
        << u"LE CHAT"_s << u"LES CHAT"_s << u"** ****"_s << u"LE ****"_s << qint64(2);
    // A counts as one and B stays masked. At the three places beyond both texts, nothing equals
    // nothing: each counts and puts nothing in place of the mask, giving a total of 4 and a
    // shorter text.
    QTest::newRow("past both ends a mask counts and vanishes")
        << u"AB"_s << u"A"_s << u"*****"_s << u"A*"_s << qint64(4);
    // The asterisk in the reference matches the one in the proposal and is counted, but what it
    // reveals is again an asterisk.
    QTest::newRow("mask in the reference")
        << u"A*B"_s << u"X*B"_s << u"***"_s << u"**B"_s << qint64(2);
    // That same place still looks masked, so a further pass counts it once more.
    QTest::newRow("mask in the reference counts again")
        << u"A*B"_s << u"X*B"_s << u"**B"_s << u"**B"_s << qint64(1);
    QTest::newRow("NUL") << u"A\0B"_s << u"A\0B"_s << u"*\0*"_s << u"A\0B"_s << qint64(2);
    QTest::newRow("lone surrogate")
        << u"A"_s + HighSurrogate << u"A"_s + HighSurrogate << u"*"_s + HighSurrogate
        << u"A"_s + HighSurrogate << qint64(1);
}

void RulesTest::revealPass()
{
    QFETCH(QString, ref);
    QFETCH(QString, propal);
    QFETCH(QString, soluce);
    QFETCH(QString, revealed);
    QFETCH(qint64, found);
    const Reveal reveal = RevealPass(ref, propal, soluce);
    QCOMPARE(reveal.soluce, revealed);
    QCOMPARE(reveal.found, found);
}

// For each tracked letter, the pool is its number in the reference less its number in the found
// text. Masks are not letters and take nothing away.
void RulesTest::recountLetterPool_data()
{
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("soluce");
    QTest::addColumn<QString>("lettres");
    QTest::addColumn<qint64>("total");
    QTest::newRow("nothing revealed, recount order")
        << u"ÇA ÂGÉE"_s << u"** ****"_s << u"A E G Ç É Â "_s << qint64(6);
    QTest::newRow("some revealed") << u"ÇA ÂGÉE"_s << u"ÇA ****"_s << u"E G É Â "_s << qint64(4);
    QTest::newRow("all revealed") << u"LE CHAT"_s << u"LE CHAT"_s << QString() << qint64(0);
    // The accented groups come in a different order here than after MaskAndPool, so the two pool
    // texts can differ for the same counts.
    QTest::newRow("recount order")
        << u"ÂÀÇÉÈÊÙÛŒÔMA"_s << u"************"_s << u"A M À Ç Ù É Û Â Ê È Œ Ô "_s << qint64(12);
    QTest::newRow("ten or more in one group")
        << u"AAAAAAAAAAAAB"_s << u"*************"_s << u"AAAAAAAAAAAA B "_s << qint64(13);
    // The found text is one mask short, yet all six letters are listed, since only visible letters
    // are subtracted.
    QTest::newRow("letters added after the initialisation")
        << u"LE CHAT"_s << u"** ***"_s << u"A C E H L T "_s << qint64(6);
    QTest::newRow("untracked never counted")
        << u"ÎLE ÆB é1*"_s << u"Î** Æ* é1*"_s << u"B E L "_s << qint64(3);
    // One of the two Ms is already visible, which leaves one M and the Œ.
    QTest::newRow("M and OE") << u"MŒM"_s << u"M**"_s << u"M Œ "_s << qint64(2);
    // A occurs once in the reference but twice in the found text, giving minus one. It gets no
    // group and does not lower the total, which stays at 2 for B and C.
    QTest::newRow("negative count gives no group")
        << u"AB C"_s << u"AA **"_s << u"B C "_s << qint64(2);
    QTest::newRow("empty texts") << QString() << QString() << QString() << qint64(0);
}

void RulesTest::recountLetterPool()
{
    QFETCH(QString, ref);
    QFETCH(QString, soluce);
    QFETCH(QString, lettres);
    QFETCH(qint64, total);
    const LetterPool pool = RecountLetterPool(ref, soluce);
    QCOMPARE(pool.lettres, lettres);
    QCOMPARE(pool.total, total);
}

// A single accented letter passes 32767 here, so the count itself, the total and the length of its
// group are all tested beyond a signed 16-bit range.
void RulesTest::recountLetterPoolPastSixteenBits()
{
    const QString ref = QString(40000, u'É');
    const LetterPool pool = RecountLetterPool(ref, QString(40000, u'*'));
    QCOMPARE(pool.total, qint64(40000));
    QCOMPARE(pool.lettres, ref + u' ');
    QCOMPARE(pool.counts[TrackedLetterIndex(u'É')], 40000);
}

// Runs with a core application only, as no rule needs a window. The moc file included after it is
// needed because the class with Q_OBJECT is defined in this source.
QTEST_GUILESS_MAIN(RulesTest)
#include "rules_test.moc"
