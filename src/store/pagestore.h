#pragma once

#include "model/pagestate.h"
#include "pagelock.h"
#include "sqlite.h"

#include <QString>

#include <optional>

namespace brelu {

// The page kept between runs: an SQLite file holding the tables and columns
// that the page's table of fields names (PageFieldTable: données and
// compteurs), one record each.
// OpenStore, LoadPage and CloseStore are names fixed outside the code, as are
// Form1, the control names and the command and rule names; the rest is Qt's lowerCamel.
class PageStore
{
public:
    PageStore();
    ~PageStore();
    PageStore(const PageStore &) = delete;
    PageStore &operator=(const PageStore &) = delete;

    // Makes a new file with every table and one record each holding a new
    // page's fields (empty texts, nb_lettres "0"), readable by everyone
    // (rw-r--r--): the installed seed and a page beside the program are.
    // Refuses a path that exists. "" on success, else why not.
    static QString createDatabase(const QString &path);

    // Opens an existing file for reading and writing; never creates one.
    // "" on success, else a text that names the path and says what is wrong.
    // A file that another running store holds open is refused before it is
    // opened at all; the hold ends with CloseStore or with its process.
    QString OpenStore(const QString &path);

    // Fills every stored field: a null keeps the field, an unreadable value
    // gives "Vide" (a text) or EmptyCount (a count).
    void LoadPage(PageState &page) const;

    // The journal of the page file into page's (after LoadPage, or later:
    // the window reads it once its first frame is out). "" when every row
    // was read, else the text of the box that says what was left out.
    QString loadJournal(PageState &page) const;

    // The puzzles played before of the page file into page's, as
    // loadJournal reads the journal. "" when every row was read, else the
    // text of the box that says how many were left out.
    QString loadArchive(PageState &page) const;

    // The barème of the page file into page's, as loadJournal reads the
    // journal: a record that is not whole numbers within their bounds is
    // left out for a new page's barème, until a save writes the page's. ""
    // when it was read, else the text of the box that says so.
    QString loadBareme(PageState &page) const;

    // Rewrites every record, and writes what changed in the journal and in
    // the puzzles played before, in one transaction: all are stored or
    // none. "" on success, else the engine's text.
    QString savePage(const PageState &page);

    // Closes the file, drops the connection and lets go of the file, which
    // another store may then open; harmless when not open.
    void CloseStore();
    bool isOpen() const;
    // Whether the last OpenStore refused the file for tables newer than
    // this program reads: a page of no fault, which is never written.
    bool refusedNewer() const { return m_newer; }
    // The path given to the last OpenStore, "" before any.
    QString path() const;

private:
    sqlite::Connection m_db;
    QString m_path;
    // Held while the file is open: one window per page file.
    PageLock m_lock;
    // The file's tables are today's but it declares an older version: the
    // next save declares it.
    bool m_declareVersion = false;
    // An older file this user could not write at open: the version whose
    // steps wait for the next save.
    std::optional<int> m_stepsFrom;
    // The last OpenStore refused a file of tables newer than this program's.
    bool m_newer = false;
};

} // namespace brelu
