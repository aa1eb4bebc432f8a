#include "selectionreader.h"

#include <QClipboard>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {

using Clock = std::chrono::steady_clock;

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> reply(T *answer)
{
    return Reply<T>(answer, &std::free);
}

struct Disconnect
{
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

// The text formats in the order they are taken; the UTF-8 ones first.
enum Atom {
    Utf8String,
    TextPlainUtf8,
    TextPlain,
    String,
    Text,
    Targets,
    Incr,
    ClipboardAtom,
    XdndSelection,
    Property,
    AtomCount
};
constexpr const char *AtomNames[AtomCount] = {"UTF8_STRING",   "text/plain;charset=utf-8",
                                              "text/plain",    "STRING",
                                              "TEXT",          "TARGETS",
                                              "INCR",          "CLIPBOARD",
                                              "XdndSelection", "BRELU_SELECTION"};
constexpr int TextFormats = Text + 1;

bool isLatin1(int format)
{
    return format == String || format == Text;
}

// The length in UTF-16 code units of UTF-8 bytes, as a decoder that reads
// every byte it cannot decode as one character would count it: one unit per
// byte that starts a character, two for one that starts a four-byte one.
qsizetype utf16Length(const char *bytes, qsizetype size)
{
    qsizetype length = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        length += (byte & 0xC0) != 0x80;
        length += byte >= 0xF0 && byte <= 0xF4;
    }
    return length;
}

struct PropertyValue
{
    xcb_atom_t type = XCB_ATOM_NONE;
    uint8_t format = 0;
    QByteArray bytes;
};

// One read on a connection of its own: Qt's event thread reads every event of
// the program's connection, the owner's answers included.
class SelectionReader
{
public:
    explicit SelectionReader(Selection selection) : m_selection(selection) {}

    // False when there is no connection to read on.
    bool connect()
    {
        m_connection.reset(xcb_connect(nullptr, nullptr));
        m_c = m_connection.get();
        if (xcb_connection_has_error(m_c))
            return false;
        std::array<xcb_intern_atom_cookie_t, AtomCount> cookies;
        for (int i = 0; i < AtomCount; ++i)
            cookies[i] = xcb_intern_atom(m_c, 0, uint16_t(std::strlen(AtomNames[i])), AtomNames[i]);
        for (int i = 0; i < AtomCount; ++i) {
            const auto answer = reply(xcb_intern_atom_reply(m_c, cookies[i], nullptr));
            m_atoms[i] = answer ? answer->atom : xcb_atom_t(XCB_ATOM_NONE);
            if (m_atoms[i] == XCB_ATOM_NONE)
                return false;
        }
        return true;
    }

    // The window the answers come to; false when the selection has no owner.
    bool prepare()
    {
        const auto owner = reply(xcb_get_selection_owner_reply(
            m_c, xcb_get_selection_owner(m_c, selectionAtom()), nullptr));
        if (!owner || owner->owner == XCB_WINDOW_NONE)
            return false;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data;
        m_window = xcb_generate_id(m_c);
        // The property changes of an INCR transfer reach the window as events.
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        return true;
    }

    // The first text format the owner lists, or none by deadline.
    std::optional<int> textFormat(Clock::time_point deadline)
    {
        const auto targets = convert(m_atoms[Targets], deadline);
        if (!targets || targets->type == m_atoms[Incr] || targets->format != 32)
            return std::nullopt;
        const auto *offered = reinterpret_cast<const xcb_atom_t *>(targets->bytes.constData());
        const auto *end = offered + targets->bytes.size() / 4;
        for (int format = 0; format < TextFormats; ++format) {
            if (std::find(offered, end, m_atoms[format]) != end)
                return format;
        }
        return std::nullopt;
    }

    // The text in format: the owner's answer by answerBy, the whole transfer by deadline.
    SelectionText text(int format, Clock::time_point answerBy, Clock::time_point deadline,
                       qsizetype bound)
    {
        // Past this many bytes the text is over bound whatever they hold (a
        // UTF-8 character of three bytes is one unit); beyond it they are only counted.
        const qsizetype kept = isLatin1(format) ? bound + 1 : 3 * bound + 4;
        QByteArray bytes;
        qsizetype dropped = 0; // code units counted past kept bytes
        const auto take = [&](const PropertyValue &chunk) {
            const char *data = chunk.bytes.constData();
            const qsizetype size = chunk.bytes.size();
            const qsizetype room = std::clamp<qsizetype>(kept - bytes.size(), 0, size);
            bytes.append(data, room);
            dropped += isLatin1(format) ? size - room : utf16Length(data + room, size - room);
        };

        const auto first = convert(m_atoms[format], answerBy);
        if (!first)
            return {SelectionText::Status::Nothing, {}, 0};
        if (first->type == m_atoms[Incr]) {
            // The owner sends the text in chunks, each once the last is read
            // and deleted (the INCR mark's deletion asks for the first); an
            // empty chunk ends it.
            for (;;) {
                if (!waitFor(deadline, [this](const xcb_generic_event_t *event) {
                        const auto *change =
                            reinterpret_cast<const xcb_property_notify_event_t *>(event);
                        return (event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY &&
                               change->window == m_window && change->atom == m_atoms[Property] &&
                               change->state == XCB_PROPERTY_NEW_VALUE;
                    }))
                    return {SelectionText::Status::Nothing, {}, 0};
                const auto chunk = readProperty();
                if (!chunk)
                    return {SelectionText::Status::Nothing, {}, 0};
                if (chunk->bytes.isEmpty())
                    break;
                take(*chunk);
            }
        } else {
            take(*first);
        }

        // As Qt reads them: one NUL that ends the text is no part of it.
        if (dropped == 0 && bytes.endsWith('\0'))
            bytes.chop(1);
        if (dropped > 0) {
            const qsizetype length =
                (isLatin1(format) ? bytes.size() : utf16Length(bytes.constData(), bytes.size())) +
                dropped;
            return {SelectionText::Status::TooLong, {}, length};
        }
        QString text = isLatin1(format) ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
        if (text.size() > bound)
            return {SelectionText::Status::TooLong, {}, text.size()};
        const qsizetype length = text.size();
        return {text.isEmpty() ? SelectionText::Status::Nothing : SelectionText::Status::Text,
                std::move(text), length};
    }

    // Whether the owner once let a request go unanswered: asking it again
    // would only wait again.
    bool silent() const { return m_silent; }

private:
    xcb_atom_t selectionAtom() const
    {
        switch (m_selection) {
        case Selection::Clipboard:
            return m_atoms[ClipboardAtom];
        case Selection::Primary:
            return XCB_ATOM_PRIMARY;
        case Selection::Drop:
            return m_atoms[XdndSelection];
        }
        return XCB_ATOM_NONE;
    }

    // Waits until an event that matches arrives; false once deadline has passed.
    template <typename Match> bool waitFor(Clock::time_point deadline, Match matches)
    {
        pollfd descriptor{xcb_get_file_descriptor(m_c), POLLIN, 0};
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_c)) {
                const bool found = matches(event);
                std::free(event);
                if (found)
                    return true;
            }
            if (xcb_connection_has_error(m_c))
                return false;
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            poll(&descriptor, 1, int(left.count()));
        }
    }

    // The whole property, read and deleted; nothing when there is none.
    std::optional<PropertyValue> readProperty()
    {
        // In pieces of 4 MB; the server deletes the property with the last one.
        constexpr uint32_t Piece = 1u << 20; // in 32-bit units
        PropertyValue value;
        for (uint32_t offset = 0;; offset += Piece) {
            const auto piece = reply(
                xcb_get_property_reply(m_c,
                                       xcb_get_property(m_c, 1, m_window, m_atoms[Property],
                                                        XCB_GET_PROPERTY_TYPE_ANY, offset, Piece),
                                       nullptr));
            if (!piece || piece->type == XCB_ATOM_NONE)
                return std::nullopt;
            value.type = piece->type;
            value.format = piece->format;
            value.bytes.append(static_cast<const char *>(xcb_get_property_value(piece.get())),
                               xcb_get_property_value_length(piece.get()));
            if (piece->bytes_after == 0)
                return value;
        }
    }

    // Asks the owner for target into the window's property and reads the
    // answer: null on a refusal or once deadline has passed.
    std::optional<PropertyValue> convert(xcb_atom_t target, Clock::time_point deadline)
    {
        xcb_convert_selection(m_c, m_window, selectionAtom(), target, m_atoms[Property],
                              XCB_CURRENT_TIME);
        xcb_flush(m_c);
        xcb_atom_t property = XCB_ATOM_NONE;
        if (!waitFor(deadline, [&](const xcb_generic_event_t *event) {
                const auto *notify = reinterpret_cast<const xcb_selection_notify_event_t *>(event);
                if ((event->response_type & ~0x80) != XCB_SELECTION_NOTIFY ||
                    notify->requestor != m_window || notify->target != target)
                    return false;
                property = notify->property;
                return true;
            })) {
            m_silent = true;
            return std::nullopt;
        }
        if (property == XCB_ATOM_NONE)
            return std::nullopt;
        return readProperty();
    }

    Selection m_selection;
    Connection m_connection;
    xcb_connection_t *m_c = nullptr;
    xcb_window_t m_window = XCB_WINDOW_NONE;
    std::array<xcb_atom_t, AtomCount> m_atoms{};
    bool m_silent = false;
};

// Whether the read can be made here: on X11, and not of the program's own
// offer, which Qt answers from memory (and could not answer while this read
// holds its event loop).
bool readable(Selection selection)
{
    if (QGuiApplication::platformName() != u"xcb"_s)
        return false;
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return !(selection == Selection::Clipboard && clipboard->ownsClipboard()) &&
           !(selection == Selection::Primary && clipboard->ownsSelection());
}

} // namespace

SelectionText ReadSelectionText(Selection selection, SelectionDeadlines deadlines, qsizetype bound)
{
    const Clock::time_point start = Clock::now();
    SelectionReader reader(selection);
    if (!readable(selection) || !reader.connect())
        return {};
    if (!reader.prepare())
        return {SelectionText::Status::Nothing, {}, 0};
    const Clock::time_point end = start + deadlines.whole;
    const auto answerBy = [&] { return std::min(Clock::now() + deadlines.eachAnswer, end); };
    if (selection == Selection::Drop) {
        // A drag's source need not list its formats (they came with the
        // drag): each text format is asked for in turn until one is given.
        for (int format = 0; format < TextFormats && !reader.silent() && Clock::now() < end;
             ++format) {
            SelectionText read = reader.text(format, answerBy(), end, bound);
            if (read.status != SelectionText::Status::Nothing)
                return read;
        }
        return {SelectionText::Status::Nothing, {}, 0};
    }
    const auto format = reader.textFormat(start + deadlines.eachAnswer);
    if (!format)
        return {SelectionText::Status::Nothing, {}, 0};
    return reader.text(*format, answerBy(), end, bound);
}

SelectionText::Status SelectionOffersText(Selection selection, std::chrono::milliseconds eachAnswer)
{
    SelectionReader reader(selection);
    if (!readable(selection) || !reader.connect())
        return SelectionText::Status::Unread;
    if (!reader.prepare() || !reader.textFormat(Clock::now() + eachAnswer))
        return SelectionText::Status::Nothing;
    return SelectionText::Status::Text;
}

void FlushDisplay()
{
    // The offscreen platform answers as X11 too, without a connection.
    if (auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        x11 && x11->connection())
        xcb_flush(x11->connection());
}

} // namespace brelu
