/*
 * Checks the end-of-game post SummaryPost builds from the found text, the players' tally and an
 * optional winner. Fixed rows pin the exact text, with and without a winner. Then awkward names go
 * through Perl's Parse::BBCode, and the HTML it gives is checked twice: as plain text, for names
 * shown as typed, and as markup, for the number of elements. The parser test is skipped where perl
 * or the module is missing.
 */
#include "export/summarypost.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocumentFragment>

using namespace Qt::StringLiterals;
using namespace brelu;

class SummaryPostTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exactText_data()
    {
        // A PlayerTally is written as player, letters found, turns, points: {"Léo", 3, 2, 15}
        // gives "15 point(s), 3 lettre(s) trouvée(s) en 2 tour(s)".
        QTest::addColumn<QList<PlayerTally>>("tally");
        // Three cases: no value means the game is not won and the post has no closing line; a name
        // is congratulated; an empty name is still a win, with "Bravo, c'est gagné !".
        QTest::addColumn<std::optional<QString>>("winner");
        QTest::addColumn<QString>("post");
        // Opens the expected post of every row, since exactText() passes the same "LE CH*T" each
        // time; its star must stay as it is.
        const QString found = u"[font=Courier New][size=5]LE CH*T[/size][/font]\r"_s;
        QTest::newRow("under way")
            << QList<PlayerTally>{{u"Zoé"_s, 4, 2, 4}, {u"Léo"_s, 1, 1, 1}}
            << std::optional<QString>()
            << found + u"\r[b]Bilan de la partie[/b]\r"
                       u"[b]Zoé[/b] : 4 point(s), 4 lettre(s) trouvée(s) en 2 tour(s)\r"
                       u"[b]Léo[/b] : 1 point(s), 1 lettre(s) trouvée(s) en 1 tour(s)\r"_s;
        QTest::newRow("won")
            << QList<PlayerTally>{{u"Léo"_s, 5, 1, 5}} << std::optional<QString>(u"Léo"_s)
            << found + u"\r[b]Bilan de la partie[/b]\r"
                       u"[b]Léo[/b] : 5 point(s), 5 lettre(s) trouvée(s) en 1 tour(s)\r"
                       u"\r[b][color=#FF0000]Bravo Léo, c'est gagné ![/color][/b]\r"_s;
        // Points of any sign, in the tally's order.
        QTest::newRow("points under a barème")
            << QList<PlayerTally>{{u"Léo"_s, 3, 2, 15}, {u"Zoé"_s, 0, 2, -2}}
            << std::optional<QString>(u"Léo"_s)
            << found + u"\r[b]Bilan de la partie[/b]\r"
                       u"[b]Léo[/b] : 15 point(s), 3 lettre(s) trouvée(s) en 2 tour(s)\r"
                       u"[b]Zoé[/b] : -2 point(s), 0 lettre(s) trouvée(s) en 2 tour(s)\r"
                       u"\r[b][color=#FF0000]Bravo Léo, c'est gagné ![/color][/b]\r"_s;
        // The tally is empty although the game is won, so the line for no named player and the
        // winner's line stand in the same post.
        QTest::newRow("won by a turn without a name")
            << QList<PlayerTally>{} << std::optional<QString>(u""_s)
            << found + u"\r[b]Bilan de la partie[/b]\rAucun joueur nommé.\r"
                       u"\r[b][color=#FF0000]Bravo, c'est gagné ![/color][/b]\r"_s;
        // A name that looks like a placeholder is not filled in again.
        QTest::newRow("a name with %2")
            << QList<PlayerTally>{{u"%2 %1"_s, 1, 1, 1}} << std::optional<QString>()
            << found + u"\r[b]Bilan de la partie[/b]\r"
                       u"[b]%2 %1[/b] : 1 point(s), 1 lettre(s) trouvée(s) en 1 tour(s)\r"_s;
    }
    void exactText()
    {
        QFETCH(QList<PlayerTally>, tally);
        QFETCH(std::optional<QString>, winner);
        QFETCH(QString, post);
        const QString made = SummaryPost(u"LE CH*T"_s, tally, winner);
        QCOMPARE(made, post);
        // Lines end in \r alone. This also catches a \n slipped into an expected text, which the
        // comparison above would let through if the post had it too.
        QVERIFY(!made.contains(u'\n'));
    }

    // The post through a real BBCode parser: every tag matched, and each
    // name shown as typed, none of its brackets read as a tag.
    void realParser_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("opens bold") << u"[b]Zoé"_s;
        QTest::newRow("closes colour") << u"x[/color]"_s;
        QTest::newRow("a lone bracket") << u"]"_s;
        // Closes each kind of tag the post uses, so a single one read as a tag would break the
        // nesting.
        QTest::newRow("closes everything") << u"[/b][/color][/size][/font]"_s;
        QTest::newRow("a link") << u"[url=javascript:alert(1)]clic[/url]"_s;
        // The family emoji is held together by U+200D joiners. The check strips only U+200B, so
        // the joiners have to survive the parser.
        QTest::newRow("emoji") << u"Zoé 🦊👩‍👩‍👧"_s;
        QTest::newRow("right to left") << u"مريم [b]"_s;
        QTest::newRow("markup") << u"<b>&amp;"_s;
    }
    void realParser()
    {
        QFETCH(QString, name);
        const QString perl = QStandardPaths::findExecutable(u"perl"_s);
        if (perl.isEmpty() || QProcess::execute(perl, {u"-MParse::BBCode"_s, u"-e1"_s}) != 0)
            QSKIP("Parse::BBCode is not installed (libparse-bbcode-perl)");
        // The name is both a player and the winner, so it is tried in two places: inside bold
        // alone, and inside bold and colour together.
        const QString post =
            SummaryPost(u"L* CHAT"_s, {{name, 3, 2, 3}, {u"Léo"_s, 1, 1, 1}}, name);

        QProcess render;
        render.start(perl, {QStringLiteral(BBCODE_RENDER)});
        QVERIFY(render.waitForStarted());
        render.write(post.toUtf8());
        render.closeWriteChannel();
        // Waits 30 seconds at most, Qt's default; the exit code means something only once the
        // process has ended.
        QVERIFY(render.waitForFinished());
        QVERIFY2(render.exitCode() == 0, render.readAllStandardError().constData());
        const QString html = QString::fromUtf8(render.readAllStandardOutput());
        // Every tag the post opens became an element: no bracket of a tag is left.
        const QString shown = QTextDocumentFragment::fromHtml(html).toPlainText().remove(u'\u200B');
        QVERIFY2(shown.contains(name + u" : 3 point(s), 3 lettre(s)"_s), qPrintable(shown));
        QVERIFY2(shown.contains(u"Bravo "_s + name + u", c'est gagné !"_s), qPrintable(shown));
        // Brackets are left only in the names: the parser read every tag.
        QString rest = shown;
        // The names may rightly hold brackets, so they are taken out first; a bracket still there
        // would come from a tag of the post left unread.
        rest.remove(name);
        QVERIFY2(!rest.contains(u'[') && !rest.contains(u']'), qPrintable(rest));
        // The name "<b>&amp;" has no closing mark: put into the HTML unescaped, it would make five
        // <b> against four </b>.
        QCOMPARE(html.count(u"<b>"_s), html.count(u"</b>"_s));
        QCOMPARE(html.count(u"<b>"_s), 4); // the title, two names, the winner's line
        QCOMPARE(html.count(u"<span"_s), html.count(u"</span>"_s));
        // Searched without the closing >, because these elements carry attributes.
        QCOMPARE(html.count(u"<span"_s), 3); // font and size of the found text, the colour
        // Guards the row with a [url=...] name, which must stay text and not become a link.
        QVERIFY(!html.contains(u"<a "_s));
    }
};

QTEST_MAIN(SummaryPostTest)
#include "summarypost_test.moc"
