// Plays random whole puzzles on the engine and checks, on every input, that
// the engine's rules agree with the literal ones of oracle.cpp and that the
// invariants of a page hold after each command.
//
// Input: one flags byte, then sections separated by a 0 byte: the reference,
// then the proposals (see Flags for the sections some flags take first).
// In a section each byte is one piece of text:
//   1        reference: CR LF; proposal: the reference's character at this place
//   2        reference: LF LF; proposal: the rest of the reference from here
//   3..127   that ASCII unit
//   128..254 an entry of Pieces (line breaks, "µ", apostrophes, accented and
//            untracked letters, surrogates alone and paired, ...)
//   255 h l  the UTF-16 unit 0xhhll

#include "commands/pagecommands.h"
#include "commands/shellcommands.h"
#include "engine/rules.h"
#include "export/forummessage.h"
#include "fakeui.h"
#include "model/pagestate.h"
#include "oracle.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace Qt::StringLiterals;
using brelu::PageState;

namespace {

enum Flags : uint8_t {
    RawReference = 1,    // the reference is not normalised before "Initialiser"
    RawProposals = 2,    // the proposals are not normalised before "Générer"
    EditedReference = 4, // the next section replaces ref after the initialisation
    LoadedSoluce = 8,    // the next section replaces soluce, as a hand-edited file would
    SavedFirst = 16,     // the page is marked saved before each proposal
    InitialiseTwice = 32,
    LeaveTwice = 64, // each field loses the focus twice
};

QString unit(char16_t c)
{
    return QString(QChar(c));
}

const QList<QString> &pieces()
{
    static const QList<QString> list = [] {
        QList<QString> l = {
            u"\r"_s, u"\n"_s, u"\r\n"_s, u"\r\n\r\n"_s, u"\u00B5"_s, u"\u00B5\u00B5"_s, u"?"_s,
            u" ?"_s, u"??"_s, u"'"_s, u"\u2019"_s, u"' "_s, u"\u2019 "_s, u"*"_s, u" "_s, u"  "_s,
            u"   "_s,
            // tracked capitals and their small letters
            u"À"_s, u"Â"_s, u"Ç"_s, u"É"_s, u"È"_s, u"Ê"_s, u"Ù"_s, u"Û"_s, u"Œ"_s, u"Ô"_s, u"M"_s,
            u"E"_s, u"à"_s, u"â"_s, u"ç"_s, u"é"_s, u"è"_s, u"ê"_s, u"ù"_s, u"û"_s, u"œ"_s, u"ô"_s,
            u"m"_s, u"e"_s,
            // capitals that are not tracked, and their small letters
            u"Î"_s, u"Ä"_s, u"Ë"_s, u"Ï"_s, u"Ö"_s, u"Ü"_s, u"Æ"_s, u"Ÿ"_s, u"î"_s, u"ä"_s, u"ë"_s,
            u"ï"_s, u"ö"_s, u"ü"_s, u"æ"_s, u"ÿ"_s,
            // capitals of more than one unit, or none, or a tracked one from afar
            u"ß"_s, u"ŉ"_s, u"\uFB01"_s, u"\uFB00"_s, u"\u1F80"_s, u"\u01C5"_s, u"ı"_s, u"ſ"_s,
            u"\u212A"_s, u"\u24D0"_s, u"\u0345"_s, u"\u03BC"_s, u"\u039C"_s,
            // other word characters and separators
            u"²"_s, u"."_s, u","_s, u"("_s, u")"_s, u"["_s, u"]"_s, u"/"_s, u"-"_s, u"!"_s, u";"_s,
            u":"_s, u"«"_s, u"»"_s, u"0"_s, u"\u00A0"_s, u"\t"_s, u"\u2029"_s, u"\uFFFD"_s,
            // pairs: a small letter with a capital, a capital, a letter without one
            u"\U00010428"_s, u"\U00010400"_s, u"\U0001D49C"_s, u"\U0001E922"_s, u"\U0001F600"_s};
        l.append(unit(0));
        l.append(unit(0xD800));
        l.append(unit(0xDBFF));
        l.append(unit(0xDC00));
        l.append(unit(0xDFFF));
        l.append(unit(0xD801) + unit(0xD801)); // two high halves
        l.append(unit(0xDC28) + unit(0xD801)); // a pair the wrong way round
        return l;
    }();
    return list;
}

// A section of the input as text; copies of the reference come from ref.
QString decode(const uint8_t *&data, const uint8_t *end, bool proposal, const QString &ref)
{
    QString text;
    while (data < end) {
        const uint8_t b = *data++;
        if (b == 0)
            break;
        if (b == 1) {
            if (proposal)
                text += ref.mid(text.size(), 1);
            else
                text += u"\r\n"_s;
        } else if (b == 2) {
            if (proposal)
                text += ref.mid(text.size());
            else
                text += u"\n\n"_s;
        } else if (b < 0x80) {
            text += QChar(char16_t(b));
        } else if (b < 0xFF) {
            text += pieces()[(b - 0x80) % pieces().size()];
        } else if (end - data >= 2) {
            text += QChar(char16_t((data[0] << 8) | data[1]));
            data += 2;
        } else {
            data = end;
        }
    }
    return text;
}

// A text with every unit outside printable ASCII as \uXXXX.
std::string dump(const QString &text)
{
    std::string out = "\"";
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != '\\' && u != '"') {
            out += char(u);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", unsigned(u));
            out += buf;
        }
    }
    return out + "\"";
}

[[noreturn]] void fail(const char *what, const std::string &detail)
{
    std::fprintf(stderr, "\n*** %s\n%s\n", what, detail.c_str());
    std::abort();
}

// Where a check stands, for its failure report: built only on failure.
class Context
{
public:
    template <typename Make> Context(Make make) : m_make(std::move(make)) {}
    std::string operator()() const { return m_make(); }

private:
    std::function<std::string()> m_make;
};

void expect(bool ok, const char *what, const Context &where)
{
    if (!ok)
        fail(what, where());
}

void expectSame(const QString &engine, const QString &oracle, const char *what,
                const Context &where)
{
    if (engine != oracle)
        fail(what, "input  " + where() + "\nengine " + dump(engine) + "\noracle " + dump(oracle));
}

void expectSame(qint64 engine, qint64 oracle, const char *what, const Context &where)
{
    if (engine != oracle)
        fail(what, "input  " + where() + "\nengine " + std::to_string(engine) + "\noracle " +
                       std::to_string(oracle));
}

bool isMark(QChar c)
{
    return c == u'\r' || c == u'\n' || c == u'\u00B5';
}

// The units of a text other than those a normalisation may remove or make.
QString kept(const QString &text, bool question)
{
    QString out;
    for (QChar c : text) {
        if (c != u' ' && !isMark(c) && !(question && c == u'?'))
            out += c;
    }
    return out;
}

void checkNormaliseReference(const QString &a, const Context &in)
{
    const QString upper = brelu::UpperCaseOneForOne(a);
    expectSame(upper, oracle::UpperCase(a), "UpperCaseOneForOne", in);
    expect(upper.size() == a.size(), "UpperCaseOneForOne changed the length", in);

    const QString ref = brelu::NormaliseReference(a);
    expectSame(ref, oracle::NormaliseReference(a), "NormaliseReference", in);
    // Only U+0020 at the ends, and one of each pair of marks, go: every other
    // unit stays, upper-cased, and each pair becomes one space.
    expectSame(kept(ref, false), kept(upper, false), "NormaliseReference kept units", in);
    QString trimmed = upper;
    while (trimmed.endsWith(u' '))
        trimmed.chop(1);
    while (trimmed.startsWith(u' '))
        trimmed.remove(0, 1);
    expectSame(ref.size() + ref.count(u' '), trimmed.size() + trimmed.count(u' '),
               "NormaliseReference length", in);
}

void checkNormaliseProposal(const QString &a, const Context &in)
{
    const QString propal = brelu::NormaliseProposal(a);
    expectSame(propal, oracle::NormaliseProposal(a), "NormaliseProposal", in);
    // Only "?" go first (which may join two halves of a pair), then as for the
    // reference, then spaces of runs.
    const QString dropped = oracle::DropGluedQuestionMarks(a);
    expectSame(kept(dropped, true), kept(a, true), "question-mark step kept units", in);
    expect(!dropped.isEmpty() || a.isEmpty(), "question-mark step emptied", in);
    expectSame(kept(propal, true), kept(brelu::UpperCaseOneForOne(dropped), true),
               "NormaliseProposal kept units", in);
    expectSame(propal, brelu::CollapseSpaces(brelu::NormaliseReference(dropped)),
               "NormaliseProposal against its twin", in);
    expect(propal.size() <= a.size(), "NormaliseProposal grew", in);
    expect(!propal.contains(u"  "_s), "NormaliseProposal left two spaces", in);
}

void checkCollapseSpaces(const QString &a, const Context &in)
{
    const QString collapsed = brelu::CollapseSpaces(a);
    expectSame(collapsed, oracle::CollapseSpaces(a), "CollapseSpaces", in);
    expectSame(kept(collapsed, false), kept(a, false), "CollapseSpaces kept units", in);
}

// Returns the masked reference.
QString checkMaskAndPool(const QString &ref, const Context &in)
{
    const brelu::Initialisation init = brelu::MaskAndPool(ref);
    const oracle::Initialisation initOracle = oracle::MaskAndPool(ref);
    expectSame(init.soluce, initOracle.soluce, "MaskAndPool soluce", in);
    expectSame(init.lettres, initOracle.lettres, "MaskAndPool lettres", in);
    expectSame(init.total, initOracle.lettres_restantes.toLongLong(), "MaskAndPool total", in);
    for (int i = 0; i < brelu::TrackedLetterCount; ++i)
        expectSame(init.counts[i], initOracle.counts[i], "MaskAndPool count", in);
    return init.soluce;
}

void checkWordAlignment(const QString &soluce, const QString &propal, const Context &pair)
{
    const brelu::Alignment al = brelu::CheckWordAlignment(soluce, propal);
    const oracle::Alignment alOracle = oracle::CheckWordAlignment(soluce, propal);
    expectSame(al.propal, alOracle.propal, "CheckWordAlignment propal", pair);
    expectSame(al.report.FoundWord, alOracle.FoundWord, "CheckWordAlignment FoundWord", pair);
    expectSame(al.report.ProposedWord, alOracle.ProposedWord, "CheckWordAlignment ProposedWord",
               pair);
    expectSame(al.report.WordNumber, alOracle.WordNumber, "CheckWordAlignment WordNumber", pair);
    expectSame(al.report.HighlightStart, alOracle.HighlightStart,
               "CheckWordAlignment HighlightStart", pair);
    expectSame(al.mismatch, alOracle.mismatch, "CheckWordAlignment mismatch", pair);
}

void checkRevealPass(const QString &ref, const QString &propal, const QString &soluce,
                     const Context &where)
{
    const brelu::Reveal rev = brelu::RevealPass(ref, propal, soluce);
    const oracle::Reveal revOracle = oracle::RevealPass(ref, propal, soluce);
    expectSame(rev.soluce, revOracle.soluce, "RevealPass soluce", where);
    expectSame(rev.found, revOracle.lettres_trouvées.toLongLong(), "RevealPass found", where);
}

void checkRecountLetterPool(const QString &ref, const QString &soluce, const Context &pair)
{
    const brelu::LetterPool pool = brelu::RecountLetterPool(ref, soluce);
    const oracle::LetterPool poolOracle = oracle::RecountLetterPool(ref, soluce);
    expectSame(pool.lettres, poolOracle.lettres, "RecountLetterPool lettres", pair);
    expectSame(pool.total, poolOracle.lettres_restantes.toLongLong(), "RecountLetterPool total",
               pair);
    for (int i = 0; i < brelu::TrackedLetterCount; ++i)
        expectSame(pool.counts[i], poolOracle.counts[i], "RecountLetterPool count", pair);
}

void checkForumMessage(const QString &soluce, const QString &lettres, const Context &pair)
{
    expectSame(brelu::ForumMessage(soluce, lettres, u"0"_s, u"3"_s),
               oracle::ForumMessage(soluce, lettres, u"0"_s, u"3"_s), "ForumMessage finished",
               pair);
    expectSame(brelu::ForumMessage(soluce, lettres, u"12"_s, u"3"_s),
               oracle::ForumMessage(soluce, lettres, u"12"_s, u"3"_s), "ForumMessage running",
               pair);
}

// The rules alone, on any text: the engine's forms against the literal ones,
// and lengths changed only by what each rule removes. a and b take every
// role: reference, found text, proposal, pool.
void checkRules(const QString &a, const QString &b)
{
    const Context in([&] { return dump(a); });
    checkNormaliseReference(a, in);
    checkNormaliseProposal(a, in);
    checkCollapseSpaces(a, in);
    const QString masked = checkMaskAndPool(a, in);

    const Context pair([&] { return dump(a) + " / " + dump(b); });
    checkWordAlignment(a, b, pair);
    // a as the reference, b as the proposal, the masked a as the found text,
    checkRevealPass(a, b, masked, pair);
    // and b as a found text that does not stem from a.
    checkRevealPass(a, b, b, Context([&] { return pair() + ", b as the found text"; }));
    checkRecountLetterPool(a, b, pair);
    checkForumMessage(a, b, pair);
}

// The engine's page and the literal commands' page, played side by side.
struct Game
{
    PageState page;
    brelu::LastCheck lastCheck;
    FakeUi ui;
    oracle::Page o;
};

// The page after each command: the engine's against the literal commands'.
void checkSamePage(const Game &game, const char *after)
{
    const PageState &page = game.page;
    const brelu::LastCheck &lastCheck = game.lastCheck;
    const FakeUi &ui = game.ui;
    const oracle::Page &o = game.o;
    const Context ctx([&] { return std::string("after ") + after + ", ref " + dump(page.ref); });
    expectSame(page.ref, o.ref, "page ref", ctx);
    expectSame(page.soluce, o.soluce, "page soluce", ctx);
    expectSame(page.propal(), o.propal, "page propal", ctx);
    expectSame(page.lettres, o.lettres, "page lettres", ctx);
    expectSame(page.lettres_restantes, o.lettres_restantes, "page lettres_restantes", ctx);
    expectSame(page.lettres_trouvées, o.lettres_trouvées, "page lettres_trouvées", ctx);
    expectSame(brelu::WouldLoseWork(page), o.wouldLoseWork(), "WouldLoseWork", ctx);
    expectSame(page.journal.turns().size(), o.journal.size(), "journal turns", ctx);
    expectSame(page.journal.sentence(), o.sentence, "journal sentence", ctx);
    expectSame(page.archive.puzzles().size(), o.archive.size(), "puzzles kept", ctx);
    if (!o.journal.isEmpty()) {
        const brelu::Turn &last = page.journal.turns().constLast();
        const oracle::Turn &literal = o.journal.constLast();
        expectSame(last.number, literal.number, "turn number", ctx);
        expectSame(last.proposal, literal.proposal, "turn proposal", ctx);
        expectSame(last.found, literal.found, "turn found", ctx);
        expectSame(last.left, literal.left, "turn left", ctx);
        expectSame(last.mismatchWord, literal.mismatchWord, "turn mismatch word", ctx);
    }
    const brelu::MismatchReport &last = lastCheck.report;
    expectSame(last.FoundWord, o.lastReport.FoundWord, "last FoundWord", ctx);
    expectSame(last.ProposedWord, o.lastReport.ProposedWord, "last ProposedWord", ctx);
    expectSame(last.WordNumber, o.lastReport.WordNumber, "last WordNumber", ctx);
    expectSame(last.HighlightStart, o.lastReport.HighlightStart, "last HighlightStart", ctx);
    expectSame(ui.messages.size(), o.messages.size(), "messages shown", ctx);
    for (qsizetype i = 0; i < ui.messages.size(); ++i) {
        expectSame(ui.messages[i].text, o.messages[i].text, "message text", ctx);
        expectSame(int(ui.messages[i].icon), o.messages[i].icon, "message icon", ctx);
    }
    expectSame(ui.mismatches.size(), o.mismatches.size(), "mismatch dialogs shown", ctx);
    for (qsizetype i = 0; i < ui.mismatches.size(); ++i) {
        expectSame(ui.mismatches[i].FoundWord, o.mismatches[i].FoundWord, "dialog FoundWord", ctx);
        expectSame(ui.mismatches[i].ProposedWord, o.mismatches[i].ProposedWord,
                   "dialog ProposedWord", ctx);
        expectSame(ui.mismatches[i].WordNumber, o.mismatches[i].WordNumber, "dialog WordNumber",
                   ctx);
        expectSame(ui.mismatches[i].HighlightStart, o.mismatches[i].HighlightStart,
                   "dialog HighlightStart", ctx);
    }
}

// The groups of a pool: each one letter repeated and one space, in the
// given order, the letters adding up to the count text; with expected, each
// letter's group of that size.
void checkPool(const QString &lettres, const QString &count, const QString &order,
               const QList<int> *expected, const Context &ctx)
{
    const Context withPool([&] { return ctx() + " " + dump(lettres); });
    expect(lettres.isEmpty() || lettres.endsWith(u' '), "pool does not end with a space", withPool);
    qint64 letters = 0;
    qsizetype lastPlace = -1;
    const QString &storage = oracle::StorageOrder;
    const QList<QStringView> groups = QStringView(lettres).split(u' ', Qt::KeepEmptyParts);
    for (qsizetype g = 0; g + 1 < groups.size(); ++g) {
        const QStringView group = groups[g];
        expect(!group.isEmpty(), "pool holds an empty group", withPool);
        const qsizetype place = order.indexOf(group[0]);
        expect(place > lastPlace, "pool groups out of order", withPool);
        lastPlace = place;
        expect(group.count(group[0]) == group.size(), "pool group of two letters", withPool);
        expect(!expected || group.size() == (*expected)[storage.indexOf(group[0])],
               "pool group of the wrong size", withPool);
        letters += group.size();
    }
    for (int i = 0; expected && i < brelu::TrackedLetterCount; ++i)
        expect((*expected)[i] <= 0 || lettres.contains(storage[i]), "pool lacks a letter",
               withPool);
    expectSame(letters, brelu::CountValue(count), "pool size against its count", ctx);
    expectSame(QString::number(letters), count, "count text", ctx);
}

void checkInitialised(const PageState &page)
{
    const Context ctx([&] { return "after InitialiseCommand, ref " + dump(page.ref); });
    expectSame(page.soluce.size(), page.ref.size(), "soluce length", ctx);
    expect(!page.ref.contains(u"  "_s), "two spaces left in ref", ctx);
    expect(page.propal().isEmpty(), "proposal not emptied", ctx);
    QList<int> inRef(brelu::TrackedLetterCount, 0);
    for (QChar c : page.ref) {
        if (brelu::TrackedLetterIndex(c) >= 0)
            ++inRef[brelu::TrackedLetterIndex(c)];
    }
    checkPool(page.lettres, page.lettres_restantes, oracle::InitialisationOrder, &inRef, ctx);
    if (!page.ref.contains(u'*')) {
        expectSame(page.soluce.count(u'*'), brelu::CountValue(page.lettres_restantes),
                   "masks against letters to place", ctx);
    }
    for (qsizetype i = 0; i < page.ref.size(); ++i) {
        const bool tracked = brelu::TrackedLetterIndex(page.ref[i]) >= 0;
        expect(page.soluce[i] == (tracked ? QChar(u'*') : page.ref[i]), "masking", ctx);
    }
}

// A generation on a found text that stems from a reference without "*".
void checkGenerated(const QString &before, const PageState &page)
{
    const Context ctx([&] {
        return "after GenerateCommand, ref " + dump(page.ref) + " soluce before " + dump(before) +
               " propal " + dump(page.propal());
    });
    const QString &after = page.soluce;
    expectSame(after.size(), before.size(), "soluce length changed", ctx);
    QList<int> masked(brelu::TrackedLetterCount, 0);
    for (qsizetype i = 0; i < before.size(); ++i) {
        if (before[i] != u'*')
            expect(after[i] == before[i], "a revealed position changed", ctx);
        else
            expect(after[i] == u'*' || after[i] == page.ref[i], "a mask became a foreign unit",
                   ctx);
        if (after[i] == u'*')
            ++masked[brelu::TrackedLetterIndex(page.ref[i])];
    }
    expectSame(brelu::CountValue(page.lettres_trouvées), before.count(u'*') - after.count(u'*'),
               "letters found against masks gone", ctx);
    checkPool(page.lettres, page.lettres_restantes, oracle::RecountOrder, &masked, ctx);
    expectSame(after.count(u'*'), brelu::CountValue(page.lettres_restantes),
               "masks against letters to place", ctx);
}

// The rules alone, on the raw sections two by two.
void checkRulesOnSections(const uint8_t *at, const uint8_t *end)
{
    QList<QString> raw;
    while (at < end)
        raw.append(decode(at, end, raw.size() > 0, raw.isEmpty() ? QString() : raw[0]));
    for (qsizetype i = 0; i < raw.size(); ++i)
        checkRules(raw[i], i + 1 < raw.size() ? raw[i + 1] : raw[0]);
}

void enterReference(Game &game, const QString &ref, uint8_t flags)
{
    game.page.ref = ref;
    game.o.ref = ref;
    if (flags & RawReference)
        return;
    for (int n = 0; n < ((flags & LeaveTwice) ? 2 : 1); ++n) {
        brelu::LeaveReference(game.page);
        oracle::LeaveReference(game.o);
    }
    checkSamePage(game, "LeaveReference");
}

void initialise(Game &game, uint8_t flags)
{
    for (int n = 0; n < ((flags & InitialiseTwice) ? 2 : 1); ++n) {
        const qsizetype shown = game.ui.messages.size();
        game.ui.showRefusal(brelu::InitialiseCommand(game.page, game.ui));
        oracle::InitialiseCommand(game.o);
        checkSamePage(game, "InitialiseCommand");
        if (game.ui.messages.size() == shown)
            checkInitialised(game.page);
    }
}

// The sections some flags take to change the page after the initialisation;
// true when one did.
bool editAfterInitialisation(Game &game, const uint8_t *&at, const uint8_t *end, uint8_t flags)
{
    if (flags & EditedReference) {
        game.page.ref = decode(at, end, false, QString());
        game.o.ref = game.page.ref;
    }
    if (flags & LoadedSoluce) {
        game.page.soluce = decode(at, end, true, game.page.ref);
        game.o.soluce = game.page.soluce;
    }
    return flags & (EditedReference | LoadedSoluce);
}

void enterProposal(Game &game, const QString &proposal, uint8_t flags)
{
    if (flags & SavedFirst) {
        game.page.markInFile();
        game.o.markInFile();
    }
    game.page.setPropal(proposal);
    game.o.setPropal(proposal);
    if (!(flags & RawProposals)) {
        for (int n = 0; n < ((flags & LeaveTwice) ? 2 : 1); ++n) {
            brelu::LeaveProposal(game.page);
            oracle::LeaveProposal(game.o);
        }
    }
    checkSamePage(game, "LeaveProposal");
}

// With stems, the found text stems from the reference, and the generation
// is checked against what it held.
void generate(Game &game, bool stems)
{
    const PageState &page = game.page;
    const QString before = page.soluce;
    const qsizetype shown = game.ui.messages.size();
    const qsizetype turns = page.journal.turns().size();
    game.ui.showRefusal(brelu::GenerateCommand(game.page, game.lastCheck, game.ui));
    oracle::GenerateCommand(
        game.o, page.journal.turns().size() > turns ? page.journal.turns().constLast().when : 0);
    checkSamePage(game, "GenerateCommand");
    if (game.ui.messages.size() != shown)
        return;
    // Whatever the page holds, a generation only takes masks away.
    const Context ctx([&] {
        return "after GenerateCommand, ref " + dump(page.ref) + " soluce before " + dump(before);
    });
    expect(page.soluce.count(u'*') <= before.count(u'*'), "soluce gained a mask", ctx);
    if (!page.ref.contains(u'*')) {
        expectSame(brelu::CountValue(page.lettres_trouvées),
                   before.count(u'*') - page.soluce.count(u'*'), "letters found against masks gone",
                   ctx);
    }
    checkPool(page.lettres, page.lettres_restantes, oracle::RecountOrder, nullptr, ctx);
    if (stems)
        checkGenerated(before, page);
}

void copy(Game &game)
{
    brelu::CopyCommand(game.page, game.lastCheck, game.ui);
    game.o.correcting = false;
    const oracle::Page &o = game.o;
    expectSame(game.ui.clipboard,
               oracle::ForumMessage(o.soluce, o.lettres, o.lettres_restantes, o.lettres_trouvées),
               "CopyCommand", Context([&] { return dump(game.page.soluce); }));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    const uint8_t *at = data + 1;
    const uint8_t *end = data + size;
    checkRulesOnSections(at, end);

    Game game;
    enterReference(game, decode(at, end, false, QString()), flags);
    initialise(game, flags);
    // What stems from the reference, and so what a generation must keep.
    const bool stems = !game.page.soluce.isEmpty() && !game.page.ref.contains(u'*');
    const bool edited = editAfterInitialisation(game, at, end, flags);
    while (at < end) {
        enterProposal(game, decode(at, end, true, game.page.ref), flags);
        generate(game, stems && !edited);
        copy(game);
    }
    return 0;
}
