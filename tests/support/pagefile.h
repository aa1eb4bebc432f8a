#pragma once

#include "store/pagestore.h"

#include <QString>
#include <QTemporaryDir>

// A new empty page file in a folder of its own; both go with it.
struct NewPageFile
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("brelu.mdb"));
    // Why the file could not be made, or an empty text.
    QString error = dir.isValid() ? brelu::PageStore::createDatabase(path)
                                  : QStringLiteral("no temporary folder");
};

// Saves page into the page file at path as a run of the program would: the
// store's complaint, or an empty text.
inline QString savePageFile(const QString &path, const brelu::PageState &page)
{
    brelu::PageStore store;
    const QString error = store.OpenStore(path);
    return error.isEmpty() ? store.savePage(page) : error;
}

// A new page file at path holding page, as a run that saved it leaves it:
// the store's complaint, or an empty text.
inline QString makePageFile(const QString &path, const brelu::PageState &page)
{
    const QString error = brelu::PageStore::createDatabase(path);
    return error.isEmpty() ? savePageFile(path, page) : error;
}

// A folder of its own holding an installed page, seed.mdb, saved with the
// reference seedRef, and the name of a user's page beside it, brelu.mdb,
// which is not made.
struct SeedFolder
{
    explicit SeedFolder(const QString &seedRef)
    {
        brelu::PageState page;
        page.ref = seedRef;
        error = makePageFile(seed, page);
    }

    QTemporaryDir dir;
    QString seed = dir.filePath(QStringLiteral("seed.mdb"));
    QString path = dir.filePath(QStringLiteral("brelu.mdb"));
    QString error; // why the seed could not be made, or an empty text
};
