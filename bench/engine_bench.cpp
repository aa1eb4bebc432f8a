// Timings of the headless core: each rule on a 500-character page, one whole
// turn of play, and the two normalisations on texts of 1M and 2M characters
// (read the doubling ratio from the two sizes, or from the fitted complexity).

#include "commands/pagecommands.h"
#include "commands/userinterface.h"
#include "engine/rules.h"
#include "export/forummessage.h"
#include "model/pagestate.h"

#include <benchmark/benchmark.h>

#include <QString>

#include <array>
#include <cstdint>

using namespace Qt::StringLiterals;
using namespace brelu;

namespace {

// What a master types: mixed case, accents, both apostrophes, punctuation,
// French spaced question marks, a "µ" typed as a unit.
const std::array<QString, 10> Sentences = {
    u"Le petit chat de la mère Michel s'est endormi près de la cheminée."_s,
    u"Où est passée l’écharpe que j’avais tricotée cet été ?"_s,
    u"Ça, c'est une idée géniale : à la fin, on gagne tous !"_s,
    u"Noël approche ; les enfants préparent leurs lettres (et leurs souliers)."_s,
    u"Qu’en pensez-vous, mes chers joueurs ?"_s,
    u"Le cœur a ses raisons que la raison ne connaît point."_s,
    u"Ce grain mesure 3 µm de diamètre, d’après l’étude publiée en 1998."_s,
    u"Fête des Rois : galette, fève et couronne dorée pour l'aîné."_s,
    u"Pourquoi l'œuf est-il tombé du nid ?"_s,
    u"Voilà, c’est dit... À bientôt, Ève et Loïc !"_s,
};

// Between sentences: a space, two spaces, a line break typed (CR LF), a blank line.
const std::array<QString, 4> Separators = {u" "_s, u"  "_s, u"\r\n"_s, u"\r\n\r\n"_s};

// Exactly n units of French text, sentences and separators picked by a fixed
// generator. With glued question marks the players' habit «quoi?» replaces «quoi ?».
QString frenchText(qsizetype n, bool gluedQuestionMarks = false)
{
    QString text;
    text.reserve(n + 128);
    text.append(u"  "_s); // typed before the first word, trimmed by the normalisations
    std::uint32_t seed = 12345;
    const auto next = [&seed](std::uint32_t range) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 16) % range;
    };
    while (text.size() < n) {
        QString sentence = Sentences[next(Sentences.size())];
        if (gluedQuestionMarks && next(2) == 0)
            sentence.replace(u" ?"_s, u"?"_s);
        text.append(sentence);
        text.append(Separators[next(Separators.size())]);
    }
    text.truncate(n);
    return text;
}

// The players' attempt: the reference with one letter in four wrong, so the
// words still line up and only some letters are revealed. "µ" is a separator
// in the word check, so it stays.
QString proposalFor(const QString &reference)
{
    QString proposal = reference;
    for (qsizetype i = 0; i < proposal.size(); i += 4) {
        if (proposal[i].isLetter() && proposal[i] != QChar(LineBreakMark))
            proposal[i] = proposal[i] == u'a' ? u'e' : u'a';
    }
    return proposal;
}

// The 500-character page that the rule benchmarks work on.
struct Page500
{
    QString rawRef = frenchText(500);
    QString rawPropal = frenchText(500, true);
    QString ref = CollapseSpaces(NormaliseReference(rawRef));
    QString soluce = MaskAndPool(ref).soluce;
    QString propal = NormaliseProposal(proposalFor(rawRef));
    // soluce after one generation with propal
    QString revealed = RevealPass(ref, propal, soluce).soluce;
};

const Page500 &page500()
{
    static const Page500 page;
    return page;
}

// A user interface that shows nothing and keeps nothing.
class NullUi : public UserInterface
{
public:
    Answer message(const QString &, Icon, Buttons) override { return Answer::Ok; }
    void showMismatch(const MismatchReport &) override {}
    brelu::ClipboardText clipboardText() override { return {}; }
    void clearClipboard() override {}
    void setClipboardText(const QString &text) override { benchmark::DoNotOptimize(text.size()); }
};

void setBytes(benchmark::State &state, qsizetype units)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * units * qsizetype(sizeof(QChar)));
}

// Times run(), whose result is kept from the optimiser, over an input of `units` characters.
template <typename Run> void measure(benchmark::State &state, qsizetype units, Run run)
{
    for (auto _ : state) {
        auto result = run();
        benchmark::DoNotOptimize(result);
    }
    setBytes(state, units);
}

// --- each rule on 500 characters -------------------------------------------

void BM_UpperCaseOneForOne(benchmark::State &state)
{
    const QString &text = page500().rawRef;
    measure(state, text.size(), [&] { return UpperCaseOneForOne(text); });
}
BENCHMARK(BM_UpperCaseOneForOne);

void BM_NormaliseReference(benchmark::State &state)
{
    const QString &text = page500().rawRef;
    measure(state, text.size(), [&] { return NormaliseReference(text); });
}
BENCHMARK(BM_NormaliseReference);

void BM_NormaliseProposal(benchmark::State &state)
{
    const QString &text = page500().rawPropal;
    measure(state, text.size(), [&] { return NormaliseProposal(text); });
}
BENCHMARK(BM_NormaliseProposal);

void BM_CollapseSpaces(benchmark::State &state)
{
    // The reference as the normalisation leaves it, blank lines as double spaces.
    const QString text = NormaliseReference(page500().rawRef);
    measure(state, text.size(), [&] { return CollapseSpaces(text); });
}
BENCHMARK(BM_CollapseSpaces);

void BM_MaskAndPool(benchmark::State &state)
{
    const QString &ref = page500().ref;
    measure(state, ref.size(), [&] { return MaskAndPool(ref); });
}
BENCHMARK(BM_MaskAndPool);

void BM_CheckWordAlignment_LinesUp(benchmark::State &state)
{
    const Page500 &page = page500();
    if (CheckWordAlignment(page.soluce, page.propal).mismatch) {
        state.SkipWithError("the proposal was meant to line up");
        return;
    }
    measure(state, page.soluce.size(),
            [&] { return CheckWordAlignment(page.soluce, page.propal); });
}
BENCHMARK(BM_CheckWordAlignment_LinesUp);

void BM_CheckWordAlignment_EarlyMismatch(benchmark::State &state)
{
    const Page500 &page = page500();
    // One letter too many in the second word.
    QString propal = page.propal;
    propal.insert(propal.indexOf(u' ') + 1, u'X');
    const Alignment check = CheckWordAlignment(page.soluce, propal);
    if (!check.mismatch || check.report.WordNumber != 2) {
        state.SkipWithError("the proposal was meant to mismatch at word 2");
        return;
    }
    measure(state, page.soluce.size(), [&] { return CheckWordAlignment(page.soluce, propal); });
}
BENCHMARK(BM_CheckWordAlignment_EarlyMismatch);

void BM_RevealPass(benchmark::State &state)
{
    const Page500 &page = page500();
    measure(state, page.soluce.size(),
            [&] { return RevealPass(page.ref, page.propal, page.soluce); });
}
BENCHMARK(BM_RevealPass);

void BM_RecountLetterPool(benchmark::State &state)
{
    const Page500 &page = page500();
    measure(state, page.ref.size(), [&] { return RecountLetterPool(page.ref, page.revealed); });
}
BENCHMARK(BM_RecountLetterPool);

void BM_ForumMessage(benchmark::State &state)
{
    const Page500 &page = page500();
    const LetterPool pool = RecountLetterPool(page.ref, page.revealed);
    const QString restantes = QString::number(pool.total);
    const QString lettres_trouvées = u"123"_s;
    measure(state, page.revealed.size(),
            [&] { return ForumMessage(page.revealed, pool.lettres, restantes, lettres_trouvées); });
}
BENCHMARK(BM_ForumMessage);

// --- one whole turn on 500 characters ----------------------------------------

// The proposal is normalised as the field loses the focus, "Générer" checks,
// reveals and recounts, "Copier" builds the message.
void BM_WholeTurn(benchmark::State &state)
{
    const Page500 &source = page500();
    NullUi ui;
    LastCheck lastCheck;
    PageState initialised;
    initialised.ref = source.ref;
    const bool refused = InitialiseCommand(initialised, ui).has_value();
    const QString rawPropal = proposalFor(source.rawRef);
    if (refused || NormaliseProposal(rawPropal).size() > MaxTextLength) {
        state.SkipWithError("the page was meant to initialise with a proposal of 500 or fewer");
        return;
    }

    for (auto _ : state) {
        PageState page = initialised; // shares the texts: a turn starts from the fresh page
        page.setPropal(rawPropal);
        LeaveProposal(page);
        benchmark::DoNotOptimize(GenerateCommand(page, lastCheck, ui));
        CopyCommand(page, lastCheck, ui);
        benchmark::DoNotOptimize(page);
    }
    setBytes(state, rawPropal.size());
}
BENCHMARK(BM_WholeTurn);

// --- the normalisations on long texts ---------------------------------------

// A normalisation on range(0) characters; the proposal's text has the
// players' glued question marks.
void BM_NormaliseLong(benchmark::State &state, QString (*normalise)(const QString &),
                      bool gluedQuestionMarks)
{
    const QString text = frenchText(state.range(0), gluedQuestionMarks);
    measure(state, text.size(), [&] { return normalise(text); });
    state.SetComplexityN(state.range(0));
}
BENCHMARK_CAPTURE(BM_NormaliseLong, NormaliseReference, &NormaliseReference, false)
    ->Arg(1'000'000)
    ->Arg(2'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(BM_NormaliseLong, NormaliseProposal, &NormaliseProposal, true)
    ->Arg(1'000'000)
    ->Arg(2'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
