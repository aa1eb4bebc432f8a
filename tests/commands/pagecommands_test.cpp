/*
 * Plays the page's commands against a fake window and checks the fields, journal, archive,
 * clipboard and messages they leave. A puzzle starts with InitialiseCommand, which masks the
 * reference and counts its letters; GenerateCommand then reveals what the proposal matches and
 * notes a turn, and the copy commands turn the result into a post. The tests share a page, a last
 * check and a window, renewed before each run. Commands that refuse return their refusal, which a
 * test must pass to showRefusal before it can appear among the messages.
 */
#include "commands/pagecommands.h"

#include "commands/resultsentence.h"
#include "commands/shellcommands.h"
#include "engine/tally.h"
#include "fakeui.h"
#include "model/bounds.h"
#include "model/texts.h"
#include "pagefields.h"

#include <QDateTime>
#include <QLocale>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace brelu;

using Icon = UserInterface::Icon;
using Buttons = UserInterface::Buttons;
// QTest keeps its row data in QVariant, so a type used as a column, as Icon is in
// generateRefusals_data, has to be known to the meta-type system.
Q_DECLARE_METATYPE(Icon)
Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {
// Expected for a reference and for a proposal over 500 characters alike. It is compared character
// by character, so the \r between the two sentences is part of what is checked.
const QString TooLongMessage = u"La taille du texte ne peut d'dépasser 500 caractères.\r"
                               u"Merci de réduire votre texte."_s;

// Records the order of the clipboard calls.
class ClipboardLog : public FakeUi
{
public:
    QStringList calls;
    // Both overrides go on to FakeUi, so that its clipboard text stays right and a test can check
    // the order of the calls and the final text together.
    void clearClipboard() override
    {
        calls.append(u"clear"_s);
        FakeUi::clearClipboard();
    }
    void setClipboardText(const QString &text) override
    {
        calls.append(u"set"_s);
        FakeUi::setClipboardText(text);
    }
};

// Every field of the page, and whether the quit question would be asked, to
// show that nothing changed.
QStringList fieldsOf(const PageState &page)
{
    // The last entry shows changes the fields alone would not, such as a turn added to the journal
    // by a command that should have refused.
    return pageFieldsOf(page) << (WouldLoseWork(page) ? u"asks"_s : u"no question"_s);
}

// A page as it stands after some play and a save, so that a refusal has
// something to keep.
void fillPage(PageState &page)
{
    // The pool and the count agree with the mask: L is revealed, which leaves A C E H T, five
    // letters. The 7 found is more than the six letters of the sentence, so a test that still
    // reads 7 afterwards knows the command left that field alone.
    page.ref = u"LE CHAT"_s;
    page.soluce = u"L* ****"_s;
    page.setPropal(u"LE CHIEN"_s);
    page.lettres = u"A C E H T "_s;
    page.lettres_restantes = u"5"_s;
    page.lettres_trouvées = u"7"_s;
    // Must come last: whatever changes after it counts as unsaved work.
    page.markInFile();
}
} // namespace

// The private slots are what QTest runs, with a slot ending in _data supplying the rows of the one
// it is named after. The helpers generateOn and play are outside the slots section, so they are
// not run as tests.
class CommandsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void initialise_data();
    void initialise();
    void initialiseRefusals_data();
    void initialiseRefusals();
    void initialiseTwiceStartsFromZero();
    void initialisePastThePuzzleBound();

    void generateRefusals_data();
    void generateRefusals();
    void generateAcceptsFiveHundred();
    void generateRevealsAndRecounts();
    void generateTwiceRevealsNothing();
    void generatePastTheReference_data();
    void generatePastTheReference();
    void generateReportsMismatch();
    void generateRemovesSpaceAfterApostrophe();
    void generatePastSixteenBits();
    void generateKeepsItsTurn();
    void generatePastTheTurnBound();
    void correction_data();
    void correction();
    void nextPlayerAfter_data();
    void nextPlayerAfter();

    void leaveFields();
    void rightClickPaste_data();
    void rightClickPaste();
    void clearProposal();
    void clearPage();
    void copyReplacesTheClipboard();
    void copyAtStartUp();
    void copyScoreboard();
    void deletePuzzles_data();
    void deletePuzzles();
    void resultSentence_data();
    void resultSentence();

private:
    // A fresh puzzle on ref, then one generation of propal.
    void generateOn(const QString &ref, const QString &propal);
    // A fresh puzzle on «LE CHAT DORT», then steps, each a command and its
    // text: «name Zoé», «generate LE CHIEN DORT» (none: an empty proposal),
    // «copy», «initialise», «rename Ana» (the first turn's player).
    void play(const QStringList &steps);

    PageState page;
    // Carries the mismatch report from one GenerateCommand to the next, and is given to
    // CopyCommand too, so it has to live as long as the page in a test.
    LastCheck lastCheck;
    FakeUi ui;
};

// QTest calls this before each test function and again before each data row, so no row starts from
// the page or the messages of the one before.
void CommandsTest::init()
{
    page = PageState();
    lastCheck = LastCheck();
    ui = FakeUi();
}

// The oldest puzzle played before makes room for the one Initialiser ends,
// and the master is told which; below the bound nothing is said.
void CommandsTest::initialisePastThePuzzleBound()
{
    // The date of this turn is the one the warning must give, as 14/03/2026. A puzzle needs a turn
    // to be kept, so the same turn serves both puzzles.
    Turn turn;
    turn.number = 1;
    turn.when = QDateTime(QDate(2026, 3, 14), QTime(12, 0)).toMSecsSinceEpoch();
    Puzzle oldest{u"LE PREMIER"_s, {turn}};
    Puzzle other{u"UN AUTRE"_s, {turn}};
    // One less than the bound plus the oldest fills the archive exactly, so the next puzzle kept
    // has to push one out.
    QList<Puzzle> kept(PuzzleBound - 1, other);
    kept.prepend(oldest);
    page.archive.set(kept);

    generateOn(u"LE CHAT"_s, u"LE CHIEN"_s); // ends a puzzle without a turn: nothing kept
    QCOMPARE(page.archive.puzzles().size(), PuzzleBound);
    QVERIFY(ui.messages.isEmpty());

    // LE CHAT now has the turn that generateOn played, so ending it does add a puzzle: the first
    // of the list leaves, the new one goes to the end and the size stays the same.
    page.ref = u"LA SOURIS"_s;
    ui.showRefusal(InitialiseCommand(page, ui));
    QCOMPARE(page.archive.puzzles().size(), PuzzleBound);
    QCOMPARE(page.archive.puzzles().first().sentence, u"UN AUTRE"_s);
    QCOMPARE(page.archive.puzzles().last().sentence, u"LE CHAT"_s);
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages.first().icon, UserInterface::Icon::Warning);
    QCOMPARE(ui.messages.first().text,
             texts::ArchiveFull.toString().arg(QLocale(QLocale::French).toString(PuzzleBound),
                                               u"14/03/2026"_s));
}

// Refusals go to ui.messages, so a test that expects no message also catches a command that
// refused here without being meant to.
void CommandsTest::generateOn(const QString &ref, const QString &propal)
{
    page.ref = ref;
    ui.showRefusal(InitialiseCommand(page, ui));
    page.setPropal(propal);
    ui.showRefusal(GenerateCommand(page, lastCheck, ui));
}

// What "Initialiser" writes to the page: the spaces collapsed, then the mask
// and the pool of the rules (whose own table holds the letters' cases), the
// count as text, the proposal emptied.
void CommandsTest::initialise_data()
{
    // In the first row the ten letters of LE CHAT DORT give ten masks. The pool sorts them, puts
    // equal letters together and ends each group with a space, which is why TT stands as one group
    // and the text ends in a space.
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("collapsed");
    QTest::addColumn<QString>("soluce");
    QTest::addColumn<QString>("lettres");
    QTest::addColumn<QString>("restantes");
    QTest::newRow("le chat dort") << u"LE CHAT DORT."_s << u"LE CHAT DORT."_s << u"** **** ****."_s
                                  << u"A C D E H L O R TT "_s << u"10"_s;
    // Digits and punctuation are not masked: the mask equals the reference, the pool is empty and
    // the count is the text 0, not an empty string.
    QTest::newRow("no letter") << u"123 ?"_s << u"123 ?"_s << u"123 ?"_s << QString() << u"0"_s;
    QTest::newRow("four spaces") << u"A    B"_s << u"A B"_s << u"* *"_s << u"A B "_s << u"2"_s;
    QTest::newRow("runs at both ends") << u"  A   "_s << u" A "_s << u" * "_s << u"A "_s << u"1"_s;
    QTest::newRow("500 characters") << QString(500, u'A') << QString(500, u'A')
                                    << QString(500, u'*') << QString(500, u'A') + u' ' << u"500"_s;
    // The literal keeps its length of three with the NUL inside, and the NUL passes into the mask
    // like any sign that is not a letter.
    QTest::newRow("NUL") << u"A\0B"_s << u"A\0B"_s << u"*\0*"_s << u"A B "_s << u"2"_s;
}

void CommandsTest::initialise()
{
    QFETCH(QString, ref);
    QFETCH(QString, collapsed);
    QFETCH(QString, soluce);
    QFETCH(QString, lettres);
    QFETCH(QString, restantes);
    // The page starts with another puzzle's values, so a field that the command forgot to write
    // would show. The reference is set afterwards because fillPage writes it too.
    fillPage(page);
    page.ref = ref;

    ui.showRefusal(InitialiseCommand(page, ui));

    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(page.ref, collapsed);
    QCOMPARE(page.soluce, soluce);
    QCOMPARE(page.lettres, lettres);
    QCOMPARE(page.lettres_restantes, restantes);
    QCOMPARE(page.propal(), QString());
    QVERIFY(WouldLoseWork(page));
    // Initialiser leaves the number of letters found as it was; the next Générer writes it.
    QCOMPARE(page.lettres_trouvées, u"7"_s);
    // As many masks as letters in the pool.
    QCOMPARE(QString::number(page.soluce.count(u'*')), restantes);
    // Taking away the spaces leaves the letters: the pool of LE CHAT DORT has 19 characters, nine
    // of them the spaces that end its groups, hence ten letters for ten masks.
    QCOMPARE(page.lettres.size() - page.lettres.count(u' '), page.soluce.count(u'*'));
}

void CommandsTest::initialiseRefusals_data()
{
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QString() << u"Il n'y a pas de texte de référence !"_s;
    QTest::newRow("501 characters") << QString(501, u'A') << TooLongMessage;
    // 1 + 499 + 1 characters make 501. Collapsed they would be three, so this row fixes the order:
    // the length is tested on the text as typed, before the spaces are reduced.
    QTest::newRow("501 before collapsing spaces")
        << u"A"_s + QString(499, u' ') + u"B"_s << TooLongMessage;
}

void CommandsTest::initialiseRefusals()
{
    QFETCH(QString, ref);
    QFETCH(QString, message);
    fillPage(page);
    page.ref = ref;
    // Taken after the reference is replaced, so that the comparison at the end shows what the
    // command changed and not what the test did.
    const QStringList before = fieldsOf(page);

    const std::optional<Refusal> refusal = InitialiseCommand(page, ui);
    QVERIFY(ui.messages.isEmpty()); // the window shows it, not the command
    ui.showRefusal(refusal);

    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].text, message);
    QCOMPARE(ui.messages[0].icon, Icon::Error);
    QCOMPARE(ui.messages[0].buttons, Buttons::Ok);
    // Lines are parted by \r alone in these messages.
    QVERIFY(!ui.messages[0].text.contains(u'\n'));
    QCOMPARE(fieldsOf(page), before);
}

void CommandsTest::initialiseTwiceStartsFromZero()
{
    page.ref = u"MAMMA ÉTÉ"_s;
    ui.showRefusal(InitialiseCommand(page, ui));
    QCOMPARE(page.lettres, u"AA MMM T ÉÉ "_s);

    // A generation in between writes the recount order; a new start writes its own again.
    page.setPropal(u"MXXXX XTX"_s);
    // M and T match at their places and leave the pool, one of the three M included. The reference
    // itself is untouched, so Initialiser can rebuild the full pool of eight letters from it
    // below.
    ui.showRefusal(GenerateCommand(page, lastCheck, ui));
    QCOMPARE(page.lettres, u"AA MM ÉÉ "_s);

    ui.showRefusal(InitialiseCommand(page, ui));
    QCOMPARE(page.soluce, u"***** ***"_s);
    QCOMPARE(page.lettres, u"AA MMM T ÉÉ "_s);
    QCOMPARE(page.lettres_restantes, u"8"_s);
    QVERIFY(ui.messages.isEmpty());
}

void CommandsTest::generateRefusals_data()
{
    QTest::addColumn<QString>("soluce");
    QTest::addColumn<QString>("propal");
    QTest::addColumn<QString>("message");
    QTest::addColumn<Icon>("icon");
    // With both the mask and the proposal missing, the message is about the mask: that check comes
    // first.
    QTest::newRow("nothing initialised, no proposal")
        << QString() << QString() << u"Vous n'avez pas initialisé la liste de proposition !"_s
        << Icon::Warning;
    QTest::newRow("nothing initialised")
        << QString() << u"LE CHAT"_s << u"Vous n'avez pas initialisé la liste de proposition !"_s
        << Icon::Warning;
    QTest::newRow("no proposal") << u"** ****"_s << QString()
                                 << u"Vous n'avez pas renseigné le texte de proposition !"_s
                                 << Icon::Warning;
    QTest::newRow("501 characters")
        << u"** ****"_s << QString(501, u'A') << TooLongMessage << Icon::Error;
}

void CommandsTest::generateRefusals()
{
    QFETCH(QString, soluce);
    QFETCH(QString, propal);
    QFETCH(QString, message);
    QFETCH(Icon, icon);
    fillPage(page);
    page.soluce = soluce;
    page.setPropal(propal);
    // Marked after the last edit, so that the page has nothing to lose before the command and a
    // refusal that touched it would show as a question.
    page.markInFile();
    // A report from an earlier check is put in place to show that a refused Générer neither clears
    // nor replaces it.
    lastCheck.report = {u"**"_s, u"LES"_s, 1, 1};
    const MismatchReport reportBefore = lastCheck.report;
    const QStringList before = fieldsOf(page);

    const std::optional<Refusal> refusal = GenerateCommand(page, lastCheck, ui);
    QVERIFY(ui.messages.isEmpty()); // the window shows it, not the command
    ui.showRefusal(refusal);

    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages[0].text, message);
    QCOMPARE(ui.messages[0].icon, icon);
    QCOMPARE(ui.messages[0].buttons, Buttons::Ok);
    QVERIFY(ui.mismatches.isEmpty());
    QCOMPARE(fieldsOf(page), before);
    QCOMPARE(lastCheck.report, reportBefore);
}

// The longest proposal accepted, one character short of the refusal above. With the whole sentence
// revealed the pool is empty and the count left is 0.
void CommandsTest::generateAcceptsFiveHundred()
{
    generateOn(QString(500, u'A'), QString(500, u'A'));
    QVERIFY(ui.messages.isEmpty());
    QCOMPARE(page.soluce, page.ref);
    QCOMPARE(page.lettres_trouvées, u"500"_s);
    QCOMPARE(page.lettres, QString());
    QCOMPARE(page.lettres_restantes, u"0"_s);
}

void CommandsTest::generateRevealsAndRecounts()
{
    page.ref = u"ÇA ÂGÉE"_s;
    ui.showRefusal(InitialiseCommand(page, ui));
    QCOMPARE(page.lettres, u"A E G Â Ç É "_s);

    page.setPropal(u"XX XXXX"_s);
    ui.showRefusal(GenerateCommand(page, lastCheck, ui));
    QCOMPARE(page.soluce, u"** ****"_s);
    QCOMPARE(page.lettres_trouvées, u"0"_s);
    // Nothing was revealed, yet the pool is written anew in the order of the recount, with  after
    // É, where Initialiser had put it after G. The two orders are part of what the page shows.
    QCOMPARE(page.lettres, u"A E G Ç É Â "_s);
    QCOMPARE(page.lettres_restantes, u"6"_s);

    page.setPropal(u"ÇA AGEE"_s); // accents count: "A" is not "Â"
    ui.showRefusal(GenerateCommand(page, lastCheck, ui));
    // Ç, A, G and the last E match, which makes four; A against  and E against É do not, so these
    // two stay masked and remain in the pool.
    QCOMPARE(page.soluce, u"ÇA *G*E"_s);
    QCOMPARE(page.lettres_trouvées, u"4"_s);
    QCOMPARE(page.lettres, u"É Â "_s);
    QCOMPARE(page.lettres_restantes, u"2"_s);
    QVERIFY(ui.messages.isEmpty());
    QVERIFY(ui.mismatches.isEmpty());
}

void CommandsTest::generateTwiceRevealsNothing()
{
    generateOn(u"LE CHAT DORT."_s, u"LE CHAT DORT."_s);
    QCOMPARE(page.soluce, u"LE CHAT DORT."_s);
    QCOMPARE(page.lettres_trouvées, u"10"_s);
    QCOMPARE(page.lettres, QString());
    QCOMPARE(page.lettres_restantes, u"0"_s);

    // The letters found are those of the last run, not a total: with no mask left to lift, the
    // same proposal now gives 0 where it gave 10.
    ui.showRefusal(GenerateCommand(page, lastCheck, ui));
    QCOMPARE(page.soluce, u"LE CHAT DORT."_s);
    QCOMPARE(page.lettres_trouvées, u"0"_s);
    QCOMPARE(page.lettres_restantes, u"0"_s);
}

// These rows give a reference and a mask that do not fit each other. In the first, A is revealed
// at its place, B stays masked, and the three masks beyond both the reference and the proposal
// disappear and count as found: 1 + 3 = 4.
void CommandsTest::generatePastTheReference_data()
{
    QTest::addColumn<QString>("ref");
    QTest::addColumn<QString>("soluce");
    QTest::addColumn<QString>("propal");
    QTest::addColumn<QString>("revealed");
    QTest::addColumn<QString>("lettres_trouvées");
    QTest::addColumn<QString>("lettres");
    QTest::addColumn<QString>("restantes");
    // The reference was shortened after the initialisation.
    QTest::newRow("masks past both ends vanish")
        << u"AB"_s << u"*****"_s << u"A"_s << u"A*"_s << u"4"_s << u"B "_s << u"1"_s;
    // The star of the proposal equals the star of the reference, so that position counts as found
    // although it looks the same afterwards; with B that makes 2. The star is no letter and does
    // not enter the pool.
    QTest::newRow("mask in the reference")
        << u"A*B"_s << u"***"_s << u"X*B"_s << u"**B"_s << u"2"_s << u"A "_s << u"1"_s;
    QTest::newRow("proposal longer than the found text")
        << u"AB"_s << u"**"_s << u"AB CD"_s << u"AB"_s << u"2"_s << QString() << u"0"_s;
    // More A revealed than the reference holds: no group, nothing added to the total.
    QTest::newRow("negative count")
        << u"B C"_s << u"A**"_s << u"XYZ"_s << u"A**"_s << u"0"_s << u"B C "_s << u"2"_s;
    // The pool comes from the reference less the letters revealed, not from the masks: four
    // letters remain to place though the mask has two places.
    QTest::newRow("letters added to the reference")
        << u"AB CD"_s << u"**"_s << u"XX"_s << u"**"_s << u"0"_s << u"A B C D "_s << u"4"_s;
}

void CommandsTest::generatePastTheReference()
{
    QFETCH(QString, ref);
    QFETCH(QString, soluce);
    QFETCH(QString, propal);
    QFETCH(QString, revealed);
    QFETCH(QString, lettres_trouvées);
    QFETCH(QString, lettres);
    QFETCH(QString, restantes);
    // The fields are written directly, without Initialiser, which would make the mask fit the
    // reference again.
    page.ref = ref;
    page.soluce = soluce;
    page.setPropal(propal);

    ui.showRefusal(GenerateCommand(page, lastCheck, ui));

    QCOMPARE(page.soluce, revealed);
    QCOMPARE(page.lettres_trouvées, lettres_trouvées);
    QCOMPARE(page.lettres, lettres);
    QCOMPARE(page.lettres_restantes, restantes);
    QCOMPARE(page.ref, ref);
    QVERIFY(ui.messages.isEmpty());
}

void CommandsTest::generateReportsMismatch()
{
    generateOn(u"LE CHAT !"_s, u"LE CHATS !"_s);

    // The second word has four masks and CHATS five letters. The C of that word is the fourth
    // character of the line, counted from one.
    const MismatchReport expected{u"****"_s, u"CHATS"_s, 2, 4};
    QCOMPARE(ui.mismatches.size(), 1);
    QCOMPARE(ui.mismatches[0], expected);
    QCOMPARE(lastCheck.report, expected);
    // The reveal pass still runs, position by position.
    QCOMPARE(page.soluce, u"LE CHAT !"_s);
    QCOMPARE(page.lettres_trouvées, u"6"_s);

    // A later check that finds nothing leaves its words; the highlight stays.
    page.setPropal(u"LE CHAT !"_s);
    ui.showRefusal(GenerateCommand(page, lastCheck, ui));
    QCOMPARE(ui.mismatches.size(), 1);
    QCOMPARE(lastCheck.report.ProposedWord, QString());
    QCOMPARE(lastCheck.report.FoundWord, QString());
    // LE CHAT ! has three words parted by spaces, and the number stands at 3 after a check that
    // went through them all without a mismatch.
    QCOMPARE(lastCheck.report.WordNumber, 3);
    QCOMPARE(lastCheck.report.HighlightStart, 4);
    QVERIFY(ui.messages.isEmpty());
}

void CommandsTest::generateRemovesSpaceAfterApostrophe()
{
    page.ref = u"L'HOMME"_s;
    ui.showRefusal(InitialiseCommand(page, ui));
    // Left in place, the space would move HOMME one position to the right and none of its letters
    // would line up. The command writes the shortened text back to the page as well.
    page.setPropal(u"L' HOMME"_s);
    page.markInFile();
    ui.showRefusal(GenerateCommand(page, lastCheck, ui));
    QCOMPARE(page.propal(), u"L'HOMME"_s);
    QVERIFY(WouldLoseWork(page));
    QCOMPARE(page.soluce, u"L'HOMME"_s);
    QCOMPARE(page.lettres_trouvées, u"6"_s);
    QVERIFY(ui.mismatches.isEmpty());

    // A generation that finds nothing new leaves the page's fields as the
    // file holds them, but its turn is new work.
    page.markInFile();
    // This copy holds the stored fields without the journal, so the fields can be found equal
    // while the page still has unsaved work. The two turns are the one above and the one that
    // follows.
    const PageFields before = page;
    ui.showRefusal(GenerateCommand(page, lastCheck, ui));
    QVERIFY(SameStoredFields(page, before));
    QCOMPARE(page.journal.turns().size(), 2);
    QVERIFY(WouldLoseWork(page));
}

void CommandsTest::generatePastSixteenBits()
{
    // A page from the file may hold more letters than 16 bits can count.
    page.ref = QString(40000, u'A');
    page.soluce = QString(40000, u'*');
    page.setPropal(u"B"_s);
    ui.showRefusal(GenerateCommand(page, lastCheck, ui));
    QCOMPARE(page.lettres_trouvées, u"0"_s);
    QCOMPARE(page.lettres, QString(40000, u'A') + u' ');
    QCOMPARE(page.lettres_restantes, u"40000"_s);
}

// Each Générer that runs is a turn of the journal, one that refuses none.
void CommandsTest::generateKeepsItsTurn()
{
    page.setPropal(u"LE CHAT"_s);
    // A refusal converts to true. It must leave no turn behind, which the numbers 1 and 2 further
    // down confirm.
    QVERIFY(GenerateCommand(page, lastCheck, ui)); // not initialised
    page.ref = u"LE CHAT DORT"_s;
    ui.showRefusal(InitialiseCommand(page, ui));
    QCOMPARE(page.journal.sentence(), u"LE CHAT DORT"_s);
    // The spaces around the name are dropped: the turn below holds it without them.
    NameNextPlayerCommand(page, u" Zoé "_s);
    page.setPropal(u"LE CHIEN DORS"_s);
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    ui.showRefusal(GenerateCommand(page, lastCheck, ui));
    page.setPropal(u"LE CHAT DORT"_s);
    // The first proposal had a word of the wrong length, so the next Générer would correct its
    // turn. Naming another player is what makes it a second turn.
    NameNextPlayerCommand(page, u"Léo"_s);
    ui.showRefusal(GenerateCommand(page, lastCheck, ui));
    QVERIFY(ui.messages.isEmpty());

    const QList<Turn> &turns = page.journal.turns();
    QCOMPARE(turns.size(), 2);
    QCOMPARE(turns.at(0).number, 1);
    QCOMPARE(turns.at(0).proposal, u"LE CHIEN DORS"_s);
    // CHIEN is one letter longer than CHAT, so DORS stands one place too far right and adds
    // nothing; of the ten letters six are left.
    QCOMPARE(turns.at(0).found, 4); // L E C H
    QCOMPARE(turns.at(0).left, 6);
    QCOMPARE(turns.at(0).mismatchWord, 2);
    QCOMPARE(turns.at(0).player, u"Zoé"_s);
    // The time lies between two readings of the clock taken around the command, as its exact value
    // cannot be known.
    QVERIFY(turns.at(0).when >= before && turns.at(0).when <= QDateTime::currentMSecsSinceEpoch());
    QCOMPARE(turns.at(1).number, 2);
    QCOMPARE(turns.at(1).left, 0);
    QCOMPARE(turns.at(1).mismatchWord, 0);
    QCOMPARE(turns.at(1).player, u"Léo"_s);

    // A name alone is work the file does not hold.
    page.markInFile();
    NamePlayerCommand(page, 0, u"Ana"_s);
    QVERIFY(WouldLoseWork(page));
    // Giving the old name back removes the unsaved work: the journal is compared with what the
    // file holds, so an edit that is undone does not count.
    NamePlayerCommand(page, 0, u"Zoé"_s);
    QVERIFY(!WouldLoseWork(page));

    CopySummaryCommand(page, ui);
    QCOMPARE(ui.clipboardClears, 1);
    // The name in the post is that of the turn that revealed the last letter, not that of the
    // first player.
    QVERIFY(ui.clipboard.endsWith(u"Bravo Léo, c'est gagné ![/color][/b]\r"_s));
}

// Past TurnBound turns the puzzle still plays; the journal keeps no more,
// and says so once.
void CommandsTest::generatePastTheTurnBound()
{
    page.ref = u"LE CHAT"_s;
    ui.showRefusal(InitialiseCommand(page, ui));
    Turn played;
    played.number = 1;
    // The journal is filled to its bound in one step, which spares the test playing that many
    // turns. Loading the page's own sentence keeps the journal on the current puzzle.
    page.journal.load({QList<Turn>(TurnBound, played), {}, page.ref});
    for (int i = 0; i < 2; ++i) {
        page.setPropal(i == 0 ? u"LE CHIEN"_s : u"LE CHAT"_s);
        ui.showRefusal(GenerateCommand(page, lastCheck, ui));
    }
    QCOMPARE(page.soluce, u"LE CHAT"_s);
    // Both runs revealed letters, as the full solution shows, but the journal did not grow, and
    // the second run gave no further message.
    QCOMPARE(page.journal.turns().size(), TurnBound);
    QCOMPARE(ui.messages.size(), 1);
    QCOMPARE(ui.messages.at(0).text,
             u"Le journal de la partie compte déjà 100\u202F000 tours : ce tour a été joué mais "
             u"n'y sera pas noté, ni les suivants de cette partie."_s);
    QCOMPARE(ui.messages.at(0).icon, UserInterface::Icon::Warning);
    // A new puzzle keeps its turns again.
    ui.showRefusal(InitialiseCommand(page, ui));
    page.setPropal(u"LE CHAT"_s);
    ui.showRefusal(GenerateCommand(page, lastCheck, ui));
    QCOMPARE(page.journal.turns().size(), 1);
}

// Only the first space parts the command from its text, so "name  Zoé " hands over the name with a
// space on both sides. A bare "generate" gives an empty proposal, which the command refuses.
void CommandsTest::play(const QStringList &steps)
{
    page.ref = u"LE CHAT DORT"_s;
    ui.showRefusal(InitialiseCommand(page, ui));
    for (const QString &step : steps) {
        const qsizetype space = step.indexOf(u' ');
        const QString command = step.first(space < 0 ? step.size() : space);
        const QString text = space < 0 ? QString() : step.sliced(space + 1);
        if (command == u"name") {
            NameNextPlayerCommand(page, text);
        } else if (command == u"rename") {
            NamePlayerCommand(page, 0, text);
        } else if (command == u"generate") {
            page.setPropal(text);
            ui.showRefusal(GenerateCommand(page, lastCheck, ui));
        } else if (command == u"copy") {
            CopyCommand(page, lastCheck, ui);
        } else if (command == u"initialise") {
            ui.showRefusal(InitialiseCommand(page, ui));
        } else {
            // QFAIL leaves play but not the test that called it; the test is marked as failed all
            // the same.
            QFAIL(qPrintable(u"no such step: "_s + step));
        }
    }
}

// A Générer that follows one which opened the mismatch dialog corrects its
// turn, while no Copier or Initialiser came between and the next player is
// the same: one post, one turn, its letters those of both runs. On «LE CHAT
// DORT», «LE CHIEN DORT» finds L E C H with word 2 too long, «LE CHAT DORS»
// then A T D O R, «LE CHATS DORT» then A T with word 2 too long again.
void CommandsTest::correction_data()
{
    // The numbers add up over the runs of one turn. Fixed after the dialog, the turn has 4 + 5 = 9
    // letters and 10 - 9 = 1 left, the final T, as DORS does not match it. On the second try the
    // same 9 come as 4 + 2 + 3.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("turns");
    QTest::addColumn<QString>("player");   // the last turn's
    QTest::addColumn<QString>("proposal"); // the last turn's
    QTest::addColumn<int>("found");        // the last turn's
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("mismatchWord");
    QTest::addColumn<int>("kept"); // puzzles played before
    QTest::newRow("fixed after the dialog")
        << QStringList{u"name Zoé"_s, u"generate LE CHIEN DORT"_s, u"generate LE CHAT DORS"_s} << 1
        << u"Zoé"_s << u"LE CHAT DORS"_s << 9 << 1 << 0 << 0;
    QTest::newRow("fixed on the second try")
        << QStringList{u"name Zoé"_s, u"generate LE CHIEN DORT"_s, u"generate LE CHATS DORT"_s,
                       u"generate LE CHAT DORS"_s}
        << 1 << u"Zoé"_s << u"LE CHAT DORS"_s << 9 << 1 << 0 << 0;
    QTest::newRow("corrected, still wrong")
        << QStringList{u"name Zoé"_s, u"generate LE CHIEN DORT"_s, u"generate LE CHATS DORT"_s} << 1
        << u"Zoé"_s << u"LE CHATS DORT"_s << 6 << 4 << 2 << 0;
    QTest::newRow("a refused Générer between")
        << QStringList{u"name Zoé"_s, u"generate LE CHIEN DORT"_s, u"generate"_s,
                       u"generate LE CHAT DORS"_s}
        << 1 << u"Zoé"_s << u"LE CHAT DORS"_s << 9 << 1 << 0 << 0;
    QTest::newRow("the same player named again")
        << QStringList{u"name Zoé"_s, u"generate LE CHIEN DORT"_s, u"name  Zoé "_s,
                       u"generate LE CHAT DORS"_s}
        << 1 << u"Zoé"_s << u"LE CHAT DORS"_s << 9 << 1 << 0 << 0;
    // The new name is given to the turn in the journal and the next player is still Zoé, so the
    // correction goes ahead. It must keep Ana and not write Zoé back over her.
    QTest::newRow("its player renamed in the journal")
        << QStringList{u"name Zoé"_s, u"generate LE CHIEN DORT"_s, u"rename Ana"_s,
                       u"generate LE CHAT DORS"_s}
        << 1 << u"Ana"_s << u"LE CHAT DORS"_s << 9 << 1 << 0 << 0;
    // Every word had the right length, so the turn is closed and the next player cleared: the
    // second run is a turn of its own, without a player, and finds just the last T.
    QTest::newRow("a turn without a dialog is not corrected")
        << QStringList{u"name Zoé"_s, u"generate LE CHAT DORS"_s, u"generate LE CHAT DORT"_s} << 2
        << QString() << u"LE CHAT DORT"_s << 1 << 0 << 0 << 0;
    // Once the summary is copied the first turn stands as posted: the second run gets its own
    // turn, with its five letters and not the sum of nine.
    QTest::newRow("Copier between") << QStringList{u"name Zoé"_s, u"generate LE CHIEN DORT"_s,
                                                   u"copy"_s, u"generate LE CHAT DORS"_s}
                                    << 2 << u"Zoé"_s << u"LE CHAT DORS"_s << 5 << 1 << 0 << 0;
    QTest::newRow("another player named between")
        << QStringList{u"name Zoé"_s, u"generate LE CHIEN DORT"_s, u"name Léo"_s,
                       u"generate LE CHAT DORS"_s}
        << 2 << u"Léo"_s << u"LE CHAT DORS"_s << 5 << 1 << 0 << 0;
    // All letters are masked again, so the 9 here come from one run. Zoé has to be named a second
    // time because Initialiser clears the next player, and the puzzle that ended goes to the
    // archive.
    QTest::newRow("Initialiser between")
        << QStringList{u"name Zoé"_s, u"generate LE CHIEN DORT"_s, u"initialise"_s, u"name Zoé"_s,
                       u"generate LE CHAT DORS"_s}
        << 1 << u"Zoé"_s << u"LE CHAT DORS"_s << 9 << 1 << 0 << 1;
}

void CommandsTest::correction()
{
    QFETCH(QStringList, steps);
    QFETCH(int, turns);
    QFETCH(QString, player);
    QFETCH(QString, proposal);
    QFETCH(int, found);
    QFETCH(int, left);
    QFETCH(int, mismatchWord);
    QFETCH(int, kept);
    play(steps);
    QVERIFY(ui.messages.size() <= 1); // the refused Générer's box at most

    const QList<Turn> &journal = page.journal.turns();
    QCOMPARE(journal.size(), turns);
    // The size was compared just before, and a failed QCOMPARE returns, so the list cannot be
    // empty here.
    const Turn &last = journal.constLast();
    // A correction keeps the number of the turn it replaces, so the last number equals the size of
    // the journal.
    QCOMPARE(last.number, turns);
    QCOMPARE(last.player, player);
    QCOMPARE(last.proposal, proposal);
    QCOMPARE(last.found, found);
    QCOMPARE(last.left, left);
    QCOMPARE(last.mismatchWord, mismatchWord);
    QCOMPARE(page.archive.puzzles().size(), kept);
    if (kept > 0) // the puzzle ended keeps its turn as the dialog left it
        QCOMPARE(page.archive.puzzles().constLast().turns.constLast().proposal, u"LE CHIEN DORT"_s);
    // The tally counts the post once.
    // With the default barème a turn's points are its letters.
    const QList<PlayerTally> tally = Tally(journal, Bareme());
    // With a single turn the whole tally is one line: the player, the letters, one turn and as
    // many points as letters. With two turns the players and totals differ by row, so it is not
    // compared.
    if (turns == 1)
        QCOMPARE(tally, (QList<PlayerTally>{{player, found, 1, found}}));
}

// After a turn the next player is unnamed, so that a turn the master forgets
// to name goes to no one; after the dialog the name stays for the correction.
void CommandsTest::nextPlayerAfter_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("nextPlayer");
    // LE CHAT DORS has one wrong letter but words of the right lengths, so no dialog opens and the
    // name is cleared.
    QTest::newRow("a turn") << QStringList{u"name Zoé"_s, u"generate LE CHAT DORS"_s} << QString();
    QTest::newRow("the dialog") << QStringList{u"name Zoé"_s, u"generate LE CHIEN DORT"_s}
                                << u"Zoé"_s;
    QTest::newRow("the dialog, then Copier")
        << QStringList{u"name Zoé"_s, u"generate LE CHIEN DORT"_s, u"copy"_s} << u"Zoé"_s;
    QTest::newRow("the correction")
        << QStringList{u"name Zoé"_s, u"generate LE CHIEN DORT"_s, u"generate LE CHAT DORS"_s}
        << QString();
    // No turn was played, so the name still waits for the one to come.
    QTest::newRow("a refused Générer") << QStringList{u"name Zoé"_s, u"generate"_s} << u"Zoé"_s;
    QTest::newRow("Initialiser") << QStringList{u"name Zoé"_s, u"initialise"_s} << QString();
    QTest::newRow("Copier") << QStringList{u"name Zoé"_s, u"copy"_s} << u"Zoé"_s;
}

void CommandsTest::nextPlayerAfter()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, nextPlayer);
    play(steps);
    QCOMPARE(page.journal.nextPlayer(), nextPlayer);
}

void CommandsTest::leaveFields()
{
    page.ref = u"a\r\n"_s;
    LeaveReference(page);
    // The first visit puts the text in capitals and turns the line break into one space at the
    // end; it takes a second visit to remove that space.
    QCOMPARE(page.ref, u"A "_s);
    LeaveReference(page);
    QCOMPARE(page.ref, u"A"_s);

    page.markInFile();
    LeaveProposal(page); // empty: nothing written
    QCOMPARE(page.propal(), QString());
    QVERIFY(!WouldLoseWork(page));

    page.setPropal(u"qui est là?"_s);
    page.markInFile();
    LeaveProposal(page);
    // The question mark goes, while the accent stays on the capital.
    QCOMPARE(page.propal(), u"QUI EST LÀ"_s);
    QVERIFY(WouldLoseWork(page));

    page.markInFile();
    // The text is already in its final form, so writing it again would change nothing and the page
    // stays as saved.
    LeaveProposal(page); // a visit without editing
    QVERIFY(!WouldLoseWork(page));
}

void CommandsTest::rightClickPaste_data()
{
    QTest::addColumn<QString>("propal");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("asks"); // the quit question, after a save just before
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("refusal"); // "" for none
    // The text goes in as the clipboard has it, small letters and line break included; putting it
    // in order is left to LeaveProposal.
    QTest::newRow("empty proposal")
        << QString() << u"le chat\r\n"_s << u"le chat\r\n"_s << true << true << QString();
    QTest::newRow("proposal held")
        << u"LE CHIEN"_s << u"le chat"_s << u"LE CHIEN"_s << false << false << QString();
    // Nothing is pasted, yet the click counts as taken: that depends on the proposal being empty,
    // not on the clipboard having text.
    QTest::newRow("clipboard without text")
        << QString() << QString() << QString() << false << true << QString();
    const QString bound(brelu::FieldBound, u'A');
    // The bound itself is accepted, one character more is refused and leaves the proposal empty.
    QTest::newRow("text at the bound") << QString() << bound << bound << true << true << QString();
    QTest::newRow("text over the bound")
        << QString() << bound + u'A' << QString() << false << true
        << u"Ce texte est trop long : le champ compterait 2\u202F000\u202F001 caractères, "
           u"pour 2\u202F000\u202F000 au plus.\rRien n'a été inséré."_s;
}

// A right click on an empty proposal pastes; a text over the bound leaves the
// page as it was and is refused with its length, the press taken all the same.
void CommandsTest::rightClickPaste()
{
    QFETCH(QString, propal);
    QFETCH(QString, clipboard);
    QFETCH(QString, expected);
    QFETCH(bool, asks);
    QFETCH(bool, taken);
    QFETCH(QString, refusal);
    page.setPropal(propal);
    // Marked once the proposal is set, so that the quit question can come from the paste alone.
    page.markInFile();
    ui.clipboard = clipboard;

    const brelu::RightClick click = RightClickPaste(page, ui);

    QCOMPARE(click.taken, taken);
    // A missing refusal reads as one with an empty text, so a single comparison covers the rows
    // with a refusal and those without.
    QCOMPARE(click.refusal.value_or(brelu::Refusal{}).text, refusal);
    QCOMPARE(page.propal(), expected);
    QCOMPARE(WouldLoseWork(page), asks);
    QCOMPARE(ui.clipboard, clipboard);
    QVERIFY(ui.messages.isEmpty());
}

void CommandsTest::clearProposal()
{
    fillPage(page);
    ClearProposalCommand(page);
    QCOMPARE(page.propal(), QString());
    QVERIFY(WouldLoseWork(page));
    // The puzzle goes on: reference and mask are kept, so another proposal can be played at once.
    QCOMPARE(page.ref, u"LE CHAT"_s);
    QCOMPARE(page.soluce, u"L* ****"_s);
}

void CommandsTest::clearPage()
{
    fillPage(page);
    ClearPageCommand(page);
    QCOMPARE(page.ref, QString());
    QCOMPARE(page.soluce, QString());
    QCOMPARE(page.propal(), QString());
    QCOMPARE(page.lettres, QString());
    // The count left becomes the text 0 rather than empty, while the number of letters found keeps
    // its old value.
    QCOMPARE(page.lettres_restantes, u"0"_s);
    QCOMPARE(page.lettres_trouvées, u"7"_s);
    QVERIFY(WouldLoseWork(page));

    // A cleared page cannot be quit.
    const QuitOutcome quit = QuitCommand(page, ui);
    QCOMPARE(quit.decision, QuitDecision::Stay);
    QCOMPARE(quit.refusal, (Refusal{texts::QuitNoReference.toString(), Icon::Warning}));
}

void CommandsTest::copyReplacesTheClipboard()
{
    // No reference is set and nothing is initialised, so the post has to come from these fields as
    // they stand, without a recount.
    page.soluce = u"L* CHA* D*R*."_s;
    page.lettres = u"E O TT "_s;
    page.lettres_restantes = u"4"_s;
    page.lettres_trouvées = u"2"_s;
    page.setPropal(u"LE CHAT DORT."_s);
    page.markInFile();
    ClipboardLog log;
    log.clipboard = u"old text"_s;

    CopyCommand(page, lastCheck, log);

    QCOMPARE(log.calls, (QStringList{u"clear"_s, u"set"_s}));
    QCOMPARE(log.clipboard,
             u"[font=Courier New][size=5]L* CHA* D*R*.[/size][/font]\r"
             u"[b][color=#FF0000]2[/color][/b] lettre(s) trouvée(s). \r"
             u"[b][color=#FF0000]4[/color][/b] lettres à placer \r"
             u"[font=Courier New][size=5][color=#4132F5]E O TT [/color][/size][/font]\r"_s);
    QVERIFY(log.messages.isEmpty());
    // Copying reads the page and changes nothing the file would have to keep.
    QVERIFY(!WouldLoseWork(page));
    QCOMPARE(page.propal(), u"LE CHAT DORT."_s);
}

void CommandsTest::copyAtStartUp()
{
    // With no puzzle started there is no letter to place, and the post is that of a won game, with
    // an empty solution and no name in the praise.
    CopyCommand(page, lastCheck, ui);
    QCOMPARE(ui.clipboardClears, 1);
    QCOMPARE(ui.clipboard, u"[font=Courier New][size=5][/size][/font]\r\r"
                           u"[b][color=#FF0000]Bravo, c'est gagné ![/color][/b]\r"_s);
}

// «Copier le classement»: the post of the scoreboard given, over whatever
// the clipboard held.
void CommandsTest::copyScoreboard()
{
    ClipboardLog log;
    log.clipboard = u"old text"_s;
    // The 16 points are taken from the line given and not worked out from its 6 letters, and no
    // page is passed at all.
    CopyScoreboardCommand({{u"Léo"_s, 6, 2, 1, 1, 16}}, log);
    QCOMPARE(log.calls, (QStringList{u"clear"_s, u"set"_s}));
    QCOMPARE(log.clipboard, u"[b]Classement de la saison[/b]\r\r"
                            u"1. [b]Léo[/b] : 16 point(s), 6 lettre(s) trouvée(s), 1 partie(s) "
                            u"gagnée(s), 2 tour(s) joué(s)\r"_s);
}

void CommandsTest::deletePuzzles_data()
{
    // Places are indexes from 0 in the list of puzzles played before, in any order: 3 and 0 remove
    // P3 and P0.
    QTest::addColumn<QList<qsizetype>>("places");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("said");
    const QString one = texts::DeleteOnePuzzle.toString();
    const QString two = texts::DeletePuzzles.arg(u"2"_s);
    QTest::newRow("one, Oui") << QList<qsizetype>{1} << true << one << u"P0 P2 P3"_s
                              << u"1 partie supprimée"_s;
    QTest::newRow("one, Non") << QList<qsizetype>{1} << false << one << u"P0 P1 P2 P3"_s
                              << QString();
    QTest::newRow("two out of order, Oui")
        << QList<qsizetype>{3, 0} << true << two << u"P1 P2"_s << u"2 parties supprimées"_s;
    // Doubles are removed before the question is put, so it speaks of one puzzle and the count
    // returned is 1.
    QTest::newRow("a place twice is one")
        << QList<qsizetype>{2, 2} << true << one << u"P0 P1 P3"_s << u"1 partie supprimée"_s;
    QTest::newRow("none chosen: no question")
        << QList<qsizetype>{} << true << QString() << u"P0 P1 P2 P3"_s << QString();
    // The list has the places 0 to 3, so 4 and -1 are dropped; with none left nothing is asked,
    // even though the answer would be Yes.
    QTest::newRow("a place past the list is none")
        << QList<qsizetype>{4, -1} << true << QString() << u"P0 P1 P2 P3"_s << QString();
}

// «Supprimer» asks first, then takes the puzzles out as one edit for the
// undo step; the file keeps them until "Enregistrer".
void CommandsTest::deletePuzzles()
{
    QFETCH(QList<qsizetype>, places);
    QFETCH(bool, yes);
    QFETCH(QString, asked);
    QFETCH(QString, left);
    QFETCH(QString, said);
    QList<Puzzle> season;
    // The number goes into the sentence and the time of the turn, so the four puzzles all differ
    // and the comparison after the undo would notice a wrong order.
    for (int n = 0; n < 4; ++n)
        season.append({u"P%1"_s.arg(n), {Turn{1, n, u"A"_s, 1, 0, 0, u"Zoé"_s}}});
    page.archive.load(season);
    page.markInFile();
    ui.nextAnswer = yes ? UserInterface::Answer::Yes : UserInterface::Answer::No;

    const qsizetype count = DeletePuzzlesCommand(page, places, ui);

    QStringList sentences;
    for (const Puzzle &puzzle : page.archive.puzzles())
        sentences << puzzle.sentence;
    QCOMPARE(sentences.join(u' '), left);
    if (asked.isEmpty()) {
        QVERIFY(ui.messages.isEmpty());
    } else {
        QCOMPARE(ui.messages.size(), 1);
        QCOMPARE(ui.messages.first().text, asked);
        QCOMPARE(ui.messages.first().icon, Icon::Question);
        QCOMPARE(ui.messages.first().buttons, Buttons::YesNo);
    }
    // The value returned is the number removed, not the number of places asked for; after "Non" it
    // is 0.
    QCOMPARE(count, qsizetype(season.size() - sentences.size()));
    QCOMPARE(WouldLoseWork(page), count > 0);
    const std::optional<ArchiveEdit> edit = page.archive.takeEdit();
    QCOMPARE(bool(edit), count > 0);
    // Without a deletion there is no edit, and the optional must not be dereferenced below.
    if (count == 0)
        return;
    QCOMPARE(ResultSentence(CommandResult::PuzzlesDeleted, page, {}, count), said);
    // The edit puts the puzzles back at their old places, and the page again matches what was
    // marked as in the file, so nothing is left to save.
    page.archive.undo(*edit);
    QCOMPARE(page.archive.puzzles(), season);
    QVERIFY(!WouldLoseWork(page));
}

void CommandsTest::resultSentence_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("toPlace");
    QTest::addColumn<int>("keptTurns");
    QTest::addColumn<QStringList>("players"); // one turn each, the last winning
    QTest::addColumn<QString>("said");
    const int initialised = int(CommandResult::Initialised);
    const int generated = int(CommandResult::Generated);
    const QStringList none;
    QTest::newRow("20 to place") << initialised << u"0"_s << u"20"_s << 0 << none
                                 << u"20 lettres à placer"_s;
    QTest::newRow("1 to place") << initialised << u"0"_s << u"1"_s << 0 << none
                                << u"1 lettre à placer"_s;
    QTest::newRow("a puzzle of 8 turns kept")
        << initialised << u"0"_s << u"13"_s << 8 << none
        << u"Partie précédente gardée : 8 tours ; 13 lettres à placer"_s;
    QTest::newRow("a puzzle of 1 turn kept")
        << initialised << u"0"_s << u"1"_s << 1 << none
        << u"Partie précédente gardée : 1 tour ; 1 lettre à placer"_s;
    // Thousands are parted by U+202F, the narrow no-break space, so the expected text has to spell
    // that character out.
    QTest::newRow("a puzzle of 100 000 turns kept")
        << initialised << u"0"_s << u"20"_s << 100'000 << none
        << u"Partie précédente gardée : 100\u202F000 tours ; 20 lettres à placer"_s;
    QTest::newRow("found 4") << generated << u"4"_s << u"14"_s << 0 << none
                             << u"4 lettres trouvées, 14 à placer"_s;
    QTest::newRow("found 1") << generated << u"1"_s << u"3"_s << 0 << none
                             << u"1 lettre trouvée, 3 à placer"_s;
    QTest::newRow("found none") << generated << u"0"_s << u"3"_s << 0 << none
                                << u"0 lettre trouvée, 3 à placer"_s;
    // Nothing left to place decides the sentence; the two letters found in this run are not
    // mentioned.
    QTest::newRow("won, no turn kept")
        << generated << u"2"_s << u"0"_s << 0 << none << u"Partie gagnée"_s;
    QTest::newRow("won by Hélène")
        << generated << u"2"_s << u"0"_s << 0 << QStringList{u"Zoé"_s, u"Hélène"_s}
        << u"Partie gagnée par Hélène"_s;
    // The winning turn has no player, and the name of an earlier one must not take its place.
    QTest::newRow("won by a turn without a player")
        << generated << u"2"_s << u"0"_s << 0 << QStringList{u"Zoé"_s, QString()}
        << u"Partie gagnée"_s;
    // After a copy the counts on the page play no part in the sentence.
    QTest::newRow("summary copied")
        << int(CommandResult::SummaryCopied) << u"2"_s << u"3"_s << 0 << none << u"Bilan copié"_s;
    QTest::newRow("scoreboard copied") << int(CommandResult::ScoreboardCopied) << u"2"_s << u"3"_s
                                       << 0 << none << u"Classement copié"_s;
}

// The sentence is the page's counts after the command, in French: 0 and 1
// take the singular, and nothing left to place is a won game, by the player
// of the winning turn when it has one; a puzzle kept is said with its turns.
void CommandsTest::resultSentence()
{
    QFETCH(int, result);
    QFETCH(QString, found);
    QFETCH(QString, toPlace);
    QFETCH(int, keptTurns);
    QFETCH(QStringList, players);
    QFETCH(QString, said);
    page.lettres_trouvées = found;
    page.lettres_restantes = toPlace;
    for (qsizetype i = 0; i < players.size(); ++i) {
        Turn turn;
        turn.number = qint32(i + 1);
        // The letters left count down to 0 at the last turn: two players give 1, then 0, so the
        // last in the list is the one who wins.
        turn.left = players.size() - 1 - i;
        turn.player = players.at(i);
        page.journal.addTurn(turn);
    }
    // The final argument is the number of turns kept here, and the number of puzzles deleted in
    // deletePuzzles.
    QCOMPARE(ResultSentence(CommandResult(result), page, {}, keptTurns), said);
}

QTEST_GUILESS_MAIN(CommandsTest)
#include "pagecommands_test.moc"
