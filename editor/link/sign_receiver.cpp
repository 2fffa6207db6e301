#include "editor/link/sign_receiver.h"

#include "common/effectprogram/codes.h"
#include "editor/link/clock_record.h"
#include "editor/link/link_protocol.h"

namespace lum::link {

using namespace lum::effectprogram;

namespace {

bool IsSetting(std::uint8_t b) {
    return b >= EFFECT_FONT && b <= EFFECT_PAUSE;
}

} // namespace

std::optional<ReceivedTransfer> SignReceiver::Feed(std::uint8_t byte) {
    switch (state_) {
    case State::Idle:
        return Start(byte);
    case State::Stray:
        if (byte == kProgramCommand || byte == kClockCommand) {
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
        state_ = State::Program;
        walk_ = Walk::TopLevel;
        [[fallthrough]];
    case State::Program:
        current_.data.push_back(byte);
        if (WalkProgram(byte))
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
        if (current_.data.size() == std::tuple_size_v<ClockRecord>)
            return Finish(true);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<ReceivedTransfer> SignReceiver::Pause() {
    if (state_ == State::Idle)
        return std::nullopt;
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
    current_ = {};
    state_ = State::Idle;
    return done;
}

bool SignReceiver::WalkProgram(std::uint8_t b) {
    switch (walk_) {
    case Walk::TopLevel:
        if (b == EFFECT_PLACE || b == EFFECT_CLEAR) {
            walk_ = Walk::Operand;
            afterOperand_ = b == EFFECT_PLACE ? Walk::OutputRecord : Walk::ClearRecord;
        } else if (b == PROGRAM_LEAD_IN || IsSetting(b)) {
            walk_ = Walk::Operand;
            afterOperand_ = Walk::TopLevel;
        } else if (b == PROGRAM_END) {
            walk_ = Walk::Calibration;
            remaining_ = 2;
        } else {
            walk_ = Walk::Lost;
        }
        return false;
    case Walk::Operand:
        walk_ = afterOperand_;
        return false;
    case Walk::OutputRecord:
        if (b == EFFECT_END) {
            walk_ = Walk::TopLevel;
        } else if (b == EFFECT_COLOR || b == EFFECT_DATETIME || IsSetting(b)) {
            walk_ = Walk::Operand;
            afterOperand_ = Walk::OutputRecord;
        } else if (b == EFFECT_IMAGE) {
            walk_ = Walk::WidthHigh;
        }
        return false; // any other byte is a character
    case Walk::ClearRecord:
        if (b == EFFECT_END) {
            walk_ = Walk::TopLevel;
        } else if (IsSetting(b)) {
            walk_ = Walk::Operand;
            afterOperand_ = Walk::ClearRecord;
        } else {
            walk_ = Walk::Lost;
        }
        return false;
    case Walk::WidthHigh:
        remaining_ = std::size_t{b} << 8;
        walk_ = Walk::WidthLow;
        return false;
    case Walk::WidthLow:
        remaining_ |= b;
        walk_ = remaining_ == 0 ? Walk::OutputRecord : Walk::Columns;
        return false;
    case Walk::Columns:
        if (--remaining_ == 0)
            walk_ = Walk::OutputRecord;
        return false;
    case Walk::Calibration:
        return --remaining_ == 0;
    case Walk::Lost:
        return false;
    }
    return false;
}

} // namespace lum::link
