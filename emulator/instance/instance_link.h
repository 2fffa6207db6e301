#pragma once

#include "common/language/tr_noop.h"
#include "common/posix/file_descriptor.h"

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// The rendezvous with a running emulator: one per user, found by a local
// socket named from the emulator window's caption. The emulator listens on
// it; a second emulator and the editor connect to it as clients. Plain C++:
// the editor links this without linking anything else of the emulator.
namespace lum::instance {

// The emulator window's caption (UTF-8); it begins with a double quote. The
// socket's name comes from it as it stands, whatever language the window
// shows it in.
inline constexpr std::string_view kEmulatorCaption =
    LUM_TR_NOOP("EmulatorTexts", "\"Светоряд 8\" v1.1 XP/W7 17.11.2011 - Предварительный просмотр");

class LinkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Request {
    Raise, // bring the emulator window to the top
    Close, // close the emulator window, which ends the emulator
};

// The line a client sends for a request, without its line feed.
std::string_view requestText(Request request);

// The socket of the running emulator, in a folder only this user may enter
// ($XDG_RUNTIME_DIR, else /tmp/lumsim8-UID, made with mode 0700). Throws
// LinkError naming the folder when no such private folder can be had.
std::filesystem::path socketPath(std::string_view caption = kEmulatorCaption);

enum class SendResult {
    Done,       // the emulator answered
    NotRunning, // nobody listens
    NoAnswer,   // connected, but no answer within the time-out
};

SendResult sendRequest(Request request,
                       std::chrono::milliseconds timeout = std::chrono::milliseconds{2000});

// Held while an emulator decides whether it is the first one and starts
// listening, so that two emulators starting together cannot both win.
class StartLock {
public:
    explicit StartLock(const std::filesystem::path& socket);

private:
    posix::FileDescriptor fd_; // closing it releases the lock
};

} // namespace lum::instance
