/*
 * Checks what the quit, close and logout requests decide for a page and which message they put up.
 * Each table row describes a page by its reference, its proposal and how it relates to the file;
 * pageWith builds it, and the command runs on it with a FakeUi that gives the row's answer and
 * records what was shown. The test then compares the decision, the number of messages and the text
 * of any message. No store is opened, so the decisions come from the page and the answer alone.
 */
#include "brelu/version.h"
#include "commands/shellcommands.h"
#include "fakeui.h"
#include "model/texts.h"

#include <QTest>

using namespace Qt::StringLiterals;
using brelu::QuitDecision;
using Answer = brelu::UserInterface::Answer;
using Icon = brelu::UserInterface::Icon;

// Lets the QuitDecision columns travel through QVariant in the test tables. It has to stand at
// global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(brelu::QuitDecision)

namespace {
// These two texts also fill the "shows" cells of the quit table, where an empty cell means that no
// message may appear.
const QString Warning = brelu::texts::QuitNoReference.toString();
const QString Question = brelu::texts::QuitUnsaved.toString();

// How the page's stored fields came to be: typed, read from the file, saved,
// saved then the reference edited, or edited and put back as saved.
enum class Mark { Typed, Loaded, Saved, EditedAfterSave, EditedBack };

// Loaded and Saved build identical pages: both only go through markInFile. The two names let a row
// say which situation it stands for.
brelu::PageState pageWith(const QString &ref, const QString &propal, Mark mark)
{
    brelu::PageState page;
    page.ref = ref;
    page.setPropal(propal);
    if (mark != Mark::Typed) {
        page.markInFile(); // the file holds the page: loaded or saved
        // The edit must come after markInFile, or it would count as part of what the file holds.
        // "LE CHAT" becomes "LE CHAT DORT" while the marked text is still "LE CHAT".
        if (mark == Mark::EditedAfterSave || mark == Mark::EditedBack)
            page.ref += u" DORT"_s;
        // Puts the marked text back without marking again, so the page only counts as saved if
        // contents are compared rather than the fact of an edit.
        if (mark == Mark::EditedBack)
            page.ref = ref;
    }
    return page;
}
} // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once per row. Every row
// builds its own page and UI, so rows do not depend on one another.
class ShellCommandsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The quit button and menu, and the desktop closing the window, on the same pages.
    void quitAndClose_data();
    void quitAndClose();
    void logout_data();
    void logout();
    void versionMessage();
};

void ShellCommandsTest::quitAndClose_data()
{
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("propal");
    QTest::addColumn<Mark>("mark");
    // The answer is set even where no question is expected. With No, an unwanted question on a
    // saved page would also turn the exit into Stay.
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("quitShows");
    QTest::addColumn<QuitDecision>("quit");
    QTest::addColumn<QString>("closeShows");
    QTest::addColumn<QuitDecision>("close");

    const QString chien = u"LE CHIEN"_s;
    // An empty reference keeps the program running even when saved, but the
    // desktop may still close it: at once when nothing would be lost, after
    // the question when a typed proposal would.
    QTest::newRow("empty page") << QString() << QString() << Mark::Typed << Answer::No << Warning
                                << QuitDecision::Stay << QString()
                                << QuitDecision::CloseStoreAndExit;
    // The proposal alone is not enough to ask on close: here it is already in the file.
    QTest::newRow("empty reference, as loaded")
        << QString() << chien << Mark::Loaded << Answer::No << Warning << QuitDecision::Stay
        << QString() << QuitDecision::CloseStoreAndExit;
    // Quitting shows the warning and not the question, although a typed proposal would be lost;
    // the Yes therefore changes only the close.
    QTest::newRow("empty reference, proposal typed, Yes")
        << QString() << chien << Mark::Typed << Answer::Yes << Warning << QuitDecision::Stay
        << Question << QuitDecision::CloseStoreAndExit;
    QTest::newRow("empty reference, proposal typed, No")
        << QString() << chien << Mark::Typed << Answer::No << Warning << QuitDecision::Stay
        << Question << QuitDecision::Stay;
    QTest::newRow("empty reference, saved")
        << QString() << chien << Mark::Saved << Answer::Yes << Warning << QuitDecision::Stay
        << QString() << QuitDecision::CloseStoreAndExit;
    QTest::newRow("saved") << u"LE CHAT"_s << chien << Mark::Saved << Answer::No << QString()
                           << QuitDecision::CloseStoreAndExit << QString()
                           << QuitDecision::CloseStoreAndExit;
    // After a restart the file holds the page: nothing would be lost, nothing is asked.
    QTest::newRow("as loaded") << u"LE CHAT"_s << chien << Mark::Loaded << Answer::No << QString()
                               << QuitDecision::CloseStoreAndExit << QString()
                               << QuitDecision::CloseStoreAndExit;
    // The edited reference is not in the file: it would be lost.
    QTest::newRow("saved, then ref edited")
        << u"LE CHAT"_s << chien << Mark::EditedAfterSave << Answer::No << Question
        << QuitDecision::Stay << Question << QuitDecision::Stay;
    QTest::newRow("saved, edited, then back as saved")
        << u"LE CHAT"_s << chien << Mark::EditedBack << Answer::No << QString()
        << QuitDecision::CloseStoreAndExit << QString() << QuitDecision::CloseStoreAndExit;
    QTest::newRow("unsaved, Yes") << u"LE CHAT"_s << chien << Mark::Typed << Answer::Yes << Question
                                  << QuitDecision::CloseStoreAndExit << Question
                                  << QuitDecision::CloseStoreAndExit;
    QTest::newRow("unsaved, No") << u"LE CHAT"_s << chien << Mark::Typed << Answer::No << Question
                                 << QuitDecision::Stay << Question << QuitDecision::Stay;
}

// Gives the same constant page to both commands, each with its own UI so that the messages of one
// are not counted for the other.
void ShellCommandsTest::quitAndClose()
{
    QFETCH(QString, ref);
    QFETCH(QString, propal);
    QFETCH(Mark, mark);
    QFETCH(Answer, answer);
    QFETCH(QString, quitShows);
    QFETCH(QuitDecision, quit);
    QFETCH(QString, closeShows);
    QFETCH(QuitDecision, close);

    const brelu::PageState page = pageWith(ref, propal, mark);
    FakeUi quitUi;
    quitUi.nextAnswer = answer;
    const brelu::QuitOutcome outcome = brelu::QuitCommand(page, quitUi);
    QCOMPARE(outcome.decision, quit);
    // A question has to be answered before the command can return, while a refusal comes back in
    // the outcome. Showing it here makes the count below cover both.
    quitUi.showRefusal(outcome.refusal);
    QCOMPARE(quitUi.messages.size(), quitShows.isEmpty() ? 0 : 1);
    if (!quitShows.isEmpty()) {
        const FakeUi::Shown &shown = quitUi.messages.first();
        QCOMPARE(shown.text, quitShows);
        // The row stores only the text; icon and buttons follow from it. The warning offers Ok
        // alone, the question Yes and No.
        QCOMPARE(shown.icon, quitShows == Warning ? Icon::Warning : Icon::Question);
        QCOMPARE(shown.buttons,
                 quitShows == Warning ? FakeUi::Buttons::Ok : FakeUi::Buttons::YesNo);
    }

    FakeUi closeUi;
    closeUi.nextAnswer = answer;
    // A close request returns its decision directly, with no refusal to show afterwards.
    QCOMPARE(brelu::CloseRequest(page, closeUi), close);
    QCOMPARE(closeUi.messages.size(), closeShows.isEmpty() ? 0 : 1);
    if (!closeShows.isEmpty())
        QCOMPARE(closeUi.messages.first().text, closeShows);
}

void ShellCommandsTest::logout_data()
{
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("propal");
    QTest::addColumn<Mark>("mark");
    QTest::addColumn<Answer>("answer");
    // A flag is enough here, since the question is the one message a logout may show.
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("goOn");

    const QString chat = u"LE CHAT"_s;
    const QString chien = u"LE CHIEN"_s;
    QTest::newRow("saved") << chat << chien << Mark::Saved << Answer::No << false << true;
    // An empty reference does not hold up a logout, just as it does not hold up a close.
    QTest::newRow("empty reference, as loaded")
        << QString() << chien << Mark::Loaded << Answer::No << false << true;
    QTest::newRow("as loaded") << chat << chien << Mark::Loaded << Answer::No << false << true;
    QTest::newRow("unsaved, Yes") << chat << chien << Mark::Typed << Answer::Yes << true << true;
    QTest::newRow("unsaved, No cancels")
        << chat << chien << Mark::Typed << Answer::No << true << false;
    QTest::newRow("empty reference, proposal typed, No cancels")
        << QString() << chien << Mark::Typed << Answer::No << true << false;
}

void ShellCommandsTest::logout()
{
    QFETCH(QString, ref);
    QFETCH(QString, propal);
    QFETCH(Mark, mark);
    QFETCH(Answer, answer);
    QFETCH(bool, shown);
    QFETCH(bool, goOn);

    const brelu::PageState page = pageWith(ref, propal, mark);
    FakeUi ui;
    ui.nextAnswer = answer;
    QCOMPARE(brelu::LogoutRequest(page, ui), goOn);
    QCOMPARE(ui.messages.size(), shown ? 1 : 0);
    if (shown) {
        QCOMPARE(ui.messages.first().text, Question);
        QCOMPARE(ui.messages.first().icon, Icon::Question);
        QCOMPARE(ui.messages.first().buttons, FakeUi::Buttons::YesNo);
    }
}

void ShellCommandsTest::versionMessage()
{
    // The lines are parted by a lone CR. The number is taken from brelu::Version, so a new version
    // needs no change here.
    QCOMPARE(brelu::VersionMessage(),
             u"Gestion des brelus.\rÉcrit par Rumax\rVersion "_s + brelu::Version.toString());
}

QTEST_GUILESS_MAIN(ShellCommandsTest)
#include "shellcommands_test.moc"
