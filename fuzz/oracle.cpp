#include "oracle.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace oracle {

namespace {

const QString Space = u" "_s;
const QString Mark = u"\u00B5"_s;
const QString Mask = u"*"_s;

// Character i (1-based) of a text, or the empty text past its end.
QStringView charAt(QStringView text, qsizetype i)
{
    if (i < 1 || i > text.length())
        return QStringView();
    return text.mid(i - 1, 1);
}

// Counts read as numbers and written back as decimal text.
QString addTo(const QString &count, qint64 n)
{
    return QString::number(count.toLongLong() + n);
}

void trimSpaces(QString &t)
{
    while (t.endsWith(Space))
        t.chop(1);
    while (t.startsWith(Space))
        t.remove(0, 1);
}

// CR and LF become marks, then each "µµ" from the left becomes one space.
void pairLineBreaks(QString &t)
{
    t.replace(u"\r"_s, Mark);
    t.replace(u"\n"_s, Mark);
    qsizetype i = 0;
    while ((i = t.indexOf(Mark + Mark, i)) >= 0) {
        t.replace(i, 2, Space);
        i += 1;
    }
}

// The word-character table: 61 slots, 1..55 filled from the text.
struct Table
{
    QString text = u".,(\u2019)]'[\u00B2/*-ABCDEFGHIJKLMNOPQRSTUVWXYZÀÉÈÙÂÊÎÔÛÄËÏÖÜÇŒÆ"_s;
    QString slots[61];
    Table()
    {
        for (int k = 1; k <= text.length(); ++k)
            slots[k] = text.mid(k - 1, 1);
    }
    // Tried from slot 1 upward until one matches; an empty slot never matches.
    bool isWordCharacter(QStringView c) const
    {
        if (c.isEmpty())
            return false;
        int index = 1;
        while (index <= text.length()) {
            if (slots[index] == c)
                return true;
            index += 1;
        }
        return false;
    }
};

const Table &table()
{
    static const Table t;
    return t;
}

qsizetype storageIndex(QStringView letter)
{
    return letter.isEmpty() ? -1 : StorageOrder.indexOf(letter);
}

const QString TooLong = u"La taille du texte ne peut d'dépasser 500 caractères."_s + u"\r"_s +
                        u"Merci de réduire votre texte."_s;

} // namespace

QString UpperCase(const QString &text)
{
    QString out;
    qsizetype i = 0;
    while (i < text.length()) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.length() && text.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, text.at(i + 1));
            const char32_t upper = QChar::toUpper(code);
            if (upper > 0xFFFF) {
                out += QChar(QChar::highSurrogate(upper));
                out += QChar(QChar::lowSurrogate(upper));
            } else {
                out += c;
                out += text.at(i + 1);
            }
            i += 2;
            continue;
        }
        if (c == Mark.at(0) || c.isSurrogate())
            out += c;
        else
            out += c.toUpper();
        i += 1;
    }
    return out;
}

QString NormaliseReference(QString ref)
{
    // An empty reference stays empty.
    if (ref.isEmpty())
        return ref;
    // Upper case, one unit for one.
    ref = UpperCase(ref);
    // The spaces at either end go.
    trimSpaces(ref);
    // A text shorter than two units keeps its line breaks.
    if (ref.length() < 2)
        return ref;
    // Line breaks become marks, paired into spaces.
    pairLineBreaks(ref);
    return ref;
}

QString DropGluedQuestionMarks(QString t)
{
    // i taken up to the current length, never re-examined after a deletion
    qsizetype i = 2;
    while (i <= t.length()) {
        if (charAt(t, i) == u"?"_s && charAt(t, i - 1) != Space)
            t = t.left(i - 1) + t.mid(i);
        i += 1;
    }
    return t;
}

QString NormaliseProposal(QString t)
{
    // An empty proposal stays empty.
    if (t.isEmpty())
        return t;
    // The glued question marks go first.
    t = DropGluedQuestionMarks(t);
    // Then upper case, ends and line breaks as for the reference.
    t = NormaliseReference(t);
    // Then each run of spaces becomes one, in passes over the pairs until none is left.
    while (t.contains(Space + Space)) {
        qsizetype at = 0;
        while ((at = t.indexOf(Space + Space, at)) >= 0) {
            t.replace(at, 2, Space);
            at += 1;
        }
    }
    return t;
}

QString CollapseSpaces(QString text)
{
    qsizetype at;
    while ((at = text.indexOf(Space + Space)) >= 0)
        text.remove(at, 1);
    return text;
}

Initialisation MaskAndPool(const QString &ref)
{
    Initialisation r;
    r.counts = QList<int>(36, 0);
    for (qsizetype i = 1; i <= ref.length(); ++i) {
        const QStringView c = charAt(ref, i);
        bool masked = false;
        for (qsizetype k = 1; k <= MaskingOrder.length() && !masked; ++k) {
            const QStringView letter = charAt(MaskingOrder, k);
            if (c == letter) {
                r.soluce += Mask;
                r.counts[storageIndex(letter)] += 1;
                masked = true;
            }
        }
        if (!masked)
            r.soluce += c;
    }
    for (qsizetype k = 1; k <= InitialisationOrder.length(); ++k) {
        const QStringView letter = charAt(InitialisationOrder, k);
        const int count = r.counts[storageIndex(letter)];
        if (count == 0)
            continue;
        for (int n = 0; n < count; ++n) {
            r.lettres += letter;
            r.lettres_restantes = addTo(r.lettres_restantes, 1);
        }
        r.lettres += Space;
    }
    return r;
}

Alignment CheckWordAlignment(const QString &soluce, const QString &propal)
{
    const Table &t = table();
    Alignment r;
    r.propal = propal;

    // Both words empty; both places and the word number at 1.
    r.FoundWord.clear();
    r.ProposedWord.clear();
    qsizetype s = 1;
    qsizetype p = 1;
    r.WordNumber = 1;

    // The slots of both texts, 500 each; the found text's slots reach as far
    // as the found text (one loaded from a hand-edited file may be longer).
    const qsizetype foundSlots = std::max<qsizetype>(500, soluce.length());
    QList<QStringView> FoundChars(foundSlots + 1);
    QList<QString> ProposalChars(500 + 1);
    const auto proposalSlot = [&](qsizetype i) {
        return i >= 1 && i <= 500 ? ProposalChars[i] : QString();
    };
    const auto foundSlot = [&](qsizetype i) {
        return i >= 1 && i <= foundSlots ? FoundChars[i] : QStringView();
    };

    // The found text into its slots.
    for (qsizetype i = 1; i <= soluce.length(); ++i)
        FoundChars[i] = charAt(soluce, i);

    // The proposal into its slots, with the space after each apostrophe
    // deleted; L is not recomputed after a deletion.
    const qsizetype L = r.propal.length();
    for (qsizetype i = 1; i <= L; ++i) {
        const QString c = charAt(r.propal, i).toString();
        if (i <= 500)
            ProposalChars[i] = c;
        if ((c == u"'"_s || c == u"\u2019"_s) && charAt(r.propal, i + 1) == Space)
            r.propal = r.propal.left(i) + r.propal.mid(i + 1);
    }

    for (;;) {
        // Done when either text is used up.
        if (s == r.propal.length() + 1 || s > soluce.length())
            return r;
        // The found word; a found text that ends in a word is never compared.
        while (t.isWordCharacter(foundSlot(s))) {
            r.FoundWord += foundSlot(s);
            if (s == soluce.length())
                return r;
            s += 1;
        }
        // The proposed word at the same place.
        while (t.isWordCharacter(proposalSlot(p))) {
            r.ProposedWord += proposalSlot(p);
            p += 1;
        }
        // A found word and its proposed word must be of one length.
        if (!r.FoundWord.isEmpty()) {
            if (r.ProposedWord.length() != r.FoundWord.length()) {
                // A mismatch: the proposed word's start is the place to highlight.
                r.HighlightStart = int(p - r.ProposedWord.length());
                r.mismatch = true;
                return r;
            }
            r.WordNumber += 1;
        }
        // Over the separator in both texts, to the next words.
        p += 1;
        s += 1;
        r.FoundWord.clear();
        r.ProposedWord.clear();
    }
}

Reveal RevealPass(const QString &ref, const QString &propal, const QString &soluce)
{
    Reveal r;
    const qsizetype n = soluce.length();
    for (qsizetype i = 1; i <= n; ++i) {
        const QStringView rc = charAt(ref, i);
        const QStringView pc = charAt(propal, i);
        QString sc = charAt(soluce, i).toString();
        if (pc == rc) {
            if (sc == Mask)
                r.lettres_trouvées = addTo(r.lettres_trouvées, 1);
            sc.replace(Mask, rc.toString());
        }
        r.soluce += sc;
    }
    return r;
}

LetterPool RecountLetterPool(const QString &ref, const QString &soluce)
{
    LetterPool r;
    r.counts = QList<int>(36, 0);
    for (qsizetype i = 1; i <= ref.length(); ++i) {
        const qsizetype k = storageIndex(charAt(ref, i));
        if (k >= 0)
            r.counts[k] += 1;
    }
    for (qsizetype i = 1; i <= soluce.length(); ++i) {
        const QStringView c = charAt(soluce, i);
        const qsizetype k = storageIndex(c);
        if (c != Mask && k >= 0)
            r.counts[k] -= 1;
    }
    r.lettres_restantes = u"0"_s;
    r.lettres.clear();
    for (qsizetype k = 1; k <= RecountOrder.length(); ++k) {
        const QStringView letter = charAt(RecountOrder, k);
        const int count = r.counts[storageIndex(letter)];
        // A count below zero (ref edited after the initialisation) gives no group.
        if (count > 0) {
            r.lettres += letter.toString().repeated(count) + Space;
            r.lettres_restantes = addTo(r.lettres_restantes, count);
        }
    }
    return r;
}

QString ForumMessage(const QString &soluce, const QString &lettres,
                     const QString &lettres_restantes, const QString &lettres_trouvées)
{
    const QString cr = u"\r"_s;
    const QString foundLine = u"[font=Courier New][size=5]"_s + soluce + u"[/size][/font]"_s + cr;
    if (lettres_restantes.trimmed().toLongLong() == 0)
        return foundLine + cr + u"[b][color=#FF0000]Bravo, c'est gagné ![/color][/b]"_s + cr;
    return foundLine + u"[b][color=#FF0000]"_s + lettres_trouvées +
           u"[/color][/b] lettre(s) trouvée(s). "_s + cr + u"[b][color=#FF0000]"_s +
           lettres_restantes + u"[/color][/b] lettres à placer "_s + cr +
           u"[font=Courier New][size=5][color=#4132F5]"_s + lettres + u"[/color][/size][/font]"_s +
           cr;
}

void Page::setPropal(const QString &text)
{
    // Writing the text already there is no change.
    if (text == propal)
        return;
    propal = text;
}

QList<QString> Page::storedFields() const
{
    return {ref, soluce, propal, lettres, lettres_restantes};
}

void LeaveReference(Page &page)
{
    page.ref = NormaliseReference(page.ref);
}

void LeaveProposal(Page &page)
{
    if (!page.propal.isEmpty())
        page.setPropal(NormaliseProposal(page.propal));
}

void InitialiseCommand(Page &page)
{
    // Refused on an empty or too long reference.
    if (page.ref.isEmpty()) {
        page.messages.append({u"Il n'y a pas de texte de référence !"_s, 1});
        return;
    }
    if (page.ref.length() > 500) {
        page.messages.append({TooLong, 1});
        return;
    }
    // The page is emptied.
    page.soluce.clear();
    page.lettres.clear();
    page.setPropal(QString());
    page.lettres_restantes = u"0"_s;
    // Each run of spaces in the reference becomes one.
    page.ref = CollapseSpaces(page.ref);
    // The letters masked and pooled.
    const Initialisation init = MaskAndPool(page.ref);
    page.soluce = init.soluce;
    page.lettres = init.lettres;
    page.lettres_restantes = addTo(page.lettres_restantes, init.lettres_restantes.toLongLong());
    // The puzzle it ends is kept when it had a turn; past 10,000 the oldest goes.
    if (!page.journal.isEmpty()) {
        page.archive.append({page.sentence, page.journal});
        if (page.archive.size() > 10'000)
            page.archive.removeFirst();
    }
    // A new puzzle on this sentence, its journal empty.
    page.journal.clear();
    page.sentence = page.ref;
    page.correcting = false;
}

void GenerateCommand(Page &page, qint64 when)
{
    // Refused without a found text or a proposal, or on a too long proposal.
    if (page.soluce.isEmpty()) {
        page.messages.append({u"Vous n'avez pas initialisé la liste de proposition !"_s, 2});
        return;
    }
    if (page.propal.isEmpty()) {
        page.messages.append({u"Vous n'avez pas renseigné le texte de proposition !"_s, 2});
        return;
    }
    if (page.propal.length() > 500) {
        page.messages.append({TooLong, 1});
        return;
    }
    // The word alignment check: a mismatch shows its dialog, and the last
    // place to highlight stays when there is none.
    const Alignment check = CheckWordAlignment(page.soluce, page.propal);
    page.setPropal(check.propal);
    const int keptStart = page.lastReport.HighlightStart;
    page.lastReport = check;
    if (check.mismatch)
        page.mismatches.append(check);
    else
        page.lastReport.HighlightStart = keptStart;
    // Each letter the proposal places right is revealed and counted.
    page.lettres_trouvées = u"0"_s;
    const Reveal reveal = RevealPass(page.ref, page.propal, page.soluce);
    page.soluce = reveal.soluce;
    page.lettres_trouvées = addTo(page.lettres_trouvées, reveal.lettres_trouvées.toLongLong());
    // The pool recounted from what stays masked.
    const LetterPool pool = RecountLetterPool(page.ref, page.soluce);
    page.lettres = pool.lettres;
    page.lettres_restantes = pool.lettres_restantes;
    // A correction after a mismatch changes the last turn: its proposal,
    // counts and word, its letters found those of both runs.
    const int word = check.mismatch ? check.WordNumber : 0;
    const bool corrects = page.correcting && !page.journal.isEmpty();
    page.correcting = false;
    if (corrects) {
        Turn &last = page.journal.last();
        last.proposal = page.propal;
        last.found += page.lettres_trouvées.toLongLong();
        last.left = page.lettres_restantes.toLongLong();
        last.mismatchWord = word;
    } else if (page.journal.size() < 100'000) {
        // Else the turn goes last in the journal, up to 100,000 of them.
        page.journal.append({int(page.journal.size()) + 1, when, page.propal,
                             page.lettres_trouvées.toLongLong(),
                             page.lettres_restantes.toLongLong(), word});
    } else {
        return;
    }
    page.correcting = check.mismatch;
}

} // namespace oracle
