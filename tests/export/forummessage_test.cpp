/*
 * Checks the exact forum text that ForumMessage builds from four form fields, and the way
 * HarmlessInBBCode breaks up square brackets. The message has two shapes: a running one with both
 * counts and the remaining letters, and a finished one with the winning line, used in the rows
 * where the remaining count is "0". Lines end in a lone carriage return in both.
 */
#include "export/bbcodetext.h"
#include "export/forummessage.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace brelu;

namespace {
// The "finished form" row spells this line out in full, so the constant itself is checked against
// a literal there.
const QString WinningLine = u"[b][color=#FF0000]Bravo, c'est gagné ![/color][/b]"_s;
} // namespace

class ForumMessageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void forumMessage_data();
    void forumMessage();
    void harmlessInBBCode_data();
    void harmlessInBBCode();
};

void ForumMessageTest::forumMessage_data()
{
    QTest::addColumn<QString>("soluce");
    QTest::addColumn<QString>("lettres");
    QTest::addColumn<QString>("restantes");
    // QFETCH looks a column up by the variable's name, so the accent here must match the one in
    // forumMessage().
    QTest::addColumn<QString>("lettres_trouvées");
    QTest::addColumn<QString>("message");

    // The arguments give the remaining count before the found count, but the message shows them
    // the other way round: "4" and "2" go in, and the line with 2 found comes first.
    QTest::newRow("running form")
        << u"L* CHA* D*R*."_s << u"E O TT "_s << u"4"_s << u"2"_s
        << u"[font=Courier New][size=5]L* CHA* D*R*.[/size][/font]\r"
           u"[b][color=#FF0000]2[/color][/b] lettre(s) trouvée(s). \r"
           u"[b][color=#FF0000]4[/color][/b] lettres à placer \r"
           u"[font=Courier New][size=5][color=#4132F5]E O TT [/color][/size][/font]\r"_s;
    // An empty line stands where the counts would be, and the found count of 3 appears nowhere.
    QTest::newRow("finished form") << u"LE CHAT DORT."_s << QString() << u"0"_s << u"3"_s
                                   << u"[font=Courier New][size=5]LE CHAT DORT.[/size][/font]\r"
                                      u"\r"
                                      u"[b][color=#FF0000]Bravo, c'est gagné ![/color][/b]\r"_s;
    // Letters in the pool and a found count of 9 change nothing once the remaining count is "0".
    QTest::newRow("finished form ignores pool and found count")
        << u"A"_s << u"B C "_s << u"0"_s << u"9"_s
        << u"[font=Courier New][size=5]A[/size][/font]\r\r"_s + WinningLine + u"\r"_s;
    // A found count of "0" does not end the game: the remaining count is what picks the shape.
    QTest::newRow("nothing found this time")
        << u"**"_s << u"A B "_s << u"2"_s << u"0"_s
        << u"[font=Courier New][size=5]**[/size][/font]\r"
           u"[b][color=#FF0000]0[/color][/b] lettre(s) trouvée(s). \r"
           u"[b][color=#FF0000]2[/color][/b] lettres à placer \r"
           u"[font=Courier New][size=5][color=#4132F5]A B [/color][/size][/font]\r"_s;
    // The brackets of the text are not broken up here, unlike those of players' names in the other
    // posts, and the pool keeps its leading spaces.
    QTest::newRow("texts go in unchanged")
        << u"*\u00B5[b]&<"_s << u"  A "_s << u"1"_s << u"0"_s
        << u"[font=Courier New][size=5]*\u00B5[b]&<[/size][/font]\r"
           u"[b][color=#FF0000]0[/color][/b] lettre(s) trouvée(s). \r"
           u"[b][color=#FF0000]1[/color][/b] lettres à placer \r"
           u"[font=Courier New][size=5][color=#4132F5]  A [/color][/size][/font]\r"_s;
    // 40000 is more than a signed 16-bit integer can hold (32767) and must still come out as
    // given.
    QTest::newRow("large count") << u"*"_s << u"A "_s << u"40000"_s << u"0"_s
                                 << u"[font=Courier New][size=5]*[/size][/font]\r"
                                    u"[b][color=#FF0000]0[/color][/b] lettre(s) trouvée(s). \r"
                                    u"[b][color=#FF0000]40000[/color][/b] lettres à placer \r"
                                    u"[font=Courier New][size=5][color=#4132F5]A "
                                    u"[/color][/size][/font]\r"_s;
}

void ForumMessageTest::forumMessage()
{
    QFETCH(QString, soluce);
    QFETCH(QString, lettres);
    QFETCH(QString, restantes);
    QFETCH(QString, lettres_trouvées);
    QFETCH(QString, message);
    const QString built = ForumMessage(soluce, lettres, restantes, lettres_trouvées);
    QCOMPARE(built, message);
    // A line feed must not slip in, not even through an expected text that was edited by mistake.
    QVERIFY(!built.contains(u'\n'));
}

void ForumMessageTest::harmlessInBBCode_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("harmless");
    QTest::newRow("no bracket") << u"Zoé 😀 שלום"_s << u"Zoé 😀 שלום"_s;
    // The expected text holds two zero-width spaces (U+200B) that most editors don't show: one
    // after "[" and one before "]". Retyping the literal would lose them and break the row.
    QTest::newRow("opening tag") << u"[b]Zoé"_s << u"[​b​]Zoé"_s;
    QTest::newRow("closing tag") << u"x[/color]"_s << u"x[​/color​]"_s;
    // The side depends on the bracket and not on a matching pair: the invisible space goes before
    // "]" and after "[", so here the two end up at the outer ends.
    QTest::newRow("lone brackets") << u"]["_s << u"​][​"_s;
    QTest::newRow("empty") << QString() << QString();
}

void ForumMessageTest::harmlessInBBCode()
{
    QFETCH(QString, text);
    QFETCH(QString, harmless);
    QCOMPARE(HarmlessInBBCode(text), harmless);
}

QTEST_GUILESS_MAIN(ForumMessageTest)
#include "forummessage_test.moc"
