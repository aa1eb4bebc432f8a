/*
 * Asks the owner of an X11 selection which formats it offers, over a connection opened for this
 * one question, and waits for the reply until a deadline. The answer is false only when an owner
 * exists and time runs out or poll fails. Each obstacle met earlier gives true, so the caller goes
 * on as if the owner answered.
 */
#include "clipboardowner.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {

struct Disconnect
{
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // The 0 has the server create a name it does not know yet, so None comes back only when the
    // request itself fails.
    const auto cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

bool ClipboardOwnerAnswers(QClipboard::Mode mode, std::chrono::milliseconds timeout)
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        return true;
    // A connection of its own: Qt's event thread reads every event of the
    // program's connection, the answer included.
    Connection connection(xcb_connect(nullptr, nullptr));
    // xcb_connect returns an object even when it fails, so the error is asked of it, and it is
    // still disconnected.
    if (xcb_connection_has_error(connection.get()))
        return true;
    xcb_connection_t *c = connection.get();
    const xcb_atom_t selection =
        mode == QClipboard::Selection ? xcb_atom_t(XCB_ATOM_PRIMARY) : atom(c, "CLIPBOARD");
    const xcb_atom_t targets = atom(c, "TARGETS");
    const xcb_atom_t property = atom(c, "BRELU_CLIPBOARD_PROBE");
    if (selection == XCB_ATOM_NONE || targets == XCB_ATOM_NONE || property == XCB_ATOM_NONE)
        return true;

    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr),
        &std::free);
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return true; // no owner: Qt finds nothing at once

    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    // Never mapped: it only gives the owner a requestor to send its answer to, and it goes away
    // with the connection.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_convert_selection(c, window, selection, targets, property, XCB_CURRENT_TIME);
    // Without the flush the request could stay in the output buffer while poll waits for its
    // answer.
    xcb_flush(c);

    // Any answer, a refusal included, shows an owner that answers.
    using Clock = std::chrono::steady_clock;
    // The time starts here; the round trips to the server above do not count in it.
    const Clock::time_point deadline = Clock::now() + timeout;
    pollfd descriptor{xcb_get_file_descriptor(c), POLLIN, 0};
    for (;;) {
        // The queue is emptied before each poll: an event xcb has already read no longer makes the
        // descriptor readable.
        while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
            // The top bit marks an event sent by another client, as an owner's answer is: 159
            // without it is 31, the selection notification.
            const bool answer = (event->response_type & ~0x80) == XCB_SELECTION_NOTIFY;
            std::free(event);
            if (answer)
                return true;
        }
        if (xcb_connection_has_error(c))
            return true;
        // Other events do not extend the wait: with 300 ms given and one read after 120, about 180
        // remain.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || poll(&descriptor, 1, int(left.count())) <= 0)
            return false;
    }
}

} // namespace brelu
