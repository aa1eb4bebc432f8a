#include "commands/shellcommands.h"
#include "fakeui.h"
#include "model/texts.h"

#include <QTest>

using namespace Qt::StringLiterals;
using brelu::QuitDecision;
using Answer = brelu::UserInterface::Answer;
using Icon = brelu::UserInterface::Icon;

Q_DECLARE_METATYPE(brelu::QuitDecision)

namespace {
const QString Warning = brelu::texts::QuitNoReference.toString();
const QString Question = brelu::texts::QuitUnsaved.toString();

brelu::PageState pageWith(const QString &ref, const QString &propal, bool saved)
{
    brelu::PageState page;
    page.ref = ref;
    page.setPropal(propal);
    if (saved)
        page.markSaved();
    return page;
}
} // namespace

class ShellCommandsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The quit button and menu, and the desktop closing the window, on the same pages.
    void quitAndClose_data();
    void quitAndClose();
    void versionMessage();
};

void ShellCommandsTest::quitAndClose_data()
{
    QTest::addColumn<QString>("ref");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("quitShows");
    QTest::addColumn<QuitDecision>("quit");
    QTest::addColumn<QString>("closeShows");
    QTest::addColumn<QuitDecision>("close");

    // An empty reference keeps the program running even when saved, but the
    // desktop may still close it: nothing would be lost.
    QTest::newRow("empty reference") << QString() << false << Answer::Yes << Warning
                                     << QuitDecision::Stay << QString() << QuitDecision::Exit;
    QTest::newRow("empty reference, saved")
        << QString() << true << Answer::Yes << Warning << QuitDecision::Stay << QString()
        << QuitDecision::CloseStoreAndExit;
    QTest::newRow("saved") << u"LE CHAT"_s << true << Answer::No << QString()
                           << QuitDecision::CloseStoreAndExit << QString()
                           << QuitDecision::CloseStoreAndExit;
    QTest::newRow("unsaved, Yes") << u"LE CHAT"_s << false << Answer::Yes << Question
                                  << QuitDecision::Exit << Question << QuitDecision::Exit;
    QTest::newRow("unsaved, No") << u"LE CHAT"_s << false << Answer::No << Question
                                 << QuitDecision::Stay << Question << QuitDecision::Stay;
}

void ShellCommandsTest::quitAndClose()
{
    QFETCH(QString, ref);
    QFETCH(bool, saved);
    QFETCH(Answer, answer);
    QFETCH(QString, quitShows);
    QFETCH(QuitDecision, quit);
    QFETCH(QString, closeShows);
    QFETCH(QuitDecision, close);

    const brelu::PageState page = pageWith(ref, u"LE CHIEN"_s, saved);
    FakeUi quitUi;
    quitUi.nextAnswer = answer;
    const brelu::QuitOutcome outcome = brelu::QuitCommand(page, quitUi);
    QCOMPARE(outcome.decision, quit);
    quitUi.showRefusal(outcome.refusal);
    QCOMPARE(quitUi.messages.size(), quitShows.isEmpty() ? 0 : 1);
    if (!quitShows.isEmpty()) {
        const FakeUi::Shown &shown = quitUi.messages.first();
        QCOMPARE(shown.text, quitShows);
        QCOMPARE(shown.icon, quitShows == Warning ? Icon::Warning : Icon::Question);
        QCOMPARE(shown.buttons,
                 quitShows == Warning ? FakeUi::Buttons::Ok : FakeUi::Buttons::YesNo);
    }

    FakeUi closeUi;
    closeUi.nextAnswer = answer;
    QCOMPARE(brelu::CloseRequest(page, closeUi), close);
    QCOMPARE(closeUi.messages.size(), closeShows.isEmpty() ? 0 : 1);
    if (!closeShows.isEmpty())
        QCOMPARE(closeUi.messages.first().text, closeShows);
}

void ShellCommandsTest::versionMessage()
{
    brelu::SharedState shared;
    brelu::InitSharedState(shared);
    QCOMPARE(brelu::VersionMessage(shared),
             u"Gestion des brelus.\rÉcrit par Rumax\rVersion "_s + brelu::Version.toString());
}

QTEST_GUILESS_MAIN(ShellCommandsTest)
#include "shellcommands_test.moc"
