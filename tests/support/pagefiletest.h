#pragma once

#include "pagefile.h"

#include <QObject>
#include <QTest>

#include <memory>

// The base of the tests that open a window on a page: before each test
// function, a new empty page file in a folder of its own, at m_path.
class PageFileTest : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<NewPageFile> m_file;
    QString m_path;

private Q_SLOTS:
    void init()
    {
        m_file = std::make_unique<NewPageFile>();
        QCOMPARE(m_file->error, QString());
        m_path = m_file->path;
    }
};
