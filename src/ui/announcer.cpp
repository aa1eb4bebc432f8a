#include "announcer.h"

#include "lineitemaccessible.h"

#include <QAccessible>
#include <QWidget>

namespace brelu {

namespace {

// The property that marks the announcer's notification and holds what it says.
constexpr char Said[] = "breluSaid";

// The accessibility factory (QAccessible::installFactory) that makes the
// announcer's notification heard as one; null for any other object.
QAccessibleInterface *announcementAccessible(const QString &, QObject *object)
{
    auto *note = qobject_cast<QWidget *>(object);
    if (note && note->property(Said).isValid())
        return new WidgetHeardAs(note, QAccessible::Notification,
                                 [note] { return note->property(Said).toString(); });
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget *window) : QObject(window), m_note(new QWidget(window))
{
    static const bool heard = [] {
        QAccessible::installFactory(announcementAccessible);
        return true;
    }();
    Q_UNUSED(heard);
    m_note->setObjectName(QStringLiteral("said"));
    m_note->setProperty(Said, QString());
    m_note->setGeometry(0, 0, 0, 0);
    m_note->hide();
}

void Announcer::say(const QString &sentence)
{
    if (sentence.isEmpty())
        return;
    // The screen reader reads the name when the event reaches it, which may
    // be after the hide: the name stays until the next sentence.
    m_note->setProperty(Said, sentence);
    QAccessibleEvent shown(m_note, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    QAccessibleEvent hidden(m_note, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
}

} // namespace brelu
