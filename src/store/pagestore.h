#pragma once

#include "model/pagestate.h"
#include "pagelock.h"
#include "sqlite.h"

#include <QString>

namespace brelu {

// Where a run's page file is and how it came there.
struct PageLocation
{
    QString path;  // the page file to open
    QString seed;  // the page it was first copied from; "" for a page beside the program
    QString error; // why no page could be made at path (names the folder or the seed); "" if none
    bool seedInstalled = false; // the seed is the installed page, not a page beside the program
    bool seededNow = false;     // this start made path from the seed

    bool isUsersCopy() const { return !seed.isEmpty(); }
    // A page beside the program that this user cannot write, copied to path
    // by this start: the master is told where the page now lives.
    bool movedNow() const { return seededNow && !seedInstalled; }
};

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

    // This run's page file: locatePage for the program's folder and the user's
    // data folder (QStandardPaths::AppDataLocation, ~/.local/share/brelu).
    static PageLocation defaultLocation();

    // Where a program in programDir keeps its page.
    // Installed (no brelu.mdb beside the program, and the installed page,
    // the seed, at programDir/../share/brelu/seed.mdb): dataDir/brelu.mdb, the
    // user's own page, made at its first use as a checked copy of the seed and
    // never written over; nothing under the install prefix is ever written.
    // Otherwise "brelu.mdb" in programDir whenever the program can write there
    // (the folder and the file, if any): a build tree, a portable copy. A copy
    // it cannot write is a seed too, for dataDir/brelu.mdb.
    static PageLocation locatePage(const QString &programDir, const QString &dataDir);

    // The free name beside a file to set aside (a user's page that does not
    // open, a bad recovery copy): "brelu.mdb.bad", or "brelu.mdb.bad.2" and on
    // when that is taken, by a link too.
    static QString setAsideName(const QString &path);
    // Renames the page at where.path to setAsideName and copies the seed
    // afresh; nothing is deleted. The new location, whose error says what failed.
    static PageLocation setAside(const PageLocation &where);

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

    // Rewrites every record in one transaction: all are stored or none.
    // "" on success, else the engine's text.
    QString savePage(const PageState &page);

    // Closes the file, drops the connection and lets go of the file, which
    // another store may then open; harmless when not open.
    void CloseStore();
    bool isOpen() const;
    // The path given to the last OpenStore, "" before any.
    QString path() const;

private:
    sqlite::Connection m_db;
    QString m_path;
    // Held while the file is open: one window per page file.
    PageLock m_lock;
};

} // namespace brelu
