#pragma once

#include "commands/userinterface.h"
#include "model/pagestate.h"
#include "store/recoverycopy.h"

#include <QObject>
#include <QThreadPool>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>

namespace brelu {

// Keeps the recovery copy of an unsaved page: written at most WriteDelay
// after a change while the page differs from what its file holds, removed
// once it no longer does. The writes run one at a time on a thread of their
// own, from a copy of the fields, so a long page never freezes the window; a
// write that fails says nothing, and the next change tries again.
class RecoveryKeeper : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds WriteDelay{1000};

    // page is the window's, read on this thread only; it outlives the keeper.
    explicit RecoveryKeeper(const PageState &page, QObject *parent = nullptr);
    // Waits for a write under way.
    ~RecoveryKeeper() override;

    // The copy of the page file at pagePath; until then the keeper keeps none.
    void setPagePath(const QString &pagePath);
    const RecoveryCopy &copy() const { return m_copy; }
    // Whether something lies at the copy's name: one lstat.
    bool copyMayExist() const;

    // At start-up, once the page is loaded: a copy that holds another page
    // than the file's is offered back with a question. Yes puts its fields on
    // page, which stays unsaved, and keeps the copy; No removes it. A copy
    // that holds the file's page is removed; one that cannot be read is set
    // aside without a word. True when the page was taken back, its journal
    // with it (a copy of the first format holds none: the page's stays). A
    // run that ends while the question waits (endRun, discard) leaves the
    // copy as it is. Then other users' copies beside the page, never read,
    // are told in one box: whose, and since when.
    bool offerCopy(PageState &page, UserInterface &ui);
    // Before offerCopy, at the start that first copied the page file at
    // otherPage to this one: a recovery copy left beside otherPage (in a
    // folder this user can no longer write) becomes this page's, unless
    // this page has one.
    void adoptCopyOf(const QString &otherPage);

    // The page may have changed: the copy follows within WriteDelay. Cheap
    // enough for every key typed: the page is compared with its file only then.
    void pageChanged();
    // The copy follows now, not WriteDelay later: the page was saved, or the
    // session keeps what it can before a logout or at a checkpoint.
    void syncNow();
    // The run ends without a question (a signal): once a write under way is
    // done, the copy is written here and now, or removed when the file holds
    // the page. Nothing follows.
    void endRun();
    // The master chose to end without saving: the copy is removed. Nothing follows.
    void discard();
    // The master chose to end without saving before a logout: the session's
    // end (endSession) then removes the copy, unless the page changes or the
    // logout is called off (keepAtSessionEnd) first. No other end does.
    void discardAtSessionEnd() { m_discardAtEnd = true; }
    void keepAtSessionEnd() { m_discardAtEnd = false; }
    // The session's final word: discard after discardAtSessionEnd, else endRun.
    void endSession();

    // A write or a removal is under way or waiting.
    bool busy() const { return m_timer.isActive() || m_tasks > 0; }

Q_SIGNALS:
    // A write or a removal ended; error is "" on success.
    void synced(const QString &error);

private:
    // offerCopy for this user's own copy, then for the others'.
    bool offerOwnCopy(PageState &page, UserInterface &ui);
    void tellOthersCopies(UserInterface &ui) const;
    // What the copy must hold now: nothing when the file holds the page.
    std::optional<RecoveryContent> wanted() const;
    void sync();
    // Waits for the tasks under way and takes in their outcome.
    void finishTasks();
    // The revisions of the journal and the puzzles played before a copy
    // holds, and its barème.
    struct Revisions
    {
        quint64 journal = 0;
        quint64 archive = 0;
        Bareme bareme;
    };
    void done(const std::optional<PageFields> &written, Revisions revisions, const QString &error);
    // Whether the copy on disk holds content already.
    bool holds(const RecoveryContent &content) const;
    void stop();

    const PageState &m_page;
    QString m_pagePath;
    RecoveryCopy m_copy;
    QTimer m_timer;
    QThreadPool m_pool;         // one thread: never two writes at once
    int m_tasks = 0;            // writes and removals started and not yet done
    bool m_changed = false;     // a change came while a task was under way
    bool m_mayExist = false;    // a copy may be on disk
    bool m_untouchable = false; // a bad copy could not be set aside: leave it be
    bool m_ended = false;
    bool m_discardAtEnd = false;
    std::optional<PageFields> m_written; // what the copy on disk holds, when known
    quint64 m_writtenJournal = 0;        // and the revision of the journal it holds
    quint64 m_writtenArchive = 0;        // and of the puzzles played before
    Bareme m_writtenBareme;              // and the barème it holds
};

} // namespace brelu
