#include "model/letters.h"
#include "model/pagestate.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace brelu;

namespace {
// A tally with every letter at `value`.
LetterTally tallyOf(int value)
{
    LetterTally tally;
    tally.fill(value);
    return tally;
}

int indexOf(QChar letter)
{
    return TrackedLetterIndex(letter);
}

// A change made to a saved page.
using PageChange = void (*)(PageState &);
} // namespace

class ModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void trackedLetters_data();
    void trackedLetters();
    void untrackedCharacters_data();
    void untrackedCharacters();
    void sharedCountersSkipMAndOE();
    void sharedCountersClampInsteadOfWrapping();

    void wordCharacterSlots_data();
    void wordCharacterSlots();
    void wordCharacterTest_data();
    void wordCharacterTest();
    void initSharedState();

    void resetPage();
    void resetPageOnEmptyProposalKeepsSavedMark();
    void resetCounts();

    void recordTag();
    void isSaved_data();
    void isSaved();
    void isInFileAfterLoad();
    void countValue_data();
    void countValue();
    void isNonZeroNumber_data();
    void isNonZeroNumber();
};

void ModelTest::trackedLetters_data()
{
    QTest::addColumn<QString>("letters");
    QTest::newRow("plain") << u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s;
    QTest::newRow("accented") << u"ÀÇÙÉÈÊÛÂŒÔ"_s;
}

void ModelTest::trackedLetters()
{
    QFETCH(QString, letters);
    for (QChar c : letters) {
        const int index = TrackedLetterIndex(c);
        QVERIFY2(index >= 0 && index < TrackedLetterCount, qPrintable(QString(c)));
        QCOMPARE(QChar(TrackedLetters[index]), c);
    }
}

void ModelTest::untrackedCharacters_data()
{
    QTest::addColumn<QString>("chars");
    QTest::newRow("lower case") << u"abcxyzàâçéèêôùûœ"_s;
    QTest::newRow("untracked capitals") << u"ÎÄËÏÖÜÆŸ"_s;
    QTest::newRow("marks and signs") << u"* .,'’?!\u00B5\u00A0\r\n0"_s;
    QTest::newRow("NUL and surrogates") << QString(QChar(u'\0')) + QChar(0xD800) + QChar(0xDC00);
}

void ModelTest::untrackedCharacters()
{
    QFETCH(QString, chars);
    for (QChar c : chars)
        QVERIFY2(TrackedLetterIndex(c) == -1, qPrintable(QString::number(c.unicode(), 16)));
}

void ModelTest::sharedCountersSkipMAndOE()
{
    LetterCounts counts;
    counts.record(tallyOf(3));
    QCOMPARE(counts.count(indexOf(u'A')), qint16(3));
    QCOMPARE(counts.count(indexOf(u'Ô')), qint16(3));
    // M and Œ are counted by each pass on its own and never stored.
    QCOMPARE(counts.count(indexOf(u'M')), qint16(0));
    QCOMPARE(counts.count(indexOf(u'Œ')), qint16(0));
    counts.reset();
    for (int i = 0; i < TrackedLetterCount; ++i)
        QCOMPARE(counts.count(i), qint16(0));
}

void ModelTest::sharedCountersClampInsteadOfWrapping()
{
    LetterCounts counts;
    LetterTally tally{};
    tally[indexOf(u'A')] = 40000;
    tally[indexOf(u'B')] = 32767;
    tally[indexOf(u'C')] = -40000;
    counts.record(tally);
    QCOMPARE(counts.count(indexOf(u'A')), qint16(32767));
    QCOMPARE(counts.count(indexOf(u'B')), qint16(32767));
    QCOMPARE(counts.count(indexOf(u'C')), qint16(-32768));
}

void ModelTest::wordCharacterSlots_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << 0 << QString();
    QTest::newRow("1") << 1 << u"."_s;
    QTest::newRow("4") << 4 << u"\u2019"_s;
    QTest::newRow("7") << 7 << u"'"_s;
    QTest::newRow("9") << 9 << u"\u00B2"_s;
    QTest::newRow("11") << 11 << u"*"_s;
    QTest::newRow("12") << 12 << u"-"_s;
    QTest::newRow("13") << 13 << u"A"_s;
    QTest::newRow("38") << 38 << u"Z"_s;
    QTest::newRow("39") << 39 << u"À"_s;
    QTest::newRow("54") << 54 << u"Œ"_s;
    QTest::newRow("55") << 55 << u"Æ"_s;
    for (int k = 56; k <= 60; ++k)
        QTest::addRow("%d", k) << k << QString();
}

void ModelTest::wordCharacterSlots()
{
    QFETCH(int, slot);
    QFETCH(QString, expected);
    SharedState shared;
    InitSharedState(shared);
    QCOMPARE(shared.wordCharacters.slot(slot), expected);
}

void ModelTest::wordCharacterTest_data()
{
    QTest::addColumn<QString>("chars");
    QTest::addColumn<bool>("isWord");
    QTest::newRow("signs") << u".,(\u2019)]'[\u00B2/*-"_s << true;
    QTest::newRow("plain capitals") << u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s << true;
    QTest::newRow("accented capitals") << u"ÀÉÈÙÂÊÎÔÛÄËÏÖÜÇŒÆ"_s << true;
    QTest::newRow("separators") << u" \u00B5?!;:\"«»0123456789\u00A0\t"_s << false;
    QTest::newRow("lower case") << u"abzéœæ"_s << false;
    QTest::newRow("other letters and quotes") << u"ŸÑ\u2018\u0153"_s << false;
    QTest::newRow("NUL") << QString(QChar(u'\0')) << false;
}

void ModelTest::wordCharacterTest()
{
    QFETCH(QString, chars);
    QFETCH(bool, isWord);
    SharedState shared;
    InitSharedState(shared);
    for (QChar c : chars) {
        QVERIFY2(WordCharacterTable::isWordCharacter(c.unicode()) == isWord,
                 qPrintable(QString::number(c.unicode(), 16)));
        // The constant-time test agrees with the slots it stands for.
        bool inSlots = false;
        for (int k = 0; k < WordCharacterTable::SlotCount; ++k)
            inSlots = inSlots || shared.wordCharacters.slot(k) == QString(c);
        QCOMPARE(inSlots, isWord);
    }
}

void ModelTest::initSharedState()
{
    SharedState shared;
    QCOMPARE(shared.wordCharacters.slot(1), QString());
    shared.lastReport.HighlightStart = 7;
    InitSharedState(shared);
    // The one test that writes the number out: the version the program is known by.
    QCOMPARE(shared.VersionText, u"2.2.10"_s);
    QCOMPARE(shared.lastReport.HighlightStart, 0);
    QCOMPARE(WordCharacterTable::Text.size(), 55);
    for (int k = 1; k <= 55; ++k)
        QCOMPARE(shared.wordCharacters.slot(k), WordCharacterTable::Text.mid(k - 1, 1).toString());
}

void ModelTest::resetPage()
{
    PageState page;
    page.ref = u"LE CHAT"_s;
    page.soluce = u"** ****"_s;
    page.lettres = u"A C E H L T "_s;
    page.lettres_restantes = u"6"_s;
    page.lettres_trouvées = u"3"_s;
    page.setPropal(u"LE CHAT"_s);
    page.record_tag = u"Y"_s;
    SharedState shared;
    shared.letterCounts.record(tallyOf(5));
    shared.lastReport.HighlightStart = 9;

    ResetPage(page, shared);

    QCOMPARE(page.soluce, QString());
    QCOMPARE(page.lettres, QString());
    QCOMPARE(page.propal(), QString());
    QCOMPARE(page.lettres_restantes, u"0"_s);
    QCOMPARE(page.record_tag, QString()); // emptying the proposal is a change
    QCOMPARE(page.ref, u"LE CHAT"_s);
    QCOMPARE(page.lettres_trouvées, u"3"_s);
    QCOMPARE(shared.lastReport.HighlightStart, 9);
    for (int i = 0; i < TrackedLetterCount; ++i)
        QCOMPARE(shared.letterCounts.count(i), qint16(0));
}

void ModelTest::resetPageOnEmptyProposalKeepsSavedMark()
{
    PageState page;
    page.record_tag = u"Y"_s;
    SharedState shared;
    ResetPage(page, shared);
    QCOMPARE(page.record_tag, u"Y"_s);
}

void ModelTest::resetCounts()
{
    PageState page;
    page.ref = u"A"_s;
    SharedState shared;
    shared.letterCounts.record(tallyOf(-2));
    shared.lastReport.HighlightStart = 4;
    ResetCounts(shared);
    for (int i = 0; i < TrackedLetterCount; ++i)
        QCOMPARE(shared.letterCounts.count(i), qint16(0));
    QCOMPARE(shared.lastReport.HighlightStart, 4);
}

void ModelTest::recordTag()
{
    PageState page;
    page.setPropal(u"LE CHAT"_s);
    page.record_tag = u"Y"_s;

    page.ref = u"AUTRE"_s;
    page.lettres = u"A B "_s;
    QCOMPARE(page.record_tag, u"Y"_s);

    page.setPropal(u"LE CHAT"_s); // the same text again: no change
    QCOMPARE(page.record_tag, u"Y"_s);

    page.setPropal(u"LE CHAT "_s);
    QCOMPARE(page.propal(), u"LE CHAT "_s);
    QCOMPARE(page.record_tag, QString());

    page.record_tag = u"Y"_s;
    page.setPropal(QString());
    QCOMPARE(page.record_tag, QString());
}

void ModelTest::isSaved_data()
{
    QTest::addColumn<PageChange>("change");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("recordTag");

    // record_tag itself still follows the proposal only.
    QTest::newRow("nothing changed") << PageChange([](PageState &) {}) << true << u"Y"_s;
    QTest::newRow("ref") << PageChange([](PageState &p) { p.ref += u'S'; }) << false << u"Y"_s;
    QTest::newRow("soluce") << PageChange([](PageState &p) { p.soluce = u"LE ****"_s; }) << false
                            << u"Y"_s;
    QTest::newRow("propal") << PageChange([](PageState &p) { p.setPropal(u"LE CHIEN"_s); }) << false
                            << QString();
    QTest::newRow("lettres") << PageChange([](PageState &p) { p.lettres = u"A "_s; }) << false
                             << u"Y"_s;
    QTest::newRow("lettres_restantes")
        << PageChange([](PageState &p) { p.lettres_restantes = u"1"_s; }) << false << u"Y"_s;
    QTest::newRow("lettres_trouvées, not stored")
        << PageChange([](PageState &p) { p.lettres_trouvées = u"2"_s; }) << true << u"Y"_s;
    // Writing the saved text back makes the page saved again, as the file holds it.
    QTest::newRow("ref written back") << PageChange([](PageState &p) {
        p.ref += u'S';
        p.ref.chop(1);
    }) << true << u"Y"_s;
}

// Saved means record_tag "Y" and every stored field as the save wrote it.
void ModelTest::isSaved()
{
    QFETCH(PageChange, change);
    QFETCH(bool, saved);
    QFETCH(QString, recordTag);
    PageState page;
    QVERIFY(!page.isSaved());
    page.ref = u"LE CHAT"_s;
    page.soluce = u"** ****"_s;
    page.setPropal(u"LE CHAT"_s);
    page.lettres = u"A C E H L T "_s;
    page.lettres_restantes = u"6"_s;
    page.markSaved();
    QCOMPARE(page.record_tag, u"Y"_s);

    change(page);
    QCOMPARE(page.isSaved(), saved);
    QCOMPARE(page.record_tag, recordTag);
    // A save writes the file, so the page is as the file holds it too.
    QCOMPARE(page.isInFile(), saved);
}

// A page just loaded holds what the file holds, yet is not saved.
void ModelTest::isInFileAfterLoad()
{
    PageState page;
    QVERIFY(page.isInFile()); // an empty page before any load
    page.ref = u"LE CHAT"_s;
    page.lettres_restantes = u"6"_s;
    QVERIFY(!page.isInFile());
    page.markLoaded();
    QVERIFY(page.isInFile());
    QVERIFY(!page.isSaved());
    QCOMPARE(page.record_tag, QString());
    page.lettres = u"A "_s;
    QVERIFY(!page.isInFile());
}

void ModelTest::countValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    QTest::newRow("zero") << u"0"_s << qint64(0);
    QTest::newRow("number") << u"40000"_s << qint64(40000);
    QTest::newRow("spaces around") << u" 12 "_s << qint64(12);
    QTest::newRow("empty") << QString() << qint64(0);
    QTest::newRow("not a number") << u"abc"_s << qint64(0);
}

void ModelTest::countValue()
{
    QFETCH(QString, text);
    QFETCH(qint64, value);
    QCOMPARE(CountValue(text), value);
}

void ModelTest::isNonZeroNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("nonZero");
    QTest::newRow("whole") << u"12"_s << true;
    QTest::newRow("signed, spaces around") << u" -12 "_s << true;
    QTest::newRow("fraction") << u"1.5"_s << true;
    QTest::newRow("fraction without a whole part") << u".5"_s << true;
    QTest::newRow("40 digits") << u"1234567890123456789012345678901234567890"_s << true;
    QTest::newRow("exponent") << u"1e3"_s << true;
    QTest::newRow("below what a double holds") << u"1e-400"_s << true;
    QTest::newRow("zero") << u"0"_s << false;
    QTest::newRow("zero with a fraction and a sign") << u"-0.000"_s << false;
    QTest::newRow("zero with an exponent") << u"0e5"_s << false;
    QTest::newRow("40 zeros") << QString(40, u'0') << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("text") << u"abc"_s << false;
    QTest::newRow("decimal comma") << u"1,5"_s << false;
    QTest::newRow("a dot alone") << u"."_s << false;
    QTest::newRow("exponent alone") << u"e3"_s << false;
    QTest::newRow("text after the number") << u"12a"_s << false;
    QTest::newRow("two numbers") << u"1 2"_s << false;
    QTest::newRow("infinity") << u"inf"_s << false;
}

void ModelTest::isNonZeroNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, nonZero);
    QCOMPARE(IsNonZeroNumber(text), nonZero);
}

QTEST_GUILESS_MAIN(ModelTest)
#include "model_test.moc"
