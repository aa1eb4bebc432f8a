#include "firstframe.h"

#include "selectionreader.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace brelu {

namespace {

// Waits for the window's Show, when its platform window exists, then for
// that window's first exposure; the work runs once the frame drawn for it is out.
class FirstFrameWatcher : public QObject
{
public:
    FirstFrameWatcher(QWidget *window, std::function<void()> work)
        : QObject(window), m_window(window), m_work(std::move(work))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Show && m_window->windowHandle()) {
            m_window->removeEventFilter(this);
            m_window->windowHandle()->installEventFilter(this);
        } else if (watched == m_window->windowHandle() && event->type() == QEvent::Expose &&
                   m_window->windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            // After the exposure's own paint, which follows this filter, and
            // once that frame has left for the display: on X11 it waits in the
            // connection's queue until the event loop is next idle.
            QTimer::singleShot(0, this, [this] {
                FlushDisplay();
                m_work();
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget *m_window;
    std::function<void()> m_work;
};

} // namespace

void afterFirstFrame(QWidget *window, std::function<void()> work)
{
    new FirstFrameWatcher(window, std::move(work));
}

} // namespace brelu
