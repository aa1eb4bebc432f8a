// qtsessionclient [cancel|hold]: a window-less Qt client of the session manager
// named by SESSION_MANAGER. Prints "session-id <id>" once started (no id where
// the platform makes no session manager), and for each save
// "commit-data interaction=<0|1>" with what allowsInteraction() gave, then
// "save-state" when Qt asks for the state too. With "cancel" it cancels each
// save; with "hold" it keeps a granted interaction, as a message box would,
// until the manager takes it back, printing "holding" and "released". Ends
// when the manager says Die, as Qt quits then.

#include <QGuiApplication>
#include <QSessionManager>
#include <QTimer>

#include <cstdio>

namespace {

void say(const QByteArray &line)
{
    std::fputs(line.constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Runs events until the interaction is no longer granted: a shutdown
// cancelled or Die.
void holdInteraction(QSessionManager &manager)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (!manager.allowsInteraction())
            loop.quit();
    });
    check.start(10);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QString mode = app.arguments().value(1);
    say("session-id " + app.sessionId().toUtf8());
    QObject::connect(&app, &QGuiApplication::commitDataRequest, [&mode](QSessionManager &manager) {
        const bool interaction = manager.allowsInteraction();
        say(interaction ? "commit-data interaction=1" : "commit-data interaction=0");
        if (interaction && mode == u"hold") {
            say("holding");
            holdInteraction(manager);
            say("released");
        }
        // No release() before cancel(): Qt would then ask for an error
        // interaction to tell the cancel, and wait for it.
        if (mode == u"cancel")
            manager.cancel();
        else
            manager.release();
    });
    QObject::connect(&app, &QGuiApplication::saveStateRequest,
                     [](QSessionManager &) { say("save-state"); });
    return app.exec();
}
