#pragma once

#include <QAbstractNativeEventFilter>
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
    ServerSight(void* connection, std::uint8_t inputOpcode, std::uint32_t poke);
    struct State {
        bool awaiting = false;
        std::optional<std::uint32_t> seen;
    };
    void* connection_;
    std::uint8_t inputOpcode_;
    std::uint32_t poke_;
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

}  // namespace forms
