#pragma once

#include "archivestate.h"
#include "bareme.h"
#include "journalstate.h"
#include "letters.h"
#include "pagefields.h"

#include <QString>

#include <optional>

namespace brelu {

// The page's working fields (PageFields), the journal of the puzzle being
// played, the puzzles played before, the barème that counts the season's
// points, and what the file holds of them. The window owns one for the whole
// run and keeps each control identical to it.
class PageState : public PageFields
{
public:
    // After a load or a save: the stored fields, the journal, the puzzles
    // played before and the barème are as the file now holds them.
    void markInFile();

    // Whether the stored fields, the journal, the puzzles and the barème are
    // still those the file holds, as last loaded or saved: ending the run now would lose none of
    // them. The quit question asks exactly when they are not (WouldLoseWork).
    bool isInFile() const;

    // The barème as the page file holds it, or a new page's in place of one
    // that could not be read: the page's, and what the file holds.
    void loadBareme(const Bareme &stored);

    JournalState journal;
    ArchiveState archive;
    Bareme bareme;

private:
    PageFields m_inFile; // as the file holds them: an empty page until a load or save
    Bareme m_baremeInFile;
};

// Where the last pair of words of different lengths stands; the mismatch
// dialog shows it and its OK button selects ProposedWord from HighlightStart.
struct MismatchReport
{
    QString FoundWord;
    QString ProposedWord;
    int WordNumber = 0;
    // 1-based position of ProposedWord in the proposal. Held in an int, not
    // 16 bits: a page loaded from the file may hold a found text of any length.
    int HighlightStart = 0;

    bool operator==(const MismatchReport &) const = default;
};

// What the last word alignment check found, kept beside the page for the
// whole run: the mismatch dialog shows it, the undo steps put it back.
struct LastCheck
{
    // The words and number; HighlightStart changes only on a mismatch.
    MismatchReport report;

    // The turn that a "Générer" noted as it opened the mismatch dialog: the
    // master corrects the proposal and runs "Générer" again on the same post,
    // which corrects that turn instead of adding one while the next player
    // is still the one it was noted for. "Copier" ends it.
    struct Correction
    {
        qint32 turn = 0; // its number, the last of the journal
        QString player;  // the next player it was played for
        bool operator==(const Correction &) const = default;
    };
    std::optional<Correction> correcting;

    bool operator==(const LastCheck &) const = default;
};

// A count field read as a number: a whole decimal number, optionally signed
// and surrounded by spaces («12», « 12 »); 0 for any other text.
qint64 CountValue(QStringView text);

// Whether a stored count is a number other than zero, in decimal notation with
// an optional sign, fraction and exponent, spaces around allowed: «12», «1.5»,
// «-3», «2e3» and a 40-digit «1000…0» are; «0», «0.0», «-0e5», «abc», «1,5»
// and «» are not. No size limit: the digits are read, never converted.
bool IsNonZeroNumber(QStringView text);

// Opens the initialisation: soluce, lettres and propal emptied,
// lettres_restantes EmptyCount. ref, lettres_trouvées and HighlightStart stay.
void ResetPage(PageState &page);

} // namespace brelu
