/*
 * Cuts the bytes arriving on the sign's line into transfers: programs, clock records and stray
 * runs. Feed takes one byte at a time through a state machine and returns a transfer on the byte
 * that ends it; Pause closes whatever is still open. Start and Finish move the machine out of and
 * back to Idle, and the transfer being built lives in current_ between calls. The functions at the
 * end judge whether a transfer ran far slower than the line's speed allows.
 */
#include "editor/link/sign_receiver.h"

#include "editor/link/clock_record.h"
#include "editor/link/link_protocol.h"
#include "editor/serial/net_limits.h"

namespace lum::link {

std::optional<ReceivedTransfer> SignReceiver::Feed(std::uint8_t byte) {
    switch (state_) {
    case State::Idle:
        return Start(byte);
    case State::Stray:
        if (byte == kProgramCommand || byte == kClockCommand) {
            // The stray run must be taken out before Start, which clears current_. Start's result
            // can be dropped, as it is always empty.
            auto stray = Finish(true);
            Start(byte);
            return stray;
        }
        current_.data.push_back(byte);
        return std::nullopt;
    case State::ProgramPreamble:
        if (byte == kProgramCommand) {
            ++current_.preamble;
            return std::nullopt;
        }
        // The first byte that differs from the command already belongs to the program, so it falls
        // through to be stored. From then on a byte equal to the command is plain data.
        state_ = State::Program;
        program_ = {};
        [[fallthrough]];
    case State::Program:
        current_.data.push_back(byte);
        program_.take(byte);
        if (program_.finished())
            return Finish(true);
        return std::nullopt;
    case State::ClockPreamble:
        if (byte == kClockCommand) {
            ++current_.preamble;
            return std::nullopt;
        }
        state_ = State::Clock;
        [[fallthrough]];
    case State::Clock:
        current_.data.push_back(byte);
        // A clock record ends by its fixed length; the preamble is counted apart and not included.
        if (current_.data.size() == std::tuple_size_v<ClockRecord>)
            return Finish(true);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<ReceivedTransfer> SignReceiver::Pause() {
    if (state_ == State::Idle)
        return std::nullopt;
    // A stray run has no end of its own, so a pause completes it. A program or clock still open
    // here is cut short, even if only its preamble came.
    return Finish(state_ == State::Stray);
}

std::optional<ReceivedTransfer> SignReceiver::Start(std::uint8_t byte) {
    current_ = {};
    if (byte == kProgramCommand) {
        state_ = State::ProgramPreamble;
        current_.kind = ReceivedTransfer::Kind::Program;
        current_.preamble = 1;
    } else if (byte == kClockCommand) {
        state_ = State::ClockPreamble;
        current_.kind = ReceivedTransfer::Kind::Clock;
        current_.preamble = 1;
    } else {
        state_ = State::Stray;
        current_.kind = ReceivedTransfer::Kind::Stray;
        current_.data.push_back(byte);
    }
    return std::nullopt;
}

std::optional<ReceivedTransfer> SignReceiver::Finish(bool complete) {
    ReceivedTransfer done = std::move(current_);
    done.complete = complete;
    // Resets the moved-from transfer to a known empty state.
    current_ = {};
    state_ = State::Idle;
    return done;
}

namespace {

// One byte on the sign's line: start bit, 8 data bits, 2 stop bits at 4800
// baud.
constexpr std::chrono::nanoseconds kLineByteTime{11'000'000'000 / 4800};

} // namespace

// Allows twice the line's own time plus a fixed slack. At 11 bits a byte, 4800 bytes take about 11
// s on the line, so the limit is about 22 s plus the slack.
std::chrono::steady_clock::duration SlowTransferAfter(std::size_t bytes) {
    return 2 * kLineByteTime * static_cast<long long>(bytes) + serial::kSlowTransferSlack;
}

// A transfer that takes exactly the limit does not count as slow.
bool FarSlowerThanTheLine(std::size_t bytes, std::chrono::steady_clock::duration elapsed) {
    return elapsed > SlowTransferAfter(bytes);
}

} // namespace lum::link
