#pragma once

#include "model/letters.h"
#include "model/pagestate.h"

#include <QString>
#include <QStringView>

// The text rules of the game: each takes const input and returns a new value,
// in linear time (a few passes at most, each writing into a buffer sized once),
// and shows nothing. Commands apply them to the page.
namespace brelu {

// Upper-cases one UTF-16 unit for one so positions stay aligned: a unit whose
// capital is not a single unit stays ("ß", "ŉ"), a surrogate pair maps to the
// pair of its capital, a lone surrogate stays, and "µ" stays "µ" so that it is
// still a line-break mark at the next normalisation.
QString UpperCaseOneForOne(QStringView text);

// The reference as the rest of the game sees it: upper case, U+0020 trimmed at
// both ends, then (for two characters or more) CR and LF turned into "µ" and
// each "µµ" into one space.
// «le chat» CR LF «dort  » → «LE CHAT DORT»; "A" LF LF LF "B" → «A µB»; CR → CR.
QString NormaliseReference(const QString &ref);

// The proposal's twin of NormaliseReference, with two more steps: first a "?"
// right after anything but a space goes, the unit after a removal being left
// unexamined («QUOI?» → «QUOI», «A??» → «A?», «A????» → «A??»); last, each run
// of spaces becomes one. An empty text gives an empty text.
QString NormaliseProposal(const QString &propal);

// Every run of two or more U+0020 becomes one: «A    B» → «A B», «  A » → « A ».
QString CollapseSpaces(QStringView text);

// The masking pass and the pool pass of the initialisation.
struct Initialisation
{
    QString soluce;      // ref with every tracked letter as MaskChar
    QString lettres;     // pool in initialisation order: A..Z À Â Ç É È Ê Ù Û Œ Ô
    LetterTally counts{}; // per tracked letter, storage order
    qint64 total = 0;    // letters in the pool
};
// «LE CHAT DORT.» → soluce «** **** ****.», lettres «A C D E H L O R TT », total 10.
Initialisation MaskAndPool(QStringView ref);

// What the word alignment check leaves.
struct Alignment
{
    QString propal;        // the proposal with the space after each apostrophe removed
    MismatchReport report; // the words and number as the walk left them
    bool mismatch = false; // a pair of words of different lengths was found;
                           // report.HighlightStart is set only then
};
// Walks soluce and propal word by word and stops at the first pair of words of
// different lengths. «** **** !» / «LE CHATS !» → «****», «CHATS», word 2, start 4.
Alignment CheckWordAlignment(QStringView soluce, QStringView propal);

// The reveal pass of a generation.
struct Reveal
{
    QString soluce;    // every "*" where propal has ref's character becomes it
    qint64 found = 0;  // positions revealed
};
// Position by position over soluce; past the end of a text its character is
// empty, so where both ref and propal have ended a "*" is found and vanishes.
Reveal RevealPass(QStringView ref, QStringView propal, QStringView soluce);

// The pool rebuilt from scratch: each letter of ref less each revealed letter
// of soluce, in recount order A..Z À Ç Ù É Û Â Ê È Œ Ô. A count below zero
// (ref edited after the initialisation) gives no group and adds nothing.
struct LetterPool
{
    QString lettres;
    LetterTally counts{};
    qint64 total = 0;
};
LetterPool RecountLetterPool(QStringView ref, QStringView soluce);

} // namespace brelu
