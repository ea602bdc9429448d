/*
 * Speaks to the X server over Qt's own xcb connection, and does nothing when there is none.
 * ServerSight and FrameWatch are native event filters: each sends its atom or extension request in
 * Start, keeps only the sequence number, and takes the answer when an event or a caller needs it.
 * Their filters fill a map keyed by X window id, which SeenAt and Of read. SetWindowFunctions and
 * SetOwner keep no state per window; they write properties for the window manager to read. A
 * request's sequence number is used up once, by taking its reply or discarding it.
 */
#include "forms/x11.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

namespace forms {
namespace {

// Null before the QGuiApplication exists or when Qt runs on another platform plugin. The
// connection belongs to Qt, so nothing here closes it.
xcb_connection_t* Connection() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Sends all N requests before reading a reply, so N names cost about one round trip, not N. N
// comes from the array passed in, and the atoms keep the order of the names.
template <std::size_t N>
std::array<xcb_atom_t, N> Atoms(xcb_connection_t* c, const char* const (&names)[N]) {
    std::array<xcb_intern_atom_cookie_t, N> cookies;
    for (std::size_t i = 0; i < N; ++i)
        cookies[i] = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    std::array<xcb_atom_t, N> atoms;
    for (std::size_t i = 0; i < N; ++i) {
        // xcb allocates replies with malloc and leaves them to the caller, hence std::free. A
        // failed request gives a null reply, which becomes XCB_ATOM_NONE.
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, cookies[i], nullptr), &std::free);
        atoms[i] = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }
    return atoms;
}

// The server time an event carries, if it carries one.
std::optional<std::uint32_t> TimeOf(const xcb_generic_event_t* event, std::uint8_t inputOpcode) {
    // The top bit marks an event sent by another client: 0x9C & 0x7F is 0x1C, a plain
    // PropertyNotify.
    switch (event->response_type & 0x7F) {
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
        case XCB_MOTION_NOTIFY:
        case XCB_ENTER_NOTIFY:
        case XCB_LEAVE_NOTIFY:
            // Key, button, motion and crossing events share the same first fields (type, detail,
            // sequence, time), so one cast reads the time of them all.
            return reinterpret_cast<const xcb_key_press_event_t*>(event)->time;
        case XCB_PROPERTY_NOTIFY:
            return reinterpret_cast<const xcb_property_notify_event_t*>(event)->time;
        case XCB_GE_GENERIC: {
            // Every XInput 2 event starts with evtype, deviceid and the time (the pointer and
            // touches come this way).
            const auto* ge = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            // Opcode 0 stands for no XInput. Other extensions lay out their generic events
            // differently, so bytes 12 to 15 would not be a time there.
            if (inputOpcode == 0 || ge->extension != inputOpcode) return std::nullopt;
            std::uint32_t time;
            // Type, extension, sequence and length take 1+1+2+4 bytes, evtype and deviceid 2+2,
            // which puts the time at byte 12.
            std::memcpy(&time, reinterpret_cast<const char*>(event) + 12, sizeof time);
            return time;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace

std::unique_ptr<ServerSight> ServerSight::Start() {
    xcb_connection_t* c = Connection();
    if (c == nullptr) return nullptr;
    // Asked for now and taken when first needed, at the first window's expose, long arrived:
    // the program does not wait on the X server for them as it starts.
    const char* input = "XInputExtension";
    // A cookie holds nothing but its sequence number. Keeping that alone lets the header do
    // without xcb's types; the cookie is rebuilt when the reply is taken.
    const unsigned extension =
        xcb_query_extension(c, static_cast<std::uint16_t>(std::strlen(input)), input).sequence;
    const char* poke = "_KVELT_SEEN";
    const unsigned atom = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(poke)), poke).sequence;
    // Without the flush the requests could sit in xcb's output buffer, and the first use would
    // wait a full round trip.
    xcb_flush(c);
    auto sight = std::unique_ptr<ServerSight>(new ServerSight(c, extension, atom));
    QCoreApplication::instance()->installNativeEventFilter(sight.get());
    return sight;
}

ServerSight::ServerSight(void* connection, unsigned extensionRequest, unsigned pokeRequest)
    : connection_(connection), extensionRequest_(extensionRequest), pokeRequest_(pokeRequest) {}

ServerSight::~ServerSight() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeNativeEventFilter(this);
    auto* c = static_cast<xcb_connection_t*>(connection_);
    // A request still set here was never answered to anyone; discarding tells xcb to free its
    // reply rather than keep it queued.
    if (extensionRequest_) xcb_discard_reply(c, *extensionRequest_);
    if (pokeRequest_) xcb_discard_reply(c, *pokeRequest_);
}

// The first call takes the reply, waiting if it has not come; later calls return the stored
// opcode. The exchange empties the request first, so neither a second call nor the destructor uses
// the same sequence number again.
std::uint8_t ServerSight::InputOpcode() {
    if (extensionRequest_) {
        std::unique_ptr<xcb_query_extension_reply_t, decltype(&std::free)> reply(
            xcb_query_extension_reply(
                static_cast<xcb_connection_t*>(connection_),
                xcb_query_extension_cookie_t{*std::exchange(extensionRequest_, std::nullopt)}, nullptr),
            &std::free);
        inputOpcode_ = reply != nullptr && reply->present ? reply->major_opcode : 0;
    }
    return inputOpcode_;
}

// Works as InputOpcode does: one reply taken at the first call, the stored atom afterwards.
std::uint32_t ServerSight::Poke() {
    if (pokeRequest_) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(static_cast<xcb_connection_t*>(connection_),
                                  xcb_intern_atom_cookie_t{*std::exchange(pokeRequest_, std::nullopt)},
                                  nullptr),
            &std::free);
        poke_ = reply != nullptr ? reply->atom : static_cast<std::uint32_t>(XCB_ATOM_NONE);
    }
    return poke_;
}

// No entry (not mapped) and an entry still awaiting its time both give nullopt.
std::optional<std::uint32_t> ServerSight::SeenAt(const QWindow* window) const {
    const auto it = windows_.find(static_cast<std::uint32_t>(window->winId()));
    return it != windows_.end() ? it->second.seen : std::nullopt;
}

// Returns false on every path, so Qt still handles each event it looks at.
bool ServerSight::nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
        case XCB_MAP_NOTIFY:
            // A fresh State drops the time of an earlier showing, so the next Expose asks for a
            // new one.
            windows_[reinterpret_cast<const xcb_map_notify_event_t*>(event)->window] = {};
            return false;
        case XCB_UNMAP_NOTIFY:
            windows_.erase(reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window);
            return false;
        case XCB_EXPOSE: {
            const xcb_window_t window = reinterpret_cast<const xcb_expose_event_t*>(event)->window;
            State& state = windows_[window];
            // One showing can bring many Expose events; only the first since the map asks for a
            // time.
            if (state.seen || state.awaiting) return false;
            state.awaiting = anyAwaiting_ = true;
            // Appending nothing to a property of ours changes nothing but brings a PropertyNotify,
            // which carries the server's time.
            auto* c = static_cast<xcb_connection_t*>(connection_);
            xcb_change_property(c, XCB_PROP_MODE_APPEND, window, Poke(), XCB_ATOM_CARDINAL, 32, 0, nullptr);
            xcb_flush(c);
            return false;
        }
        default:
            break;
    }
    // Keeps the cost of ordinary events to one test, and leaves the XInput reply untaken until a
    // window waits.
    if (!anyAwaiting_) return false;
    // Any event with a time will do, not just the PropertyNotify asked for. If windows A and B are
    // exposed and then a key press at 5000 comes, both are seen at 5000; the PropertyNotify at
    // 5003 finds nothing awaiting and changes nothing.
    if (const auto time = TimeOf(event, InputOpcode())) {
        for (auto& [window, state] : windows_) {
            if (!state.awaiting) continue;
            state.awaiting = false;
            state.seen = *time;
        }
        // Cleared even if the awaiting window was unmapped meanwhile and the loop found none.
        anyAwaiting_ = false;
    }
    return false;
}

void SetWindowFunctions(QWindow* window, const WindowFunctions& f) {
    xcb_connection_t* c = Connection();
    if (c == nullptr || window == nullptr) return;
    // Asked for together: one round trip, once.
    static const auto atoms =
        Atoms(c, {"_MOTIF_WM_HINTS", "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_TOOLBAR",
                  "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_NORMAL"});
    // The names bind by position, so their order must match the list above.
    const auto [motif, type, toolbar, dialog, normal] = atoms;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // The Motif hints: flags, functions, decorations, input mode, status.
    enum : std::uint32_t {
        kFunctions = 1,
        kDecorations = 2,
        kFuncResize = 2,
        kFuncMove = 4,
        kFuncMinimize = 8,
        kFuncMaximize = 16,
        kFuncClose = 32,
        kDecorBorder = 2,
        kDecorResize = 4,
        kDecorTitle = 8,
        kDecorMenu = 16,
        kDecorMinimize = 32,
        kDecorMaximize = 64,
    };
    std::uint32_t functions = 0, decorations = kDecorBorder | kDecorTitle;
    if (f.move) functions |= kFuncMove;
    // The comma keeps both assignments under the one if. With every function allowed and the menu
    // shown, functions is 4+2+8+16+32 = 62 and decorations 2+8+4+32+64+16 = 126.
    if (f.resize) functions |= kFuncResize, decorations |= kDecorResize;
    if (f.minimize) functions |= kFuncMinimize, decorations |= kDecorMinimize;
    if (f.maximize) functions |= kFuncMaximize, decorations |= kDecorMaximize;
    if (f.close) functions |= kFuncClose;
    if (f.menu) decorations |= kDecorMenu;
    // The first field, 1|2 = 3, tells the window manager that the functions and decorations fields
    // hold values.
    const std::uint32_t hints[5] = {kFunctions | kDecorations, functions, decorations, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, hints);
    // In order of preference: a window manager takes the first type it knows. Without a
    // minimise button the frame's own type stays second, for those that know no toolbars.
    const xcb_atom_t frame = f.dialog ? dialog : normal;
    // A dialog without minimising gives {toolbar, dialog}, both written; with minimising the first
    // is already the frame's type and only that one is written.
    const xcb_atom_t types[2] = {f.minimize ? frame : toolbar, frame};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32, f.minimize ? 1 : 2, types);
    if (!f.minimize) {
        // Out of the group Qt puts every window in (WM_HINTS: input, normal state, no group):
        // openbox gives the keyboard back to a toolbar only when no normal window shares its
        // group, and would hand it to the main window when a box over the toolbar closes.
        const std::uint32_t wmHints[9] = {1 | 2, 1, 1, 0, 0, 0, 0, 0, 0};
        // Replaces the whole property, so any other hint it held goes with the group.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9,
                            wmHints);
    }
    // These requests share Qt's connection, so the server handles them before a map request Qt
    // makes later.
    xcb_flush(c);
}

void SetOwner(QWindow* window, const QWindow* owner) {
    xcb_connection_t* c = Connection();
    // A null owner leaves any earlier WM_TRANSIENT_FOR as it is.
    if (c == nullptr || window == nullptr || owner == nullptr) return;
    const auto parent = static_cast<xcb_window_t>(owner->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &parent);
    xcb_flush(c);
}

std::unique_ptr<FrameWatch> FrameWatch::Start() {
    xcb_connection_t* c = Connection();
    if (c == nullptr) return nullptr;
    const char* name = "_NET_FRAME_EXTENTS";
    // The 1 asks only for an existing atom: the answer is XCB_ATOM_NONE if no client has made the
    // name, and the filter then matches no property.
    const unsigned request =
        xcb_intern_atom(c, 1, static_cast<std::uint16_t>(std::strlen(name)), name).sequence;
    xcb_flush(c);
    auto watch = std::unique_ptr<FrameWatch>(new FrameWatch(c, request));
    QCoreApplication::instance()->installNativeEventFilter(watch.get());
    return watch;
}

FrameWatch::FrameWatch(void* connection, unsigned atomRequest)
    : connection_(connection), atomRequest_(atomRequest) {}

FrameWatch::~FrameWatch() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeNativeEventFilter(this);
    auto* c = static_cast<xcb_connection_t*>(connection_);
    // An empty atom_ means the reply to the atom request was not taken yet.
    if (!atom_) xcb_discard_reply(c, atomRequest_);
    for (auto& [window, frame] : windows_)
        if (frame.asked) xcb_discard_reply(c, *frame.asked);
}

bool FrameWatch::KnowsAtom() {
    if (atom_) return true;
    // Asked for at start; taken only once it has come, never waited for.
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    // Zero means the answer is still on its way; the filter then lets the current event go by. Any
    // other result uses up the request, with a reply or an error.
    if (xcb_poll_for_reply(static_cast<xcb_connection_t*>(connection_), atomRequest_, &reply, &error) == 0)
        return false;
    atom_ = reply != nullptr ? static_cast<xcb_intern_atom_reply_t*>(reply)->atom
                             : static_cast<std::uint32_t>(XCB_ATOM_NONE);
    std::free(reply);
    std::free(error);
    return true;
}

// Waits if the reply has not come, and does nothing when no request is open.
void FrameWatch::Take(Frame& frame) {
    if (!frame.asked) return;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(static_cast<xcb_connection_t*>(connection_),
                               xcb_get_property_cookie_t{*frame.asked}, nullptr),
        &std::free);
    // The sequence number is spent whatever the reply holds, so it is cleared before the checks.
    frame.asked.reset();
    // A frame taken away (the window withdrawn) leaves the last one known.
    if (reply == nullptr || reply->type != XCB_ATOM_CARDINAL || reply->format != 32 || reply->value_len != 4)
        return;
    const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The property's order is left, right, top, bottom, that of Margins left, top, right, bottom:
    // {2, 3, 24, 5} becomes left 2, top 24, right 3, bottom 5.
    frame.margins = Margins{static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                            static_cast<int>(v[3])};
}

std::optional<FrameWatch::Margins> FrameWatch::Of(const QWindow* window) {
    const auto it = windows_.find(static_cast<std::uint32_t>(window->winId()));
    if (it == windows_.end()) return std::nullopt;
    Take(it->second);
    if (!it->second.margins) return std::nullopt;
    // The window manager counts the screen's pixels; the program, pixels at its scale (as
    // Qt gives QWindow::frameMargins).
    const qreal scale = window->devicePixelRatio();
    // At scale 1.5 a title bar of 37 screen pixels gives 24.67, rounded to 25.
    const auto logical = [scale](int native) { return qRound(native / scale); };
    const Margins& m = *it->second.margins;
    return Margins{logical(m.left), logical(m.top), logical(m.right), logical(m.bottom)};
}

bool FrameWatch::nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) {
    if (type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The atom's reply is polled for only on a PropertyNotify, since no other event needs it.
    if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY || !KnowsAtom()) return false;
    const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (notify->atom != *atom_ || *atom_ == XCB_ATOM_NONE) return false;
    Frame& frame = windows_[notify->window];
    auto* c = static_cast<xcb_connection_t*>(connection_);
    if (frame.asked) {
        // An earlier announcement still unread: taken if its answer is in, else superseded.
        void* reply = nullptr;
        xcb_generic_error_t* error = nullptr;
        if (xcb_poll_for_reply(c, *frame.asked, &reply, &error) != 0) {
            // An answer already in is freed unread, because the request below fetches a newer
            // value. The margins stay as they were until Take reads that one.
            std::free(error);
            std::free(reply);
        } else {
            xcb_discard_reply(c, *frame.asked);
        }
        frame.asked.reset();
    }
    // The length counts 32-bit units, so 4 covers the four margins. The 0 after the connection
    // leaves the property in place.
    frame.asked = xcb_get_property(c, 0, notify->window, *atom_, XCB_ATOM_CARDINAL, 0, 4).sequence;
    xcb_flush(c);
    return false;
}

}  // namespace forms
