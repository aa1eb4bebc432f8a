#pragma once

#include "model/pagestate.h"
#include "pagelock.h"
#include "sqlite.h"

#include <QString>

namespace brelu {

// The page kept between runs: an SQLite file holding the tables données
// (base, result, propal, lettres) and compteurs (nb_lettres), one record each.
// OpenStore, LoadPage and CloseStore are names fixed outside the code, as are
// Form1, the control names and the command and rule names; the rest is Qt's lowerCamel.
class PageStore
{
public:
    PageStore();
    ~PageStore();
    PageStore(const PageStore &) = delete;
    PageStore &operator=(const PageStore &) = delete;

    // This run's page file: pagePath for the program's folder and the user's
    // data folder (QStandardPaths::AppDataLocation, ~/.local/share/brelu).
    static QString defaultPath();

    // Where a program in programDir keeps its page. "brelu.mdb" in programDir
    // whenever the program can write there (the folder and the file, if any):
    // a build tree, a portable copy, an install under the user's own prefix.
    // Otherwise dataDir/brelu.mdb, the user's own page, made at its first use
    // as a whole copy of programDir/brelu.mdb and never written over.
    static QString pagePath(const QString &programDir, const QString &dataDir);

    // Makes a new file with both tables and one record each (empty texts,
    // nb_lettres "0"). Refuses a path that exists. "" on success, else why not.
    static QString createDatabase(const QString &path);

    // Opens an existing file for reading and writing; never creates one.
    // "" on success, else a text that names the path and says what is wrong.
    // A file that another running store holds open is refused before it is
    // opened at all; the hold ends with CloseStore or with its process.
    QString OpenStore(const QString &path);

    // Fills ref, soluce, propal, lettres and lettres_restantes: a null keeps
    // the field, an unreadable value gives "Vide" (texts) or "0" (the count).
    void LoadPage(PageState &page) const;

    // Rewrites both records in one transaction: both are stored or neither.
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
