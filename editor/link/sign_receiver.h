#pragma once

#include "common/effectprogram/record_reader.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The sign's side of the link, for a virtual sign: splits the received byte
// stream into transfers. A program ends by its structure (the end marker
// and the two calibration bytes after it) or, when the bytes do not follow
// the program layout, at the next pause in the data; a clock transfer ends
// after its six bytes.
namespace lum::link {

struct ReceivedTransfer {
    enum class Kind { Program, Clock, Stray };
    Kind kind = Kind::Stray;
    std::size_t preamble = 0;       // command letters before the data
    std::vector<std::uint8_t> data; // program image, clock record or stray bytes
    bool complete = false;          // ended by its structure, not by a pause
};

class SignReceiver {
public:
    // One received byte; returns the transfer it finished, if any.
    std::optional<ReceivedTransfer> Feed(std::uint8_t byte);
    // No byte came for a while: ends what was under way.
    std::optional<ReceivedTransfer> Pause();
    bool Busy() const { return state_ != State::Idle; }

private:
    enum class State { Idle, Stray, ProgramPreamble, Program, ClockPreamble, Clock };

    std::optional<ReceivedTransfer> Start(std::uint8_t byte);
    std::optional<ReceivedTransfer> Finish(bool complete);

    State state_ = State::Idle;
    ReceivedTransfer current_;
    // The program's structure as it arrives: the transfer ends at its last
    // byte; after a byte that cannot stand where it came, at the next pause.
    effectprogram::RecordReader program_;
};

// Whether a transfer that has brought `bytes` in `elapsed` since its first
// byte is far slower than the sign's line (4800 baud, 11 bits a byte): past
// twice the time those bytes take on the line, and kSlowTransferSlack more.
// A network sign drops such a client, which would keep the sign from every
// other for as long as it likes.
bool FarSlowerThanTheLine(std::size_t bytes, std::chrono::steady_clock::duration elapsed);

// When a transfer that has brought `bytes` becomes far slower than the line,
// counted from its first byte.
std::chrono::steady_clock::duration SlowTransferAfter(std::size_t bytes);

} // namespace lum::link
