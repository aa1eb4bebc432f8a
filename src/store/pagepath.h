#pragma once

#include <QString>

// Where the page file lives: beside the program, or the user's own copy of
// the installed page; and the names that a file set aside takes.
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

// This run's page file: locatePage for the program's folder and the user's
// data folder (QStandardPaths::AppDataLocation, ~/.local/share/brelu).
PageLocation defaultPageLocation();

// Where a program in programDir keeps its page.
// Installed (no brelu.mdb beside the program, and the installed page,
// the seed, at programDir/../share/brelu/seed.mdb): dataDir/brelu.mdb, the
// user's own page, made at its first use as a checked copy of the seed and
// never written over; nothing under the install prefix is ever written.
// Otherwise "brelu.mdb" in programDir whenever the program can write there
// (the folder and the file, if any): a build tree, a portable copy. A copy
// it cannot write is a seed too, for dataDir/brelu.mdb.
PageLocation locatePage(const QString &programDir, const QString &dataDir);

// The free name beside a file to set aside (a user's page that does not
// open, a bad recovery copy): "brelu.mdb.bad", or "brelu.mdb.bad.2" and on
// when that is taken, by a link too.
QString setAsideName(const QString &path);
// Renames the page at where.path to setAsideName and copies the seed
// afresh; nothing is deleted. The new location, whose error says what failed.
PageLocation setPageAside(const PageLocation &where);

} // namespace brelu
