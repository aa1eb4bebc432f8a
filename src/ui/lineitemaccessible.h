#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace brelu {

// The property that marks a menu item drawing a line.
inline constexpr char DrawsLine[] = "breluDrawsLine";

// The accessibility factory (QAccessible::installFactory) that makes a menu
// item marked DrawsLine heard as the separator it looks like rather than as
// ten underscores; null for any other object.
QAccessibleInterface *lineItemAccessible(const QString &className, QObject *object);

} // namespace brelu
