#pragma once

#include <QAccessibleWidget>

#include <functional>

class QAccessibleInterface;
class QObject;
class QString;

namespace brelu {

// A widget as a screen reader hears it where Qt's own view does not serve:
// in role, named by what name gives, and left unheard (invisible) when told.
class WidgetHeardAs : public QAccessibleWidget
{
public:
    WidgetHeardAs(QWidget *widget, QAccessible::Role role, std::function<QString()> name,
                  bool unheard = false);

    QString text(QAccessible::Text text) const override;
    QAccessible::State state() const override;

private:
    std::function<QString()> m_name;
    bool m_unheard;
};

// The property that marks a menu item drawing a line.
inline constexpr char DrawsLine[] = "breluDrawsLine";

// The accessibility factory (QAccessible::installFactory) that makes a menu
// item marked DrawsLine heard as the separator it looks like rather than as
// ten underscores; null for any other object.
QAccessibleInterface *lineItemAccessible(const QString &className, QObject *object);

} // namespace brelu
