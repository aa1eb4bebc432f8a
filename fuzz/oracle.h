#pragma once

#include <QList>
#include <QString>

// Plain, literal versions of the game's text rules and commands: QString
// operations done step by step as the rules are written, with 1-based
// positions, fixed slot arrays and counts held as decimal text. Slow and
// simple on purpose: the fuzz target checks the engine's linear-time forms
// against them on every input.
namespace oracle {

// The letter orders as the rules write them out: the order the masking pass
// tries the letters in, the pool orders of the initialisation and of the
// recount, and the storage order of the counts.
inline const QString MaskingOrder = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÉÇÙÀÈÊÛÔÂŒ");
inline const QString InitialisationOrder = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÀÂÇÉÈÊÙÛŒÔ");
inline const QString RecountOrder = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÀÇÙÉÛÂÊÈŒÔ");
inline const QString StorageOrder = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZÀÇÙÉÈÊÛÂŒÔ");

// One unit for one: QChar::toUpper where the capital is one unit; "µ" and
// lone surrogates stay; a surrogate pair becomes the pair of its capital.
QString UpperCase(const QString &text);

QString NormaliseReference(QString ref);
// The question-mark step of the proposal's normalisation alone.
QString DropGluedQuestionMarks(QString text);
QString NormaliseProposal(QString propal);
QString CollapseSpaces(QString text);

struct Initialisation
{
    QString soluce;
    QString lettres;
    QString lettres_restantes = QStringLiteral("0");
    QList<int> counts; // per letter of StorageOrder, in that order
};
Initialisation MaskAndPool(const QString &ref);

struct Alignment
{
    QString propal;
    QString FoundWord;
    QString ProposedWord;
    int WordNumber = 0;
    int HighlightStart = 0; // set only on a mismatch
    bool mismatch = false;
};
Alignment CheckWordAlignment(const QString &soluce, const QString &propal);

struct Reveal
{
    QString soluce;
    QString lettres_trouvées = QStringLiteral("0");
};
Reveal RevealPass(const QString &ref, const QString &propal, const QString &soluce);

struct LetterPool
{
    QString lettres;
    QString lettres_restantes = QStringLiteral("0");
    QList<int> counts; // per letter of StorageOrder, in that order
};
LetterPool RecountLetterPool(const QString &ref, const QString &soluce);

QString ForumMessage(const QString &soluce, const QString &lettres,
                     const QString &lettres_restantes, const QString &lettres_trouvées);

// What a command showed: a message box's text and icon, or a mismatch dialog.
struct Shown
{
    QString text;
    int icon = 0; // 1 error, 2 warning
    bool operator==(const Shown &) const = default;
};

// One turn of the journal as "Générer" keeps it; its time is the engine's,
// the one thing the literal commands cannot know.
struct Turn
{
    int number = 0;
    qint64 when = 0;
    QString proposal;
    qint64 found = 0;
    qint64 left = 0;
    int mismatchWord = 0;
    bool operator==(const Turn &) const = default;
};

// A puzzle that "Initialiser" ended with turns: its sentence and journal.
struct Kept
{
    QString sentence;
    QList<Turn> journal;
    bool operator==(const Kept &) const = default;
};

// The page as the commands see it, with the proposal-change handling.
struct Page
{
    QString ref;
    QString soluce;
    QString propal;
    QString lettres;
    QString lettres_restantes = QStringLiteral("0");
    QString lettres_trouvées = QStringLiteral("0");
    // The five fields a save stores, as the last save left them.
    QList<QString> inFile{{}, {}, {}, {}, QStringLiteral("0")};
    // The puzzle's journal and sentence, and as the last save left them.
    QList<Turn> journal;
    QString sentence;
    QList<Turn> journalInFile;
    QString sentenceInFile;
    // The puzzles played before, the newest 10,000, and as the last save left them.
    QList<Kept> archive;
    QList<Kept> archiveInFile;

    // Last check's words and number; HighlightStart only changes on a mismatch.
    Alignment lastReport;
    // The last turn opened the mismatch dialog, and no "Copier" or
    // "Initialiser" came since: the next "Générer" corrects it (no player is
    // ever named here, so the next player is always the same).
    bool correcting = false;

    QList<Shown> messages;
    QList<Alignment> mismatches;

    void setPropal(const QString &text);
    QList<QString> storedFields() const;
    void markInFile()
    {
        inFile = storedFields();
        journalInFile = journal;
        sentenceInFile = sentence;
        archiveInFile = archive;
    }
    // Whether the quit question would be asked: the stored fields, the
    // journal or the puzzles played before, compared whole, differ from the file's.
    bool wouldLoseWork() const
    {
        return storedFields() != inFile || journal != journalInFile || sentence != sentenceInFile ||
               archive != archiveInFile;
    }
};

void LeaveReference(Page &page);
void LeaveProposal(Page &page);
void InitialiseCommand(Page &page);
// when: the time the engine gave the turn, if it kept one.
void GenerateCommand(Page &page, qint64 when);

} // namespace oracle
