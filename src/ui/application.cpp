#include "application.h"

#include "brelu/version.h"
#include "fonts.h"
#include "messagebox.h"
#include "model/texts.h"

#include <exception>

namespace brelu {

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(ProgramName.toString());
    setApplicationVersion(Version.toString());
    // Message boxes and menus take the application's font: on a machine whose
    // fontconfig knows no sans alias the desktop's comes out fixed-pitch.
    if (const QFont font = desktopFont(); font != QApplication::font())
        setFont(font);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    if (m_failed)
        return false;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        fail(QString::fromUtf8(error.what()));
    } catch (...) {
        fail(texts::UnknownError.toString());
    }
    return false;
}

void Application::fail(const QString &what)
{
    // The box runs its own loop through notify: let it through, then stop everything.
    execMessageBox(QMessageBox::Critical, what, QMessageBox::Ok);
    m_failed = true;
    for (QWidget *window : topLevelWidgets())
        window->hide();
    exit(1);
}

} // namespace brelu
