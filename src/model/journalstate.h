#pragma once

#include "game.h"

#include <QHash>
#include <QList>
#include <QString>

namespace brelu {

// One change to the journal, as an undo step keeps it: enough to make it
// again (redo) or to take it back (its inverse).
struct JournalEdit
{
    enum class Kind {
        AddTurn,         // turn goes last
        RemoveLastTurn,  // turn, the last one, goes
        CorrectLastTurn, // the last turn: replaced → turn
        NameTurn,        // the player of the turn at index: before → after
        NameNext,        // the next turn's player: before → after
        ReplaceTurns, // every turn and the sentence: turnsBefore → turnsAfter, before → after
    };
    Kind kind = Kind::AddTurn;
    Turn turn;
    Turn replaced;
    qsizetype index = -1;
    QString before;
    QString after;
    QList<Turn> turnsBefore;
    QList<Turn> turnsAfter;

    // The edit that takes this one back.
    JournalEdit inverse() const;
};

// The journal of the puzzle being played, kept beside the page: its turns and
// the next turn's player, what the page file holds of them, and the edits
// made since an undo step last took them. Every change goes through a member,
// so the file's share of the journal is known without comparing the turns:
// the first sameTurns() turns are the file's, renamed ones aside.
class JournalState
{
public:
    const QList<Turn> &turns() const { return m_journal.turns; }
    const QString &nextPlayer() const { return m_journal.nextPlayer; }
    const QString &sentence() const { return m_journal.sentence; }
    const Journal &journal() const { return m_journal; }

    void addTurn(const Turn &turn);
    // The last turn goes; nothing when there is none.
    void removeLastTurn();
    // The last turn becomes turn, in one edit; nothing when there is none.
    void correctLastTurn(const Turn &turn);
    // The player of the turn at index, made a player's name (PlayerName).
    void nameTurn(qsizetype index, QStringView typed);
    void nameNextPlayer(QStringView typed);
    // Every turn and the sentence at once (Initialiser, a recovery copy, a
    // load); the puzzle it held.
    Puzzle replaceTurns(QList<Turn> turns, const QString &sentence);
    // Makes edit, as the member it names would.
    void apply(const JournalEdit &edit);

    // The journal as the page file holds it, or as much of it as could be
    // read (wholeRewrite, as for markInFile); no edit.
    void load(Journal journal, bool wholeRewrite = false);

    // The edits made since the last take, oldest first.
    QList<JournalEdit> takeEdits();
    bool hasEdits() const { return !m_edits.isEmpty(); }

    // After a load or a save: the file holds the journal as it is now.
    // wholeRewrite: the file holds rows the journal could not read, which
    // the next save replaces with the journal's own.
    void markInFile(bool wholeRewrite = false);
    // Whether ending the run now would lose nothing of the journal.
    bool isInFile() const;

    // What a save writes: the file's rows from sameTurns() on go and the
    // journal's from there are added, each of renamed() gets its new player,
    // and the next player and the sentence are rewritten when headChanged.
    qsizetype sameTurns() const { return m_wholeRewrite ? 0 : m_same; }
    // The file holds rows the journal could not read: the save remakes its tables.
    bool wholeRewrite() const { return m_wholeRewrite; }
    QList<qsizetype> renamed() const;
    // Whether the next player or the sentence differ from the file's.
    bool headChanged() const
    {
        return m_journal.nextPlayer != m_fileNextPlayer || m_journal.sentence != m_fileSentence;
    }

    // Grows with every change: a copy written at one revision holds the journal of it.
    quint64 revision() const { return m_revision; }

    // Whether the master was told that this puzzle's journal keeps no more turns.
    bool toldFull = false;

private:
    void changed(JournalEdit edit);
    // addTurn's and removeLastTurn's share of the file's bookkeeping, no edit.
    void append(const Turn &turn);
    Turn takeLast();

    Journal m_journal;
    QList<JournalEdit> m_edits;
    quint64 m_revision = 0;
    // The file's share: its turn count, how many first turns of the journal
    // are its own, the file's turns past those that the journal no longer
    // holds (oldest first), the file's player of each renamed turn among the
    // first m_same, and its next player and sentence.
    qsizetype m_fileCount = 0;
    qsizetype m_same = 0;
    QList<Turn> m_fileRest;
    QHash<qsizetype, QString> m_fileNames;
    QString m_fileNextPlayer;
    QString m_fileSentence;
    bool m_wholeRewrite = false;
};

} // namespace brelu
