// A small X session manager for the tests, on libSM and libICE. It listens on a
// local ICE socket only, prints "SESSION_MANAGER=<network ids>", then reads
// commands on stdin, one a line, each for the most recent client still
// connected:
//
//   save shutdown|checkpoint any|none|errors   SaveYourself (both kinds, not fast)
//   interact                                   grants the pending interaction
//   auto-interact on|off                       grants each request at once (off)
//   phase2                                     SaveYourselfPhase2
//   cancel                                     ShutdownCancelled
//   die                                        Die
//   complete                                   SaveComplete
//   quit                                       ends the manager, as the end of stdin does
//
// and tells on stdout, one line an event, flushed at once:
//
//   register <previous id or ->, then client-connected <id>
//   interact-request dialog|errors, interact-done cancel=0|1
//   save-request, phase2-request, save-done success=0|1
//   property <name> (each one set), close, error <text>
//
// Any client may connect: no ICE authority is needed on either side.

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// Xtrans' switch that keeps a transport from listening; libICE exports it
// without declaring it. It keeps the manager off TCP.
extern "C" int _IceTransNoListen(const char *protocol);

namespace {

void say(const std::string &line)
{
    std::fputs((line + '\n').c_str(), stdout);
    std::fflush(stdout);
}

struct Client
{
    SmsConn sms = nullptr;
    bool registered = false;
    bool interactionAsked = false;
};

std::vector<std::unique_ptr<Client>> clients; // in the order they connected
std::vector<IceConn> connections;
bool autoInteract = false;

Client *current()
{
    for (auto it = clients.rbegin(); it != clients.rend(); ++it)
        if ((*it)->registered)
            return it->get();
    return nullptr;
}

void forget(Client *client)
{
    std::erase_if(clients, [client](const auto &each) { return each.get() == client; });
}

Bool acceptAnyHost(char *)
{
    return True;
}

Status registerClient(SmsConn sms, SmPointer data, char *previousId)
{
    auto *client = static_cast<Client *>(data);
    say(std::string("register ") + (previousId ? previousId : "-"));
    // A restarted client keeps the id it had.
    char *id = previousId ? previousId : SmsGenerateClientID(sms);
    if (!id) {
        say("error no client id");
        return 0;
    }
    SmsRegisterClientReply(sms, id);
    client->registered = true;
    say(std::string("client-connected ") + id);
    std::free(id);
    return 1;
}

void interactRequest(SmsConn sms, SmPointer data, int dialogType)
{
    say(dialogType == SmDialogError ? "interact-request errors" : "interact-request dialog");
    if (autoInteract)
        SmsInteract(sms);
    else
        static_cast<Client *>(data)->interactionAsked = true;
}

void interactDone(SmsConn, SmPointer, Bool cancelShutdown)
{
    say(cancelShutdown ? "interact-done cancel=1" : "interact-done cancel=0");
}

void saveRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool)
{
    say("save-request");
}

void phase2Request(SmsConn, SmPointer)
{
    say("phase2-request");
}

void saveDone(SmsConn, SmPointer, Bool success)
{
    say(success ? "save-done success=1" : "save-done success=0");
}

void closeConnection(SmsConn sms, SmPointer data, int count, char **reasons)
{
    say("close");
    SmFreeReasons(count, reasons);
    IceConn ice = SmsGetIceConnection(sms);
    SmsCleanUp(sms);
    forget(static_cast<Client *>(data));
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
}

void setProperties(SmsConn, SmPointer, int count, SmProp **properties)
{
    for (int i = 0; i < count; ++i) {
        say(std::string("property ") + properties[i]->name);
        SmFreeProperty(properties[i]);
    }
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void getProperties(SmsConn sms, SmPointer)
{
    SmsReturnProperties(sms, 0, nullptr);
}

Status newClient(SmsConn sms, SmPointer, unsigned long *mask, SmsCallbacks *callbacks, char **)
{
    auto *client = clients.emplace_back(std::make_unique<Client>()).get();
    client->sms = sms;
    *callbacks = {};
    callbacks->register_client = {registerClient, client};
    callbacks->interact_request = {interactRequest, client};
    callbacks->interact_done = {interactDone, client};
    callbacks->save_yourself_request = {saveRequest, client};
    callbacks->save_yourself_phase2_request = {phase2Request, client};
    callbacks->save_yourself_done = {saveDone, client};
    callbacks->close_connection = {closeConnection, client};
    callbacks->set_properties = {setProperties, client};
    callbacks->delete_properties = {deleteProperties, client};
    callbacks->get_properties = {getProperties, client};
    *mask = ~0UL;
    return 1;
}

// libICE's and libSM's own handlers end the process; these only tell.
void iceError(IceConn, Bool, int minor, unsigned long, int errorClass, int, IcePointer)
{
    say("error ice minor=" + std::to_string(minor) + " class=" + std::to_string(errorClass));
}

void smError(SmsConn, Bool, int minor, unsigned long, int errorClass, int, SmPointer)
{
    say("error sm minor=" + std::to_string(minor) + " class=" + std::to_string(errorClass));
}

void iceIOError(IceConn) {}

// A connection whose peer went away without a CloseConnection.
void drop(IceConn ice)
{
    std::erase(connections, ice);
    for (const auto &client : clients)
        if (SmsGetIceConnection(client->sms) == ice) {
            say("error connection lost");
            SmsCleanUp(client->sms);
            forget(client.get());
            break;
        }
    IceSetShutdownNegotiation(ice, False);
    IceCloseConnection(ice);
}

void process(IceConn ice)
{
    switch (IceProcessMessages(ice, nullptr, nullptr)) {
    case IceProcessMessagesSuccess:
        if (IceConnectionStatus(ice) == IceConnectRejected) {
            say("error connection rejected");
            drop(ice);
        }
        break;
    case IceProcessMessagesIOError:
        drop(ice);
        break;
    case IceProcessMessagesConnectionClosed: // freed by libICE already
        std::erase(connections, ice);
        break;
    }
}

// Runs one command line; false for "quit".
bool run(const std::string &line)
{
    std::istringstream words(line);
    std::string verb, kind, style, extra;
    words >> verb >> kind >> style >> extra;
    const bool save = verb == "save" && (kind == "shutdown" || kind == "checkpoint") &&
                      (style == "any" || style == "none" || style == "errors");
    const bool plain = kind.empty() && (verb == "interact" || verb == "phase2" ||
                                        verb == "cancel" || verb == "die" || verb == "complete");
    if (verb.empty())
        return true;
    if (line == "quit")
        return false;
    if (line == "auto-interact on" || line == "auto-interact off") {
        autoInteract = kind == "on";
        return true;
    }
    if (!extra.empty() || !(save || plain)) {
        say("error unknown command " + line);
        return true;
    }
    Client *client = current();
    if (!client) {
        say("error no client for " + line);
        return true;
    }
    if (save) {
        const int interactStyle = style == "any"    ? SmInteractStyleAny
                                  : style == "none" ? SmInteractStyleNone
                                                    : SmInteractStyleErrors;
        client->interactionAsked = false;
        SmsSaveYourself(client->sms, SmSaveBoth, kind == "shutdown", interactStyle, False);
    } else if (verb == "interact") {
        if (!client->interactionAsked) {
            say("error no interaction request");
            return true;
        }
        client->interactionAsked = false;
        SmsInteract(client->sms);
    } else if (verb == "phase2") {
        SmsSaveYourselfPhase2(client->sms);
    } else if (verb == "cancel") {
        client->interactionAsked = false;
        SmsShutdownCancelled(client->sms);
    } else if (verb == "die") {
        SmsDie(client->sms);
    } else {
        SmsSaveComplete(client->sms);
    }
    return true;
}

} // namespace

int main()
{
    // The manager's own ICE authority is empty: every client then falls back
    // on the host check above, whatever its user's ~/.ICEauthority holds.
    setenv("ICEAUTHORITY", "/dev/null", 1);
    std::signal(SIGPIPE, SIG_IGN); // a client gone: its connection's error tells
    IceSetIOErrorHandler(iceIOError);
    IceSetErrorHandler(iceError);
    SmsSetErrorHandler(smError);
    for (const char *protocol : {"tcp", "inet", "inet6"})
        _IceTransNoListen(protocol);

    char message[256] = "";
    if (!SmsInitialize("brelu-tests", "1.0", newClient, nullptr, acceptAnyHost, sizeof message,
                       message)) {
        say(std::string("error SmsInitialize: ") + message);
        return 1;
    }
    int listenerCount = 0;
    IceListenObj *listeners = nullptr;
    if (!IceListenForConnections(&listenerCount, &listeners, sizeof message, message) ||
        listenerCount == 0) {
        say(std::string("error IceListenForConnections: ") + message);
        return 1;
    }
    for (int i = 0; i < listenerCount; ++i)
        IceSetHostBasedAuthProc(listeners[i], acceptAnyHost);
    char *ids = IceComposeNetworkIdList(listenerCount, listeners);
    say(std::string("SESSION_MANAGER=") + ids);
    std::free(ids);

    std::string input;
    for (bool running = true; running;) {
        std::vector<pollfd> watched{{STDIN_FILENO, POLLIN, 0}};
        for (int i = 0; i < listenerCount; ++i)
            watched.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        // The connections as they are polled: accepting adds one, processing may close one.
        const std::vector<IceConn> polled = connections;
        for (IceConn ice : polled)
            watched.push_back({IceConnectionNumber(ice), POLLIN, 0});
        if (poll(watched.data(), watched.size(), -1) < 0)
            continue;

        if (watched[0].revents) {
            char chunk[512];
            const ssize_t size = read(STDIN_FILENO, chunk, sizeof chunk);
            if (size <= 0)
                break;
            input.append(chunk, std::size_t(size));
            for (std::size_t end; running && (end = input.find('\n')) != std::string::npos;) {
                running = run(input.substr(0, end));
                input.erase(0, end + 1);
            }
        }
        for (int i = 0; i < listenerCount; ++i)
            if (watched[1 + i].revents) {
                IceAcceptStatus status;
                if (IceConn ice = IceAcceptConnection(listeners[i], &status))
                    connections.push_back(ice);
                else
                    say("error accept failed");
            }
        for (std::size_t i = 0; i < polled.size(); ++i)
            if (watched[1 + listenerCount + i].revents)
                process(polled[i]);
    }
    IceFreeListenObjs(listenerCount, listeners);
    return 0;
}
