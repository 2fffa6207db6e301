#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What the service's fronts (the HTTP API with its page, the MQTT bridge) may
// see of a running service and ask of it. Every member may be called from any
// thread at any time; the service's own loop does the work, so a front never
// touches a sign, a port or a file itself. Names are looked up in the
// schedule, never used as addresses or paths.
namespace lum::service {

// A running upload.
struct UploadProgress {
    std::size_t sent = 0;
    std::size_t total = 0;
};

// A notice a sign shows ahead of its schedule until `until`.
struct NoticeState {
    std::string text;
    int effect = 1;
    std::string until; // local time, "YYYY-MM-DDTHH:MM:SS"
};

// One sign as the service sees it at a moment. Times are local,
// "YYYY-MM-DDTHH:MM:SS"; empty when unknown or none.
struct SignState {
    std::string name;
    std::string port;
    int entryLine = 0;      // the line of the [[show]] entry playing now; 0: none
    std::string document;   // that entry's document as the file writes it; empty: none
    std::string since;      // since when the sign holds what it plays
    std::string nextChange; // when the schedule next gives this sign another document
    // The last upload: "ok", "failed", or empty when there was none yet.
    std::string lastUpload;
    std::string lastUploadAt;
    std::string lastError; // why the last failed upload failed, in English
    std::optional<UploadProgress> progress;
    std::optional<NoticeState> notice;
    // The SHA-256 (hex) of the program the sign should hold now (the notice's
    // while one shows); empty when there is none. Changes exactly when that
    // program changes, so it keys caches of what is drawn from it.
    std::string programSha256;
};

// A notice as asked for: its text has the limits of a field's value.
struct NoticeRequest {
    std::string text;
    int effect = 1;    // an output effect's number
    int seconds = 300; // how long it shows before the schedule's document returns
    std::optional<int> speed;
    std::optional<int> colour;
};

enum class ControlError {
    None,
    UnknownSign,    // no sign of that name in the schedule
    UnknownField,   // no field of that name in the values or the documents
    BadValue,       // a text, effect, speed, colour or time the sign cannot take
    TooManyNotices, // more than kNoticesPerMinute to one sign within a minute
    Unavailable,    // the schedule file does not read now, or the service stops
};

// At most this many notices a minute reach one sign.
inline constexpr int kNoticesPerMinute = 10;

struct ControlResult {
    ControlError error = ControlError::None;
    std::string message; // English, for a front's error reply; empty when all went well
    explicit operator bool() const { return error == ControlError::None; }
};

// Ends a subscription when destroyed.
class Subscription {
public:
    virtual ~Subscription() = default;
};

class SignControl {
public:
    virtual ~SignControl() = default;

    // Every sign of the schedule, in the order of the file.
    virtual std::vector<SignState> Signs() const = 0;
    // The fields the values file holds and those the schedule's documents use
    // (with an empty value when none is set), by name.
    virtual std::map<std::string, std::string> Values() const = 0;
    // Why the schedule file did not read when last read again (English);
    // empty when it did. The schedule read before keeps running meanwhile.
    virtual std::string ReloadProblem() const = 0;
    // The program the sign should hold now (see SignState::programSha256);
    // null when there is none.
    virtual std::shared_ptr<const std::vector<std::uint8_t>>
    Program(const std::string& sign) const = 0;

    // A notice goes to the sign at once, ahead of the schedule; a second one
    // to the same sign replaces the first. Returns once it is accepted or
    // refused, not when the sign has it.
    virtual ControlResult PostNotice(const std::string& sign, const NoticeRequest& notice) = 0;
    // Sets a field's value and keeps it in the values file; the signs whose
    // documents use the field get their new programs.
    virtual ControlResult SetValue(const std::string& field, const std::string& value) = 0;

    // `changed` runs, on any thread and quickly, whenever what Signs(),
    // Values() or ReloadProblem() report may have changed, until the
    // returned subscription is destroyed.
    virtual std::unique_ptr<Subscription> Subscribe(std::function<void()> changed) = 0;
};

} // namespace lum::service
