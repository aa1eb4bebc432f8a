#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace brelu {

// Says a sentence to a screen reader once, wherever the focus stands, and
// changes nothing on screen. Qt has no call for it: the window holds a
// notification that is never drawn, heard by its name, and tells the
// accessibility bridge that it shows (a screen reader speaks a notification
// as it appears) and at once that it is gone again.
class Announcer : public QObject
{
public:
    // The announcer and its notification are children of window.
    explicit Announcer(QWidget *window);

    // Says sentence; an empty one says nothing.
    void say(const QString &sentence);

private:
    QWidget *m_note;
};

} // namespace brelu
