#pragma once

#include <QAbstractNativeEventFilter>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class QWindow;

// What the layer asks of an X server directly, where Qt has no word for it. Everything here
// does nothing on another window system.
namespace forms {

// The X server's time at which each window of ours became visible: the first server
// timestamp in the program's stream of X events after the window's first Expose since it was
// mapped. The X server numbers events in the order it makes them, so every key, button or
// touch that came after that point in the stream was made after the window could be seen, and
// every one before it was made earlier. A property change on the window, asked for at the
// Expose, brings such a timestamp at once even when the student makes no input.
class ServerSight : public QAbstractNativeEventFilter {
public:
    // Null when the program does not run on an X server.
    static std::unique_ptr<ServerSight> Start();
    ~ServerSight() override;

    // Milliseconds of server time; none while the window is unmapped or not yet seen.
    std::optional<std::uint32_t> SeenAt(const QWindow* window) const;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    ServerSight(void* connection, unsigned extensionRequest, unsigned pokeRequest);
    // XInput's opcode and the atom of the property poked, from the answers to requests sent
    // at start.
    std::uint8_t InputOpcode();
    std::uint32_t Poke();
    struct State {
        bool awaiting = false;
        std::optional<std::uint32_t> seen;
    };
    void* connection_;
    std::optional<unsigned> extensionRequest_, pokeRequest_;
    std::uint8_t inputOpcode_ = 0;
    std::uint32_t poke_ = 0;
    std::map<std::uint32_t, State> windows_;
    bool anyAwaiting_ = false;
};

// What the window manager may let the student do with a window: moving, resizing, minimising,
// maximising, closing. Said as Motif hints, which openbox honours only for moving and
// resizing, and as the window type, which openbox reads only as the window is mapped: a
// window that cannot be minimised is a toolbar of the program's, for which openbox offers
// neither minimising nor maximising, and keeps it above the program's main window. Maximising
// also needs resizing, which a window of fixed size (minimum = maximum size) does not have.
// Closing stays: openbox offers it on every window with a title bar, so a window's close
// request must do what its owner expects.
struct WindowFunctions {
    bool move = true, resize = true, minimize = true, maximize = true, close = true, menu = true;
    bool dialog = false;  // the frame is a dialog's
};
// Call after Qt has made the native window and before it maps it (a show event), at every show.
void SetWindowFunctions(QWindow* window, const WindowFunctions& functions);

// Makes `window` a transient of `owner` (WM_TRANSIENT_FOR): openbox keeps it above its owner,
// minimises it with its owner and brings it back with it. Qt sets or removes that property as
// it maps a window, so call after each show.
void SetOwner(QWindow* window, const QWindow* owner);

// The frame the window manager draws around each window of ours, as it last announced it
// (_NET_FRAME_EXTENTS: left, right, top, bottom). The value is asked for when the window
// manager sets it, without waiting, and taken when the program next needs it, long arrived:
// asking then would be a round trip, stalled behind the window manager while it handles the
// windows the program has just hidden or shown.
class FrameWatch : public QAbstractNativeEventFilter {
public:
    struct Margins {
        int left = 0, top = 0, right = 0, bottom = 0;
    };
    // Null when the program does not run on an X server.
    static std::unique_ptr<FrameWatch> Start();
    ~FrameWatch() override;

    // In the program's pixels; none while the window manager has said nothing about this window.
    std::optional<Margins> Of(const QWindow* window);

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    FrameWatch(void* connection, unsigned atomRequest);
    bool KnowsAtom();
    struct Frame {
        std::optional<Margins> margins;
        std::optional<unsigned> asked;  // the request whose reply is not taken yet
    };
    void Take(Frame& frame);
    void* connection_;
    unsigned atomRequest_;
    std::optional<std::uint32_t> atom_;
    std::map<std::uint32_t, Frame> windows_;
};

}  // namespace forms
