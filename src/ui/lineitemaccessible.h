#pragma once

#include <QAccessibleWidget>
#include <QPointer>

#include <functional>

class QAccessibleInterface;
class QObject;
class QString;

namespace brelu {

// A widget as a screen reader hears it where Qt's own view does not serve:
// in role, named by what name gives; labelling labelled when that is not
// null, which a screen reader reads as part of labelled rather than alone.
class WidgetHeardAs : public QAccessibleWidget
{
public:
    WidgetHeardAs(QWidget *widget, QAccessible::Role role, std::function<QString()> name,
                  QWidget *labelled = nullptr);

    QString text(QAccessible::Text text) const override;
    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override;

private:
    std::function<QString()> m_name;
    QPointer<QWidget> m_labelled;
};

// The property that marks a menu item drawing a line.
inline constexpr char DrawsLine[] = "breluDrawsLine";

// The accessibility factory (QAccessible::installFactory) that makes a menu
// item marked DrawsLine heard as the separator it looks like rather than as
// ten underscores; null for any other object.
QAccessibleInterface *lineItemAccessible(const QString &className, QObject *object);

} // namespace brelu
