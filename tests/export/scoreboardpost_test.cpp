/*
 * Checks the text ScoreboardPost makes of a list of PlayerScore, in two ways. One test compares
 * the whole post with a literal, down to the \r that ends each line. The other sends a post
 * through Perl's Parse::BBCode and reads the resulting HTML back as plain text, so a name holding
 * brackets or markup must come out as it was typed. The second test is skipped where that parser
 * cannot be loaded.
 */
#include "export/bbcodetext.h"
#include "export/scoreboardpost.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocumentFragment>

using namespace Qt::StringLiterals;
using namespace brelu;

namespace {

const QString Title = u"[b]Classement de la saison[/b]\r\r"_s;

// Takes the figures in another order than PlayerScore holds them: score(1, "Romane", 94, 42, 2,
// 30) becomes {"Romane", 42, 30, 2, 1, 94}. All are qint64, so two swapped figures would still
// compile and show up only as a wrong post.
PlayerScore score(qint64 rank, const QString &player, qint64 points, qint64 found, qint64 won,
                  qint64 turns)
{
    return {player, found, turns, won, rank, points};
}

} // namespace

class ScoreboardPostTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void post_data();
    void post();
    void parserSeesNamesAsTyped_data();
    void parserSeesNamesAsTyped();
};

void ScoreboardPostTest::post_data()
{
    QTest::addColumn<QList<PlayerScore>>("scores");
    QTest::addColumn<QString>("post");
    QTest::newRow("no player") << QList<PlayerScore>()
                               << Title + u"Aucun joueur classé pour l'instant.\r"_s;
    // Two players share rank 2, so both their lines end in (ex æquo) and the next rank is 4, not
    // 3.
    QTest::newRow("ranks and a tie")
        << QList<PlayerScore>{score(1, u"Romane"_s, 94, 42, 2, 30),
                              score(2, u"Léo"_s, 44, 17, 1, 12), score(2, u"Zoé"_s, 44, 17, 1, 12),
                              score(4, u"Ana"_s, -1, 0, 0, 1)}
        << Title +
               u"1. [b]Romane[/b] : 94 point(s), 42 lettre(s) trouvée(s), 2 partie(s) gagnée(s), "
               u"30 tour(s) joué(s)\r"
               u"2. [b]Léo[/b] : 44 point(s), 17 lettre(s) trouvée(s), 1 partie(s) gagnée(s), "
               u"12 tour(s) joué(s) (ex æquo)\r"
               u"2. [b]Zoé[/b] : 44 point(s), 17 lettre(s) trouvée(s), 1 partie(s) gagnée(s), "
               u"12 tour(s) joué(s) (ex æquo)\r"
               u"4. [b]Ana[/b] : -1 point(s), 0 lettre(s) trouvée(s), 0 partie(s) gagnée(s), 1 "
               u"tour(s) joué(s)\r"_s;
    // A name is never read as a tag, nor as a place for the next figure.
    QTest::newRow("odd names")
        << QList<PlayerScore>{score(1, u"[b]Zoé"_s, 1, 1, 0, 1), score(2, u"%3 %1"_s, 0, 0, 0, 1)}
        << Title +
               u"1. [b][\u200Bb\u200B]Zoé[/b] : 1 point(s), 1 lettre(s) trouvée(s), 0 partie(s) "
               u"gagnée(s), 1 tour(s) joué(s)\r"
               u"2. [b]%3 %1[/b] : 0 point(s), 0 lettre(s) trouvée(s), 0 partie(s) gagnée(s), 1 "
               u"tour(s) joué(s)\r"_s;
}

void ScoreboardPostTest::post()
{
    QFETCH(QList<PlayerScore>, scores);
    QFETCH(QString, post);
    QCOMPARE(ScoreboardPost(scores), post);
}

void ScoreboardPostTest::parserSeesNamesAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("opening tag") << u"[b]Zoé"_s;
    QTest::newRow("closing tag") << u"x[/color]"_s;
    // Read as a tag, this would close the bold around the name too early and leave the post's own
    // [/b] unmatched.
    QTest::newRow("closing bold") << u"Léo[/b]"_s;
    QTest::newRow("whole tag pair") << u"[size=9]grand[/size]"_s;
    QTest::newRow("lone brackets") << u"]["_s;
    QTest::newRow("emoji") << u"😀 Zoé"_s;
    QTest::newRow("right to left") << u"שלום עולם"_s;
    QTest::newRow("markup of a page") << u"<b>&amp;</b>"_s;
}

// Debian's BBCode parser (libparse-bbcode-perl) renders the post with every
// tag matched, and its reader sees the name as it was typed.
void ScoreboardPostTest::parserSeesNamesAsTyped()
{
    QFETCH(QString, name);
    // Perl loads the module and runs the trivial program 1. The result is nonzero when the module
    // is missing and also when perl itself cannot be started, so one test covers both.
    if (QProcess::execute(u"perl"_s, {u"-MParse::BBCode"_s, u"-e1"_s}) != 0)
        QSKIP("Parse::BBCode is not installed (libparse-bbcode-perl)");
    const QString post =
        ScoreboardPost({score(1, name, 3, 3, 1, 2), score(1, u"Ana"_s, 3, 3, 1, 2)});
    QProcess render;
    // BBCODE_RENDER has to be a macro for a string literal, as QStringLiteral takes no variable;
    // perl gets it as the script to run.
    render.start(u"perl"_s, {QStringLiteral(BBCODE_RENDER)});
    render.write(post.toUtf8());
    // Marks the end of the input; a script that reads all of it would otherwise wait until the
    // timeout below.
    render.closeWriteChannel();
    QVERIFY(render.waitForFinished(30000));
    QVERIFY2(render.exitCode() == 0, render.readAllStandardError().constData());
    const QString html = QString::fromUtf8(render.readAllStandardOutput());
    // Every tag became an element: the title and the two names in bold, and
    // no tag left as text.
    QCOMPARE(html.count(u"<b>"_s), 3);
    // For the name "<b>&amp;</b>" the counts stay at 3 only if its own marks come out escaped, as
    // &lt;b&gt;.
    QCOMPARE(html.count(u"</b>"_s), 3);
    // The name is the whole of its element: no part of it was read as a tag.
    QVERIFY2(html.contains(u"<b>"_s + HarmlessInBBCode(name).toHtmlEscaped() + u"</b>"_s),
             qPrintable(html));
    // The zero-width spaces that keep a bracketed name from being a tag are dropped here, so the
    // text can be compared with the name as typed.
    const QString shown =
        QTextDocumentFragment::fromHtml(html).toPlainText().remove(u'\u200B').replace(
            QChar::LineSeparator, u'\n');
    // Both scores were given rank 1, hence (ex æquo) on both lines.
    QCOMPARE(shown, u"Classement de la saison\n\n1. "_s + name +
                        u" : 3 point(s), 3 lettre(s) trouvée(s), 1 partie(s) gagnée(s), 2 tour(s) "
                        u"joué(s) (ex æquo)\n1. Ana : 3 point(s), 3 lettre(s) trouvée(s), 1 "
                        u"partie(s) gagnée(s), 2 tour(s) joué(s) (ex æquo)\n"_s);
}

// QTextDocumentFragment belongs to Qt Gui, whose fonts need a QGuiApplication; QTEST_GUILESS_MAIN
// would give only a QCoreApplication.
QTEST_MAIN(ScoreboardPostTest)
#include "scoreboardpost_test.moc"
