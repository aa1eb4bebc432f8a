#include "menukeys.h"

#include "lineitemaccessible.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

namespace brelu {

namespace {

class LineItemSkipper : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down)
            return false;
        auto *menu = static_cast<QMenu *>(watched);
        const QList<QAction *> items = menu->actions();
        const qsizetype count = items.size();
        const qsizetype step = key == Qt::Key_Down ? 1 : count - 1;
        const auto reachable = [](const QAction *item) {
            return item->isVisible() && item->isEnabled() && !item->isSeparator();
        };
        // Where the menu would go, as it goes, wrapping at either end; only
        // a line item there is this filter's business.
        qsizetype at = items.indexOf(menu->activeAction());
        if (at < 0)
            at = key == Qt::Key_Down ? count - 1 : 0;
        bool overLine = false;
        for (qsizetype tried = 0; tried < count; ++tried) {
            at = (at + step) % count;
            QAction *item = items.at(at);
            if (!reachable(item))
                continue;
            if (item->property(DrawsLine).toBool()) {
                overLine = true;
                continue;
            }
            if (!overLine)
                return false;
            menu->setActiveAction(item);
            return true;
        }
        return false;
    }
};

} // namespace

void openFirstMenu(QMenuBar *bar)
{
    // Qt's own way, the bar's keyboard mode, answers Alt and the mnemonics
    // alone. Without it the window's focus stays in the text box while the
    // menus are open, and the desktop gives it back there each time one menu
    // closes for the next. The bar holds it instead, until the last menu
    // closes.
    QPointer<QWidget> previous = bar->window()->focusWidget();
    auto *hold = new QObject(bar);
    for (QAction *opens : bar->actions()) {
        if (QMenu *menu = opens->menu())
            QObject::connect(menu, &QMenu::aboutToHide, hold, [bar, hold, previous] {
                // The next menu opens, or an item runs, once this one is hidden.
                QTimer::singleShot(0, hold, [bar, hold, previous] {
                    if (QApplication::activePopupWidget())
                        return;
                    if (bar->window()->focusWidget() == bar && previous)
                        previous->setFocus(Qt::PopupFocusReason);
                    hold->deleteLater();
                });
            });
    }
    bar->setFocus(Qt::MenuBarFocusReason);
    bar->setActiveAction(bar->actions().constFirst());
}

void skipLineItems(QMenu *menu)
{
    menu->installEventFilter(new LineItemSkipper(menu));
}

} // namespace brelu
