#include "commandline.h"
#include "store/pagepath.h"
#include "ui/application.h"
#include "ui/programrun.h"

int main(int argc, char *argv[])
{
    // --help and --version answer before any display is opened or page touched.
    if (const std::optional<int> answered = brelu::answerCommandLine(argc, argv))
        return *answered;
    // The program is its own session client: Qt must not open another.
    const QByteArray session = brelu::SessionClient::takeAddress();
    brelu::Application app(argc, argv);
    brelu::ProgramRun run(session);

    if (!run.start(brelu::defaultPageLocation()))
        return 1;
    return run.exec();
}
