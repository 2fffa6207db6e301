#pragma once

#include "emulator/interpreter/host.h"
#include "emulator/interpreter/runtime_random.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace lum::interpreter {

// A host without a window and without real waiting: its clock jumps to every
// deadline the engine waits for, so a pass plays as fast as it computes
// while its timing stays exact. Frames go nowhere unless a consumer is set.
// For tools, tests, benchmarks and the fuzzer.
class SimulatedHost : public Host {
public:
    using ProgramSource = std::function<std::optional<std::vector<std::uint8_t>>()>;

    explicit SimulatedHost(ProgramSource program, std::uint32_t seed = 1)
        : program_(std::move(program)), random_(seed) {}

    // A program given as bytes, the same at every pass.
    static ProgramSource fixedProgram(std::vector<std::uint8_t> bytes) {
        return [bytes = std::move(bytes)] { return bytes; };
    }

    std::function<void(std::uint8_t speed, std::span<const std::uint8_t> columns)> onFrame;
    std::function<void(int milliseconds)> onPause;
    std::function<void()> onPassEnd;
    // Window messages arriving now: returns true when one was handled, which
    // ends a wait early, before the clock moves.
    std::function<bool()> onMessages;
    // The time information items show; the computer's local time when empty.
    std::optional<fonts::LocalTime> fixedTime;
    bool fast = false;

    std::int64_t nowMilliseconds() override { return now_; }
    void processMessages() override {
        if (onMessages)
            onMessages();
    }
    void waitUntil(std::int64_t deadline) override {
        if (onMessages && onMessages())
            return;
        if (deadline > now_)
            now_ = deadline;
    }
    void showFrame(std::uint8_t speed, std::span<const std::uint8_t> columns) override {
        if (onFrame)
            onFrame(speed, columns);
    }
    bool fastDrawing() override { return fast; }
    std::optional<std::vector<std::uint8_t>> loadProgram() override { return program_(); }
    fonts::LocalTime localTime() override;
    int random() override { return random_.next(); }
    void pauseStarted(int milliseconds) override {
        if (onPause)
            onPause(milliseconds);
    }
    void passEnded() override {
        if (onPassEnd)
            onPassEnd();
    }

private:
    ProgramSource program_;
    RuntimeRandom random_;
    std::int64_t now_ = 0;
};

} // namespace lum::interpreter
