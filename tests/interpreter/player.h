#pragma once

#include "emulator/effects/effects.h"
#include "emulator/interpreter/engine.h"
#include "emulator/interpreter/simulated_host.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

// A program played on a simulated host, with every frame, pause and end of
// pass recorded together with the simulated time it happened at.
namespace lum::testing {

using Bytes = std::vector<std::uint8_t>;

// Lead-in, the given items, end marker and two calibration bytes.
inline Bytes program(std::initializer_list<Bytes> items) {
    Bytes p{0x02, 0x01};
    for (const Bytes& item : items)
        p.insert(p.end(), item.begin(), item.end());
    p.insert(p.end(), {0x03, 0x00, 0x00});
    return p;
}

// A picture item of the given columns.
inline Bytes picture(const Bytes& columns) {
    Bytes p{0x02, static_cast<std::uint8_t>(columns.size() >> 8),
            static_cast<std::uint8_t>(columns.size() & 0xFF)};
    p.insert(p.end(), columns.begin(), columns.end());
    return p;
}

// An output record: 0, index, the items, 0.
inline Bytes output(std::uint8_t index, std::initializer_list<Bytes> items) {
    Bytes p{0x00, index};
    for (const Bytes& item : items)
        p.insert(p.end(), item.begin(), item.end());
    p.push_back(0x00);
    return p;
}

inline Bytes clear(std::uint8_t index) {
    return {0x01, index, 0x00};
}

// Columns 1, 2, ..., n: each column names its place in the text.
inline Bytes numbered(int n) {
    Bytes c;
    for (int i = 1; i <= n; ++i)
        c.push_back(static_cast<std::uint8_t>(i));
    return c;
}

struct Event {
    char kind;             // 'F' frame, 'P' pause, 'E' end of pass
    int value = 0;         // speed of a frame, length of a pause
    std::int64_t time = 0; // simulated milliseconds when it began
    Bytes columns;         // a frame's columns
};

class Player {
public:
    explicit Player(Bytes bytes, int width = 64, std::uint32_t seed = 1)
        : host(interpreter::SimulatedHost::fixedProgram(std::move(bytes)), seed),
          engine(host, effects::standardEffects(), width) {
        host.fixedTime = fonts::LocalTime{2011, 4, 3, 9, 5, 7};
        host.onFrame = [this](std::uint8_t speed, std::span<const std::uint8_t> columns) {
            events.push_back(
                {'F', speed, host.nowMilliseconds(), Bytes(columns.begin(), columns.end())});
        };
        host.onPause = [this](int ms) { events.push_back({'P', ms, host.nowMilliseconds(), {}}); };
        host.onPassEnd = [this] {
            events.push_back({'E', 0, host.nowMilliseconds(), {}});
            if (++passes_ >= passesWanted_)
                engine.requestStop();
        };
    }

    Player& withScreen(const Bytes& columns) {
        std::copy(columns.begin(), columns.end(), engine.machine().screen().begin());
        return *this;
    }

    Player& play(int passes = 1) {
        passesWanted_ = passes_ + passes;
        engine.clearStop();
        engine.run();
        return *this;
    }

    std::vector<Event> frames() const {
        std::vector<Event> f;
        for (const Event& e : events) {
            if (e.kind == 'F')
                f.push_back(e);
        }
        return f;
    }

    Bytes screen() const { return Bytes(engine.screen().begin(), engine.screen().end()); }

    interpreter::SimulatedHost host;
    interpreter::Engine engine;
    std::vector<Event> events;

private:
    int passes_ = 0;
    int passesWanted_ = 1;
};

} // namespace lum::testing
