/*
 * Gives screen readers their view of menu items that draw a line and of widgets whose own view
 * does not serve. The factory answers for a marked QAction with a LineItemAccessible, which keeps
 * no state of its own: parent, visibility and place are worked out from the item's menu at each
 * query. WidgetHeardAs keeps Qt's widget view and replaces its role, texts and label relation.
 */
#include "lineitemaccessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAction>
#include <QMenu>

namespace brelu {

namespace {

// A menu item whose caption only draws a line, heard as the separator it
// looks like rather than as ten underscores. It stays an ordinary item on
// screen, which choosing does nothing to.
class LineItemAccessible : public QAccessibleObject
{
public:
    explicit LineItemAccessible(QAction *item) : QAccessibleObject(item) {}

    QAccessibleInterface *parent() const override
    {
        QMenu *menu = this->menu();
        return menu ? QAccessible::queryAccessibleInterface(menu) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Separator; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        const QMenu *menu = this->menu();
        // An item in a closed menu, or in none, is reported invisible.
        state.invisible = !menu || !menu->isVisible();
        return state;
    }
    QRect rect() const override
    {
        const QMenu *menu = this->menu();
        if (!menu)
            return {};
        // actionGeometry counts from the menu's corner, while a screen reader needs screen
        // coordinates: only the corner is mapped, the size stays.
        const QRect box = menu->actionGeometry(item());
        return {menu->mapToGlobal(box.topLeft()), box.size()};
    }

private:
    QAction *item() const { return static_cast<QAction *>(object()); }
    // The first QMenu among the objects the action was added to; null when there is none, which
    // each caller checks.
    QMenu *menu() const
    {
        for (QObject *shownIn : item()->associatedObjects())
            if (auto *menu = qobject_cast<QMenu *>(shownIn))
                return menu;
        return nullptr;
    }
};

} // namespace

WidgetHeardAs::WidgetHeardAs(QWidget *widget, QAccessible::Role role, std::function<QString()> name,
                             QWidget *labelled)
    : QAccessibleWidget(widget, role), m_name(std::move(name)), m_labelled(labelled)
{
}

QString WidgetHeardAs::text(QAccessible::Text text) const
{
    // Called at each query, so the name follows what it reads; a description or value comes back
    // empty.
    return text == QAccessible::Name ? m_name() : QString();
}

QList<std::pair<QAccessibleInterface *, QAccessible::Relation>>
WidgetHeardAs::relations(QAccessible::Relation match) const
{
    // m_labelled turns null when its widget is destroyed, and Qt's own relations then serve again.
    if (!m_labelled || !match.testFlag(QAccessible::Label))
        return QAccessibleWidget::relations(match);
    return {{QAccessible::queryAccessibleInterface(m_labelled), QAccessible::Label}};
}

QAccessibleInterface *lineItemAccessible(const QString &, QObject *object)
{
    auto *item = qobject_cast<QAction *>(object);
    // An unset property reads as false, so ordinary items get null and Qt's other factories are
    // tried.
    if (item && item->property(DrawsLine).toBool())
        return new LineItemAccessible(item);
    return nullptr;
}

} // namespace brelu
