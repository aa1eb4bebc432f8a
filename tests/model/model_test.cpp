/*
 * Checks the small rules that the page and the game rest on: which characters are tracked letters
 * or word characters, when a page differs from its file, how counts, numbers and player names are
 * read from text, which turn wins and which values a Bareme may hold. Most tests come in pairs:
 * the _data slot fills a table, and Qt Test runs its partner once for each row. The page tests
 * build a PageState of their own, so none depends on a page left by another.
 */
#include "model/bareme.h"
#include "model/game.h"
#include "model/letters.h"
#include "model/pagestate.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace brelu;

namespace {
// A change made to a saved page.
using PageChange = void (*)(PageState &);
} // namespace

// Qt Test runs the private slots in the order they are declared here. A slot ending in _data is
// not run as a test; it must keep its partner's name, or the partner finds no table and its QFETCH
// aborts.
class ModelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void trackedLetters_data();
    void trackedLetters();
    void untrackedCharacters_data();
    void untrackedCharacters();

    void wordCharacterTest_data();
    void wordCharacterTest();
    void startUpState();

    void resetPage();
    void resetEmptyPageKeepsItInFile();

    void setPropalKeepsTheSameText();
    void isInFile_data();
    void isInFile();
    void countValue_data();
    void countValue();
    void isNonZeroNumber_data();
    void isNonZeroNumber();

    void playerName_data();
    void playerName();
    void winningTurn_data();
    void winningTurn();

    void baremeBounds_data();
    void baremeBounds();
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
        // The round trip from letter to index and back also proves the indexes distinct: if two
        // letters shared one, TrackedLetters[index] could equal only one of them.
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
    // A QString is walked by UTF-16 unit, so a character outside the basic plane reaches the
    // lookup as two surrogates. Each half must give -1 and not an index out of range.
    QTest::newRow("NUL and surrogates") << QString(QChar(u'\0')) + QChar(0xD800) + QChar(0xDC00);
}

void ModelTest::untrackedCharacters()
{
    QFETCH(QString, chars);
    // The failure message gives the code in hexadecimal, as a NUL, a lone surrogate or a no-break
    // space would not be readable in it.
    for (QChar c : chars)
        QVERIFY2(TrackedLetterIndex(c) == -1, qPrintable(QString::number(c.unicode(), 16)));
}

void ModelTest::wordCharacterTest_data()
{
    QTest::addColumn<QString>("chars");
    QTest::addColumn<bool>("isWord");
    QTest::newRow("signs") << u".,(\u2019)]'[\u00B2/*-"_s << true;
    QTest::newRow("plain capitals") << u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"_s << true;
    // Being a word character does not imply being tracked: Î, Ä, Ë, Ï, Ö, Ü and Æ are accepted
    // here, while TrackedLetterIndex() gives -1 for them.
    QTest::newRow("accented capitals") << u"ÀÉÈÙÂÊÎÔÛÄËÏÖÜÇŒÆ"_s << true;
    QTest::newRow("separators") << u" \u00B5?!;:\"«»0123456789\u00A0\t"_s << false;
    QTest::newRow("lower case") << u"abzéœæ"_s << false;
    // Near misses of accepted characters: the closing quote U+2019 belongs to a word but the
    // opening U+2018 does not, and Œ does but its lower case U+0153 does not.
    QTest::newRow("other letters and quotes") << u"ŸÑ\u2018\u0153"_s << false;
    QTest::newRow("NUL") << QString(QChar(u'\0')) << false;
}

void ModelTest::wordCharacterTest()
{
    QFETCH(QString, chars);
    QFETCH(bool, isWord);
    for (QChar c : chars) {
        QVERIFY2(WordCharacterTable::isWordCharacter(c.unicode()) == isWord,
                 qPrintable(QString::number(c.unicode(), 16)));
        // The constant-time test agrees with the text it stands for.
        QCOMPARE(WordCharacterTable::Text.contains(c), isWord);
    }
}

void ModelTest::startUpState()
{
    // Nothing in this test runs a check first, so the value is the one LastCheck() holds by
    // itself.
    QCOMPARE(LastCheck().report.HighlightStart, 0);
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

    ResetPage(page);

    QCOMPARE(page.soluce, QString());
    QCOMPARE(page.lettres, QString());
    QCOMPARE(page.propal(), QString());
    // The count of letters left goes back to the text "0", not to an empty one. The reference and
    // lettres_trouvées are not touched by the reset.
    QCOMPARE(page.lettres_restantes, u"0"_s);
    QCOMPARE(page.ref, u"LE CHAT"_s);
    QCOMPARE(page.lettres_trouvées, u"3"_s);
}

// A reset that finds the page empty changes nothing the file holds.
void ModelTest::resetEmptyPageKeepsItInFile()
{
    PageState page;
    page.ref = u"LE CHAT"_s;
    page.markInFile();
    // The reset writes "0" into lettres_restantes, which is a stored field, so a fresh page must
    // already hold an equal value there for the page to stay as in the file.
    ResetPage(page);
    QVERIFY(page.isInFile());
}

// The undo steps share the proposal's text with the page: writing the same
// text again keeps the one the page holds.
void ModelTest::setPropalKeepsTheSameText()
{
    PageState page;
    // Joining two texts gives a buffer allocated at run time. A plain literal points at static
    // data, and isSharedWith() could not then tell a kept text from a rewritten one.
    const QString held = u"LE "_s + u"CHAT"_s;
    page.setPropal(held);
    page.setPropal(u"LE CHAT"_s);
    QVERIFY(page.propal().isSharedWith(held));
    // One trailing space makes another text: the comparison that keeps the held text must be
    // exact, with no trimming.
    page.setPropal(u"LE CHAT "_s);
    QCOMPARE(page.propal(), u"LE CHAT "_s);
}

void ModelTest::isInFile_data()
{
    // PageChange is a plain function pointer, so the lambdas in this table must capture nothing.
    QTest::addColumn<PageChange>("change");
    QTest::addColumn<bool>("inFile");

    QTest::newRow("nothing changed") << PageChange([](PageState &) {}) << true;
    QTest::newRow("ref") << PageChange([](PageState &p) { p.ref += u'S'; }) << false;
    QTest::newRow("soluce") << PageChange([](PageState &p) { p.soluce = u"LE ****"_s; }) << false;
    QTest::newRow("propal") << PageChange([](PageState &p) { p.setPropal(u"LE CHIEN"_s); })
                            << false;
    QTest::newRow("lettres") << PageChange([](PageState &p) { p.lettres = u"A "_s; }) << false;
    QTest::newRow("lettres_restantes")
        << PageChange([](PageState &p) { p.lettres_restantes = u"1"_s; }) << false;
    QTest::newRow("lettres_trouvées, not stored")
        << PageChange([](PageState &p) { p.lettres_trouvées = u"2"_s; }) << true;
    // Writing the saved text back puts the page back as the file holds it.
    QTest::newRow("ref written back") << PageChange([](PageState &p) {
        p.ref += u'S';
        p.ref.chop(1);
    }) << true;
    QTest::newRow("barème") << PageChange([](PageState &p) { p.bareme.winnerBonus = 5; }) << false;
    // The page is saved with a default Bareme, whose emptyCost is 0. Going to -1 and back must
    // count as no change, so the state is found by comparing values, not by noting that a write
    // took place.
    QTest::newRow("barème written back") << PageChange([](PageState &p) {
        p.bareme.emptyCost = -1;
        p.bareme.emptyCost = 0;
    }) << true;
}

// After a load or a save the page is as the file holds it until a stored
// field changes: the quit question asks exactly then.
void ModelTest::isInFile()
{
    QFETCH(PageChange, change);
    QFETCH(bool, inFile);
    PageState page;
    QVERIFY(page.isInFile()); // an empty page before any load
    page.ref = u"LE CHAT"_s;
    page.soluce = u"** ****"_s;
    page.setPropal(u"LE CHAT"_s);
    page.lettres = u"A C E H L T "_s;
    page.lettres_restantes = u"6"_s;
    // Shows that the fields set above do count as changes; without it the check after markInFile()
    // would pass even if isInFile() were always true.
    QVERIFY(!page.isInFile());
    page.markInFile();
    QVERIFY(page.isInFile());

    change(page);
    QCOMPARE(page.isInFile(), inFile);
}

void ModelTest::countValue_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("value");
    QTest::newRow("zero") << u"0"_s << qint64(0);
    QTest::newRow("number") << u"40000"_s << qint64(40000);
    QTest::newRow("spaces around") << u" 12 "_s << qint64(12);
    QTest::newRow("empty") << QString() << qint64(0);
    // Text that is no number gives 0, the same as a real "0", so a caller cannot tell the two
    // apart from the result.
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
    QTest::newRow("signed fraction without a whole part") << u"+.5"_s << true;
    QTest::newRow("a dot, then the exponent") << u"1.e5"_s << true;
    // As a double this underflows to 0, yet the text is a non-zero number. The answer has to come
    // from the digits written, not from a converted value; the 40 digits above likewise exceed a
    // 64-bit integer.
    QTest::newRow("below what a double holds") << u"1e-400"_s << true;
    QTest::newRow("zero") << u"0"_s << false;
    QTest::newRow("zero with a fraction and a sign") << u"-0.000"_s << false;
    // The digits of the exponent do not count: the 5 is non-zero, but 0e5 is still zero.
    QTest::newRow("zero with an exponent") << u"0e5"_s << false;
    QTest::newRow("40 zeros") << QString(40, u'0') << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("text") << u"abc"_s << false;
    QTest::newRow("decimal comma") << u"1,5"_s << false;
    QTest::newRow("a dot alone") << u"."_s << false;
    QTest::newRow("exponent alone") << u"e3"_s << false;
    QTest::newRow("exponent without digits") << u"1e+"_s << false;
    QTest::newRow("two signs") << u"--1"_s << false;
    // Only ASCII digits are accepted. QChar::isDigit() would take both this Arabic-Indic digit and
    // the full-width one below.
    QTest::newRow("digits of another script") << u"1\u0663"_s << false;
    QTest::newRow("full-width digit") << u"\uFF11"_s << false;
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

void ModelTest::playerName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("name");
    const QString hundred(PlayerNameBound, u'a');
    QTest::newRow("as typed") << u"Romane"_s << u"Romane"_s;
    QTest::newRow("trimmed") << u" \t Romane \n"_s << u"Romane"_s;
    QTest::newRow("inner spaces kept") << u"Jean  Paul"_s << u"Jean  Paul"_s;
    QTest::newRow("white space only") << u"  "_s << QString();
    QTest::newRow("tags kept as typed") << u"[b]x[/b]"_s << u"[b]x[/b]"_s;
    QTest::newRow("at the bound") << hundred << hundred;
    QTest::newRow("past the bound") << hundred + u"bc"_s << hundred;
    QTest::newRow("bound counted after the trim") << u"   "_s + hundred << hundred;
    // The bound counts UTF-16 units. Here PlayerNameBound - 1 letters and a two-unit emoji make
    // one unit too many, and a plain cut would keep the first surrogate alone. The whole emoji
    // goes, leaving a name one unit short of the bound.
    QTest::newRow("no half of a pair at the cut")
        << QString(PlayerNameBound - 1, u'a') + u"\U0001F600"_s
        << QString(PlayerNameBound - 1, u'a');
    // The cut falls just after the space, so the name needs trimming again once it is shortened;
    // the trim before the cut cannot see that space.
    QTest::newRow("no space left at the cut")
        << QString(PlayerNameBound - 1, u'a') + u" bc"_s << QString(PlayerNameBound - 1, u'a');
}

void ModelTest::playerName()
{
    QFETCH(QString, typed);
    QFETCH(QString, name);
    QCOMPARE(PlayerName(typed), name);
}

void ModelTest::winningTurn_data()
{
    QTest::addColumn<QList<qint64>>("left"); // letters left after each turn
    QTest::addColumn<qsizetype>("winner");   // -1: none
    QTest::newRow("no turn") << QList<qint64>{} << qsizetype(-1);
    QTest::newRow("letters left") << QList<qint64>{3} << qsizetype(-1);
    // The winner is a zero-based place in the list, not a turn number: with 3 then 0 letters left,
    // place 1 is the turn numbered 2.
    QTest::newRow("the turn that left none") << QList<qint64>{3, 0} << qsizetype(1);
    // Générer run again after the win changes no winner.
    QTest::newRow("turns after the win") << QList<qint64>{0, 0} << qsizetype(0);
}

void ModelTest::winningTurn()
{
    QFETCH(QList<qint64>, left);
    QFETCH(qsizetype, winner);
    QList<Turn> turns;
    for (const qint64 l : left)
        turns.append({qint32(turns.size() + 1), 0, {}, 1, l, 0, u"A"_s});
    // An empty optional becomes -1, which no place in the list can equal, so one column covers
    // both outcomes.
    QCOMPARE(WinningTurn(turns).value_or(-1), winner);
}

void ModelTest::baremeBounds_data()
{
    QTest::addColumn<Bareme>("bareme");
    QTest::addColumn<bool>("valid");
    QTest::newRow("a new page's") << Bareme() << true;
    // The bounds themselves are allowed: 0 to 1000 for a letter, 0 to 100000 for the bonus and
    // -1000 to 0 for the cost. The cost is held as a negative number, so a positive one, which
    // would give points, is refused.
    QTest::newRow("every bound reached") << Bareme{1'000, 100'000, -1'000} << true;
    QTest::newRow("all zero") << Bareme{0, 0, 0} << true;
    QTest::newRow("a letter past its bound") << Bareme{1'001, 0, 0} << false;
    QTest::newRow("a negative letter") << Bareme{-1, 0, 0} << false;
    QTest::newRow("a bonus past its bound") << Bareme{1, 100'001, 0} << false;
    QTest::newRow("a negative bonus") << Bareme{1, -1, 0} << false;
    QTest::newRow("a cost that gives") << Bareme{1, 0, 1} << false;
    QTest::newRow("a cost past its bound") << Bareme{1, 0, -1'001} << false;
}

void ModelTest::baremeBounds()
{
    QFETCH(Bareme, bareme);
    QFETCH(bool, valid);
    QCOMPARE(bareme.isValid(), valid);
}

// The guiless main starts a QCoreApplication, so the tests need no display. The moc file is
// included after the class because a Q_OBJECT class defined in a .cpp has its generated code
// compiled with it.
QTEST_GUILESS_MAIN(ModelTest)
#include "model_test.moc"
