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
};

void PageTextTest::crLfBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no break") << u"le chat"_s << u"le chat"_s;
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
    QCOMPARE(brelu::PageLength(document), page.size());

    QTextCursor cursor(&document);
    QCOMPARE(brelu::SelectedPageLength(cursor), 0);
    cursor.setPosition(1);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    QCOMPARE(brelu::SelectedPageLength(cursor), page.size() - 1);

    // A line break typed with Shift+Enter is a break of the page as well.
    document.setPlainText(QString());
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
    QTest::newRow("after the pair") << u"a\r\nb"_s << 3 << 2;
    QTest::newRow("end") << u"a\r\nb"_s << 4 << 3;
    QTest::newRow("lone CR and LF count one each") << u"a\rb\nc"_s << 5 << 5;
    QTest::newRow("two pairs") << u"\r\n\r\nx"_s << 5 << 3;
    QTest::newRow("past the end") << u"ab"_s << 4 << 4;
}

void PageTextTest::documentPosition()
{
    QFETCH(QString, page);
    QFETCH(int, index);
    QFETCH(int, position);
    QCOMPARE(brelu::DocumentPosition(page, index), position);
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
}

QTEST_MAIN(PageTextTest)
#include "pagetext_test.moc"
