// A small X selection owner for the clipboard tests, on libxcb alone:
//
//   xowner clipboard|primary text TEXT       offers TEXT as UTF8_STRING
//   xowner clipboard|primary targets-only    lists UTF8_STRING, never sends it
//   xowner clipboard|primary incr SIZE       sends SIZE bytes of words by INCR
//   xowner clipboard|primary stalled-incr    starts an INCR, stops after one chunk
//   xowner drop SIZE WINDOW X Y              drags SIZE bytes of words onto the
//                                            top-level WINDOW at root X, Y and
//                                            sends them by INCR once dropped;
//                                            SIZE "hang": it never sends them
//
// Prints "ready" once it owns the selection (for drop: once the drop is sent),
// and for drop "finished" when the target says it is done. Runs until killed.

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Shared by the helpers below, so main sets both before it calls any that use them.
xcb_connection_t *c;
xcb_window_t window;

// Waits for the server's answer, which also means that the requests sent before it have been
// handled.
xcb_atom_t atom(const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return result;
}

// Mode decides only how a request for UTF8_STRING is met; TARGETS is answered alike in all modes.
// TargetsOnly gives such a request no reply at all, not even a refusal, so the reader waits until
// its own time runs out.
enum class Mode { Text, TargetsOnly, Incr, StalledIncr };

// 262144 bytes. With its header a full chunk is past the core protocol's request limit of 65535
// four-byte units, so it needs the BIG-REQUESTS extension, which libxcb turns on by itself.
constexpr std::size_t Chunk = 256 * 1024;

// An INCR transfer under way: the next chunk goes once the last is deleted.
struct Transfer
{
    xcb_window_t requestor;
    xcb_atom_t property;
    std::size_t sent = 0;
    // Set once the empty chunk that closes the transfer is written; the entry stays until the
    // reader deletes that one too.
    bool ended = false;
};

// Every eighth character is a space in place of its letter: "ABCDEFG IJKLMNO QRS" and so on. All
// are ASCII, so bytes and characters count the same. The paste test builds its expected text by
// the same rule; change both together.
std::string words(std::size_t size)
{
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; text.size() < size; ++i)
        text += i % 8 == 7 ? ' ' : char('A' + i % 26);
    return text;
}

// Copies the request's fields back so that the requestor can match the answer. XCB_ATOM_NONE as
// property means refusal; otherwise the property must be written before this call, since the
// reader fetches it on this event.
void notify(const xcb_selection_request_event_t &request, xcb_atom_t property)
{
    xcb_selection_notify_event_t answer = {};
    answer.response_type = XCB_SELECTION_NOTIFY;
    answer.time = request.time;
    answer.requestor = request.requestor;
    answer.selection = request.selection;
    answer.target = request.target;
    answer.property = property;
    xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&answer));
}

// Taking the array by reference fixes its length at five and makes sizeof data the whole 20 bytes,
// not the size of a pointer.
void sendClientMessage(xcb_window_t to, xcb_atom_t type, const uint32_t (&data)[5])
{
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = to;
    message.type = type;
    std::memcpy(message.data.data32, data, sizeof data);
    xcb_send_event(c, 0, to, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    const std::string which = argv[1];
    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    window = xcb_generate_id(c);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK,
                      &events);

    const xcb_atom_t targets = atom("TARGETS"), utf8 = atom("UTF8_STRING"), incr = atom("INCR");
    Mode mode = Mode::Incr;
    std::string text;
    xcb_atom_t selection = XCB_ATOM_PRIMARY;
    xcb_window_t target = XCB_WINDOW_NONE;
    if (which == "drop") {
        if (argc < 6)
            return 2;
        selection = atom("XdndSelection");
        // "hang" reuses the silent mode: the drag goes through, but the request for its text gets
        // no answer.
        if (std::string(argv[2]) == "hang")
            mode = Mode::TargetsOnly;
        else
            text = words(std::strtoull(argv[2], nullptr, 10));
        target = xcb_window_t(std::strtoul(argv[3], nullptr, 0));
    } else {
        if (which == "clipboard")
            selection = atom("CLIPBOARD");
        const std::string how = argv[2];
        if (how == "text" && argc > 3) {
            mode = Mode::Text;
            text = argv[3];
        } else if (how == "targets-only") {
            mode = Mode::TargetsOnly;
        } else if (how == "incr" && argc > 3) {
            text = words(std::strtoull(argv[3], nullptr, 10));
        } else if (how == "stalled-incr") {
            mode = Mode::StalledIncr;
            // Four chunks are announced, so 786432 bytes are still owed when the transfer stops.
            text = words(4 * Chunk);
        } else {
            return 2;
        }
    }
    xcb_set_selection_owner(c, window, selection, XCB_CURRENT_TIME);

    // These round trips come after the ownership request, so the selection is held by the time
    // "ready" is printed below, even though the flush follows it.
    const xcb_atom_t xdndEnter = atom("XdndEnter"), xdndPosition = atom("XdndPosition"),
                     xdndStatus = atom("XdndStatus"), xdndDrop = atom("XdndDrop"),
                     xdndFinished = atom("XdndFinished"), copy = atom("XdndActionCopy"),
                     plainUtf8 = atom("text/plain;charset=utf-8"), plain = atom("text/plain");
    if (target != XCB_WINDOW_NONE) {
        const uint32_t x = std::strtoul(argv[4], nullptr, 10),
                       y = std::strtoul(argv[5], nullptr, 10);
        // The top byte of the second word is the XDND version, 5. Its lowest bit stays 0 because
        // the three types fit in the message itself.
        sendClientMessage(target, xdndEnter, {window, 5u << 24, utf8, plainUtf8, plain});
        // The root position is packed in one word: x 100 and y 50 give 0x00640032.
        sendClientMessage(target, xdndPosition, {window, 0, (x << 16) | y, XCB_CURRENT_TIME, copy});
    } else {
        std::puts("ready");
        // Standard output is buffered when it is a pipe, so the test would not see the line
        // without this.
        std::fflush(stdout);
    }
    xcb_flush(c);

    std::map<std::pair<xcb_window_t, xcb_atom_t>, Transfer> transfers;
    bool dropped = false;
    while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
        // The high bit marks events sent by another client, as XDND's messages are; with it left
        // in, they would match no case.
        switch (event->response_type & ~0x80) {
        case XCB_SELECTION_REQUEST: {
            const auto &request = *reinterpret_cast<xcb_selection_request_event_t *>(event);
            // Old-style requestors name no property; by convention the target's atom then serves
            // as one.
            const xcb_atom_t property =
                request.property == XCB_ATOM_NONE ? request.target : request.property;
            if (request.target == targets) {
                const xcb_atom_t offered[] = {targets, utf8};
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property,
                                    XCB_ATOM_ATOM, 32, 2, offered);
                notify(request, property);
            } else if (request.target != utf8) {
                notify(request, XCB_ATOM_NONE);
            } else if (mode == Mode::Text) {
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, utf8, 8,
                                    uint32_t(text.size()), text.data());
                notify(request, property);
            } else if (mode != Mode::TargetsOnly) {
                // The requestor's deletions of the property ask for each chunk.
                const uint32_t watch = XCB_EVENT_MASK_PROPERTY_CHANGE;
                // Must precede the notify, or the reader's first deletion could go unseen and the
                // transfer would never start.
                xcb_change_window_attributes(c, request.requestor, XCB_CW_EVENT_MASK, &watch);
                const uint32_t size = uint32_t(text.size());
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, incr, 32,
                                    1, &size);
                notify(request, property);
                transfers[{request.requestor, property}] = {request.requestor, property};
            }
            break;
        }
        case XCB_PROPERTY_NOTIFY: {
            const auto &change = *reinterpret_cast<xcb_property_notify_event_t *>(event);
            const auto found = transfers.find({change.window, change.atom});
            // The chunks written here raise events of their own, with a new-value state; only
            // deletions move a transfer on.
            if (change.state != XCB_PROPERTY_DELETE || found == transfers.end())
                break;
            Transfer &transfer = found->second;
            if (transfer.ended || (mode == Mode::StalledIncr && transfer.sent > 0)) {
                transfers.erase(found);
                break;
            }
            // For 300000 bytes the chunks are 262144, 37856 and then 0, the empty one telling the
            // reader that the text is complete.
            const std::size_t size = std::min(Chunk, text.size() - transfer.sent);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, transfer.requestor, transfer.property,
                                utf8, 8, uint32_t(size), text.data() + transfer.sent);
            transfer.sent += size;
            transfer.ended = size == 0;
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto &message = *reinterpret_cast<xcb_client_message_event_t *>(event);
            if (message.type == xdndStatus && !dropped) {
                // Bit 0 says whether the target accepts the drop. After a refusal nothing is
                // dropped, but a later accepting status still leads to it.
                if (!(message.data.data32[1] & 1)) {
                    std::puts("refused");
                    std::fflush(stdout);
                    break;
                }
                // Further status messages must not send a second drop.
                dropped = true;
                sendClientMessage(target, xdndDrop, {window, 0, XCB_CURRENT_TIME, 0, 0});
                std::puts("ready");
                std::fflush(stdout);
            } else if (message.type == xdndFinished) {
                std::puts("finished");
                std::fflush(stdout);
            }
            break;
        }
        default:
            break;
        }
        std::free(event);
        xcb_flush(c);
    }
    return 0;
}
