/*
 * Checks the helpers that translate between page text, where a break is CR LF, and a
 * QTextDocument, where it is one position, and those that describe an edit as a single changed
 * stretch. Qt Test calls each test once per row of the data function that shares its name with
 * "_data" added, so column names and types must agree on both sides. Several tests check a helper
 * twice, against the row's value and against a real document or a rebuilt string, so a wrong
 * expectation shows up too.
 */
#include "ui/pagetext.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;

class PageTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void crLfBreaks_data();
    void crLfBreaks();
    void documentText_data();
    void documentText();
    void documentPosition_data();
    void documentPosition();
    void commonEnds_data();
    void commonEnds();
    void composed_data();
    void composed();
    void keepsItsBreaks_data();
    void keepsItsBreaks();
};

void PageTextTest::crLfBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no break") << u"le chat"_s << u"le chat"_s;
    // A break of either kind comes out as one CR LF, and a pair already there stays one break
    // instead of being doubled.
    QTest::newRow("each kind") << u"a\nb\rc\r\nd"_s << u"a\r\nb\r\nc\r\nd"_s;
    QTest::newRow("LF CR is two breaks") << u"a\n\rb"_s << u"a\r\n\r\nb"_s;
    QTest::newRow("breaks at both ends") << u"\rab\n"_s << u"\r\nab\r\n"_s;
    QTest::newRow("CR CR LF") << u"a\r\r\nb"_s << u"a\r\n\r\nb"_s;
    QTest::newRow("empty") << QString() << QString();
}

void PageTextTest::crLfBreaks()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(brelu::WithCrLfBreaks(text), expected);
}

// What a box's document holds, read back as the page holds it, and its page
// length: whole, and for a selection of all but its first character.
void PageTextTest::documentText_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("page");
    QTest::newRow("one line") << u"le chat"_s << u"le chat"_s;
    QTest::newRow("paragraphs") << u"a\nb\n\nc"_s << u"a\r\nb\r\n\r\nc"_s;
    QTest::newRow("ends with a break") << u"ab\n"_s << u"ab\r\n"_s;
    QTest::newRow("no-break space kept") << u"a\u00A0b"_s << u"a\u00A0b"_s;
}

void PageTextTest::documentText()
{
    QFETCH(QString, shown);
    QFETCH(QString, page);
    QTextDocument document;
    document.setPlainText(shown);
    QCOMPARE(brelu::PageTextOf(document), page);
    // The length counts two for a paragraph break: "a\nb\n\nc" is 6 characters as shown but 9 on
    // the page.
    QCOMPARE(brelu::PageLength(document), page.size());

    QTextCursor cursor(&document);
    QCOMPARE(brelu::SelectedPageLength(cursor), 0);
    // Position 1 needs a non-empty document. Taking one off the page length below is right only
    // because the rows begin with an ordinary character; a leading break would take off two.
    cursor.setPosition(1);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    QCOMPARE(brelu::SelectedPageLength(cursor), page.size() - 1);

    // A line break typed with Shift+Enter is a break of the page as well.
    document.setPlainText(QString());
    // The document has to be emptied first, since this new cursor inserts at position 0 before
    // whatever is there.
    QTextCursor(&document).insertText(u"a\u2028b"_s);
    QCOMPARE(brelu::PageTextOf(document), u"a\r\nb"_s);
}

void PageTextTest::documentPosition_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("position");
    QTest::newRow("start") << u"a\r\nb"_s << 0 << 0;
    QTest::newRow("before the pair") << u"a\r\nb"_s << 1 << 1;
    QTest::newRow("inside the pair") << u"a\r\nb"_s << 2 << 2;
    // Index 2, between CR and LF, and index 3, after them, both give position 2, because the pair
    // is a single position in the document.
    QTest::newRow("after the pair") << u"a\r\nb"_s << 3 << 2;
    QTest::newRow("end") << u"a\r\nb"_s << 4 << 3;
    QTest::newRow("lone CR and LF count one each") << u"a\rb\nc"_s << 5 << 5;
    QTest::newRow("two pairs") << u"\r\n\r\nx"_s << 5 << 3;
    // An index past the end is not clamped; the excess is carried over one for one.
    QTest::newRow("past the end") << u"ab"_s << 4 << 4;
    QTest::newRow("pairs at both ends, inside the first") << u"\r\nab\r\n"_s << 1 << 1;
    QTest::newRow("pairs at both ends, the end") << u"\r\nab\r\n"_s << 6 << 4;
}

// Walking the page text, and, where the document shows it as it is, through
// the document's blocks; the page index of the position, outside a pair.
void PageTextTest::documentPosition()
{
    QFETCH(QString, page);
    QFETCH(int, index);
    QFETCH(int, position);
    QCOMPARE(brelu::DocumentPosition(page, index), position);
    // Lone breaks do not survive a document, so such a row is checked on the page text only.
    if (!brelu::KeepsItsBreaks(page))
        return;
    QTextDocument document;
    document.setPlainText(page);
    QCOMPARE(brelu::DocumentPosition(document, index), position);
    // The way back is checked only where it is unique: an index just after a CR shares its
    // position with the next one. The first two conditions also keep page.at() within range.
    if (index == 0 || index > page.size() || page.at(index - 1) != u'\r')
        QCOMPARE(brelu::PageIndex(document, position), index);
}

void PageTextTest::commonEnds_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("prefix");
    QTest::addColumn<int>("suffix");
    QTest::newRow("same") << u"chat"_s << u"chat"_s << 4 << 0;
    QTest::newRow("both empty") << QString() << QString() << 0 << 0;
    QTest::newRow("from nothing") << QString() << u"chat"_s << 0 << 0;
    QTest::newRow("middle changed") << u"abcd"_s << u"aXcd"_s << 1 << 2;
    QTest::newRow("all changed") << u"abcd"_s << u"ABCD"_s << 0 << 0;
    // The end is looked for after the beginning only: no letter counts twice.
    QTest::newRow("longer, repeating") << u"ABAB"_s << u"ABABAB"_s << 4 << 0;
    // The prefix takes both letters of "AA", leaving nothing for a suffix, so the two together
    // never exceed the shorter text.
    QTest::newRow("shorter, repeating") << u"AAA"_s << u"AA"_s << 2 << 0;
    QTest::newRow("inserted before the same letter") << u"ab"_s << u"aab"_s << 1 << 1;
    QTest::newRow("first letter changed") << u"xbc"_s << u"ybc"_s << 0 << 2;
}

void PageTextTest::commonEnds()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, prefix);
    QFETCH(int, suffix);
    const brelu::CommonEnds ends = brelu::commonEnds(a, b);
    QCOMPARE(ends.prefix, prefix);
    QCOMPARE(ends.suffix, suffix);
    // Knowing the change, exactly or only as the whole text, finds the same ends.
    const brelu::TextChange exact{prefix, a.size() - prefix - suffix, b.size() - prefix - suffix};
    // For "ABAB" and "ABABAB" the exact change is at 4, with 0 removed and 2 inserted.
    QCOMPARE(brelu::commonEnds(a, b, exact), ends);
    QCOMPARE(brelu::commonEnds(a, b, brelu::TextChange{0, a.size(), b.size()}), ends);
}

// Two edits in a row, as one: the text is the same outside its stretch.
void PageTextTest::composed_data()
{
    QTest::addColumn<int>("firstAt");
    QTest::addColumn<int>("firstRemoved");
    QTest::addColumn<QString>("firstInserted");
    // The second edit's position counts in the text the first edit has already changed, not in the
    // original.
    QTest::addColumn<int>("secondAt");
    QTest::addColumn<int>("secondRemoved");
    QTest::addColumn<QString>("secondInserted");
    QTest::newRow("typed on") << 2 << 0 << u"x"_s << 3 << 0 << u"y"_s;
    QTest::newRow("back over the first") << 2 << 0 << u"xy"_s << 1 << 3 << QString();
    // The result must also span the untouched "def" between the edits: at 1, "bcdefg" (6) becomes
    // "Qdefxyz" (7).
    QTest::newRow("second before the first") << 6 << 1 << u"xyz"_s << 1 << 2 << u"Q"_s;
    QTest::newRow("second after the first") << 1 << 2 << QString() << 5 << 1 << u"QQ"_s;
    QTest::newRow("second inside the first") << 1 << 1 << u"wxyz"_s << 2 << 2 << u"."_s;
}

void PageTextTest::composed()
{
    QFETCH(int, firstAt);
    QFETCH(int, firstRemoved);
    QFETCH(QString, firstInserted);
    QFETCH(int, secondAt);
    QFETCH(int, secondRemoved);
    QFETCH(QString, secondInserted);
    const QString before = u"abcdefghij"_s;
    const QString middle = QString(before).replace(firstAt, firstRemoved, firstInserted);
    const QString after = QString(middle).replace(secondAt, secondRemoved, secondInserted);
    const brelu::TextChange both =
        brelu::Composed({firstAt, firstRemoved, firstInserted.size()},
                        {secondAt, secondRemoved, secondInserted.size()});
    // Composed() is given lengths only, so the inserted text is cut from the final string. A
    // stretch wider than necessary would pass; one that misses a changed letter would not.
    QCOMPARE(QString(before).replace(both.at, both.removed, after.mid(both.at, both.inserted)),
             after);
}

// Whether a document gives the text back as it is.
void PageTextTest::keepsItsBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("kept");
    QTest::newRow("CR LF pairs") << u"\r\na\r\n\r\nb"_s << true;
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("lone CR") << u"a\rb"_s << false;
    QTest::newRow("CR at the end") << u"ab\r"_s << false;
    QTest::newRow("lone LF") << u"a\nb"_s << false;
    QTest::newRow("LF CR") << u"a\n\rb"_s << false;
    QTest::newRow("line separator") << u"a\u2028b"_s << false;
    QTest::newRow("paragraph separator") << u"a\u2029b"_s << false;
    QTest::newRow("frame mark") << u"a\uFDD0b"_s << false;
}

void PageTextTest::keepsItsBreaks()
{
    QFETCH(QString, text);
    QFETCH(bool, kept);
    QCOMPARE(brelu::KeepsItsBreaks(text), kept);
    QTextDocument document;
    document.setPlainText(text);
    // Ties the prediction to what QTextDocument really does, so the two cannot drift apart
    // unnoticed.
    QCOMPARE(brelu::PageTextOf(document) == text, kept);
}

QTEST_MAIN(PageTextTest)
#include "pagetext_test.moc"
