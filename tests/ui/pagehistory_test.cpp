#include "commands/pagecommands.h"
#include "fakeui.h"
#include "pagefields.h"
#include "ui/pagehistory.h"

#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using brelu::PageFieldNamed;
using brelu::PageHistory;

namespace {

QString textOf(qsizetype size, int variant)
{
    QString text(size, u'A');
    text[0] = QChar(char16_t(u'A' + variant % 26));
    text[size - 1] = QChar(char16_t(u'A' + variant / 26 % 26));
    return text;
}

// A page whose texts hold size characters, each step writing ref anew, or
// with wholePage its four texts.
struct History
{
    History(qsizetype textSize, bool wholePage) : size(textSize), whole(wholePage) {}

    void step(int variant)
    {
        const brelu::PageSnapshot before = SnapshotOf(page, lastCheck);
        page.ref = textOf(size, variant);
        if (whole) {
            page.soluce = textOf(size, variant + 1);
            page.setPropal(textOf(size, variant + 2));
            page.lettres = textOf(size, variant + 3);
            page.lettres_restantes = QString::number(variant);
        }
        history.record(u"Générer"_s, before);
        pages.append(pageFieldsOf(page));
    }

    qsizetype size;
    bool whole;
    brelu::PageState page;
    brelu::LastCheck lastCheck;
    PageHistory history{page, lastCheck};
    QList<QStringList> pages{pageFieldsOf(page)}; // the page after each step, the first before any
};

} // namespace

class PageHistoryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keepsEveryStepOfAShortPage();
    void boundedOnLongTexts();
    void restoresTheCheckBesideThePage();
    void undoesACorrection();
    void sharesTextsRewrittenTheSame();
    void baremeIsAStep();
};

// 1,200 steps on a 500-character page, every text changed each time: all kept.
void PageHistoryTest::keepsEveryStepOfAShortPage()
{
    History h(500, true);
    for (int i = 0; i < 1200; ++i)
        h.step(i);
    QCOMPARE(h.history.stack().count(), 1200);
    QVERIFY(h.history.cost() <= PageHistory::DefaultBudget);
    for (int i = 0; i < 1200; ++i)
        QCOMPARE(h.history.undo(), std::optional(PageFieldNamed(u"ref")));
    QCOMPARE(pageFieldsOf(h.page), h.pages.first());
    QVERIFY(!h.history.undo());
}

// Steps on a 2,000,000-character text: the history holds at most its budget,
// the oldest steps go first, and what is kept still undoes and redoes exactly.
void PageHistoryTest::boundedOnLongTexts()
{
    History h(2'000'000, false);
    const int steps = 12;
    for (int i = 0; i < steps; ++i) {
        h.step(i);
        QVERIFY2(h.history.cost() <= PageHistory::DefaultBudget,
                 qPrintable(QString::number(h.history.cost())));
    }
    const int kept = h.history.stack().count();
    // 8 MB a step (the text before and after): six to eight of them.
    QVERIFY2(kept >= 6 && kept < steps, qPrintable(QString::number(kept)));
    for (int i = 0; i < kept; ++i)
        h.history.undo();
    QCOMPARE(pageFieldsOf(h.page), h.pages.at(steps - kept));
    QVERIFY(!h.history.undo());
    for (int i = 0; i < kept; ++i)
        h.history.redo();
    QCOMPARE(pageFieldsOf(h.page), h.pages.last());
}

// The last check goes back with the page it was made on: its report, and
// the turn that a correction would change.
void PageHistoryTest::restoresTheCheckBesideThePage()
{
    brelu::PageState page;
    brelu::LastCheck lastCheck;
    PageHistory history(page, lastCheck);
    const brelu::PageSnapshot before = SnapshotOf(page, lastCheck);
    page.soluce = u"** ****"_s;
    lastCheck.report = {u"****"_s, u"CHATS"_s, 2, 4};
    lastCheck.correcting = brelu::LastCheck::Correction{1, u"Zoé"_s};
    const brelu::LastCheck after = lastCheck;
    history.record(u"Générer"_s, before);
    QCOMPARE(history.undo(), std::optional(PageFieldNamed(u"soluce")));
    QCOMPARE(lastCheck, brelu::LastCheck());
    QCOMPARE(history.redo(), std::optional(PageFieldNamed(u"soluce")));
    QCOMPARE(lastCheck, after);
}

// A Générer that corrected the turn of the dialog before it, undone, gives
// that turn back as it was, and the next Générer corrects it again; redone,
// the correction.
void PageHistoryTest::undoesACorrection()
{
    brelu::PageState page;
    brelu::LastCheck lastCheck;
    FakeUi ui;
    PageHistory history(page, lastCheck);
    const auto step = [&](const QString &caption, const std::function<void()> &command) {
        const brelu::PageSnapshot before = SnapshotOf(page, lastCheck);
        command();
        history.record(caption, before);
    };
    const auto generate = [&](const QString &propal) {
        step(u"Générer"_s, [&] {
            page.setPropal(propal);
            ui.showRefusal(GenerateCommand(page, lastCheck, ui));
        });
    };
    page.ref = u"LE CHAT DORT"_s;
    step(u"Initialiser"_s, [&] {
        ui.showRefusal(InitialiseCommand(page, ui));
        NameNextPlayerCommand(page, u"Zoé"_s);
    });
    generate(u"LE CHIEN DORT"_s);
    const brelu::Turn asPosted = page.journal.turns().constLast();
    generate(u"LE CHAT DORS"_s);
    QCOMPARE(page.journal.turns().size(), 1);
    QCOMPARE(page.journal.turns().constLast().found, 9);

    history.undo();
    QCOMPARE(page.journal.turns(), QList<brelu::Turn>{asPosted});
    QCOMPARE(page.journal.nextPlayer(), u"Zoé"_s);
    history.redo();
    QCOMPARE(page.journal.turns().size(), 1);
    QCOMPARE(page.journal.turns().constLast().proposal, u"LE CHAT DORS"_s);
    QCOMPARE(page.journal.nextPlayer(), QString());
    history.undo();
    generate(u"LE CHAT DORT"_s);
    QCOMPARE(page.journal.turns().size(), 1);
    QCOMPARE(page.journal.turns().constLast().found, 10);
    QCOMPARE(page.journal.turns().constLast().when, asPosted.when);
}

// A command that writes a text anew with the same characters costs nothing for it.
void PageHistoryTest::sharesTextsRewrittenTheSame()
{
    brelu::PageState page;
    brelu::LastCheck lastCheck;
    PageHistory history(page, lastCheck);
    page.ref = QString(1000, u'A');
    page.lettres = QString(1000, u'B');
    const brelu::PageSnapshot before = SnapshotOf(page, lastCheck);
    page.ref = QString(1000, u'A');     // the same text, another copy
    page.lettres = QString(1000, u'C'); // a change
    history.record(u"Initialiser"_s, before);
    QVERIFY(page.ref.isSharedWith(before.ref));
    QCOMPARE(history.cost(), qsizetype(2 * 1000 * sizeof(QChar)));
}

// A barème changed is a step of its own, which no text names; the same
// barème given again is none.
void PageHistoryTest::baremeIsAStep()
{
    brelu::PageState page;
    brelu::LastCheck lastCheck;
    PageHistory history(page, lastCheck);
    brelu::PageSnapshot before = SnapshotOf(page, lastCheck);
    page.bareme = {2, 10, -1};
    history.record(u"Barème"_s, before);
    before = SnapshotOf(page, lastCheck);
    page.bareme = {2, 10, -1};
    history.record(u"Barème"_s, before);
    QCOMPARE(history.stack().count(), 1);
    QCOMPARE(history.undo(), std::optional<brelu::TextField>(nullptr));
    QCOMPARE(page.bareme, brelu::Bareme());
    QCOMPARE(history.redo(), std::optional<brelu::TextField>(nullptr));
    QCOMPARE(page.bareme, (brelu::Bareme{2, 10, -1}));
}

QTEST_GUILESS_MAIN(PageHistoryTest)
#include "pagehistory_test.moc"
