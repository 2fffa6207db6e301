#include "emulator/interpreter/engine.h"

#include "common/effectprogram/codes.h"
#include "common/effectprogram/marker_kinds.h"

namespace lum::interpreter {

namespace ep = lum::effectprogram;

namespace {

// A random index below `count`: 5-bit draws until one fits.
std::uint8_t drawIndex(Machine& m, std::size_t count) {
    for (;;) {
        const auto v = static_cast<std::uint8_t>(m.random() & 0x1F);
        if (v < count)
            return v;
    }
}

} // namespace

Engine::Engine(Host& host, const EffectSet& effects, int width)
    : machine_(host, width), effects_(effects) {}

void Engine::run() {
    Machine& m = machine_;
    m.seekProgram(0);
    for (;;) {
        try {
            playPass();
        } catch (const EndOfImage&) {
            // A record cut off by the end of the image ends the pass there.
        }
        m.seekProgram(0);
        m.resetTextState();
        m.host().passEnded();
        m.host().processMessages();
        if (m.stopRequested())
            return;
    }
}

// The pass reads the image byte by byte as the sign plays it, not through
// the record reader that the disassembler and the virtual sign share: the
// sign acts on each item as it comes (an effect reads its own record), and it
// goes on where that reader refuses: a byte that means nothing at the top
// level ends the pass, one in a clear record is passed over, and the end of
// the image ends the pass wherever it falls. Playing must follow the sign's
// behaviour exactly, so the loops that play a program stay their own (also
// TextReader::next and Machine::measureText).
void Engine::playPass() {
    Machine& m = machine_;
    for (;;) {
        switch (m.nextByte()) {
        case ep::EFFECT_PLACE: {
            std::uint8_t index = m.nextByte();
            if (index == ep::kOutputEffectRandom)
                index = drawIndex(m, ep::kOutputEffectRandom);
            effects_.output(m, index);
            break;
        }
        case ep::EFFECT_CLEAR: {
            std::uint8_t index = m.nextByte();
            if (index == ep::kClearEffectRandom)
                index = drawIndex(m, ep::kClearEffectRandom);
            effects_.clear(m, index);
            readClearTail();
            break;
        }
        case ep::PROGRAM_LEAD_IN:
            m.nextByte();
            break;
        case ep::EFFECT_FONT:
            m.state().font = m.nextByte();
            break;
        case ep::EFFECT_SPEED:
            m.state().speed = m.nextByte();
            break;
        case ep::EFFECT_PAUSE:
            m.pause(m.nextByte());
            break;
        default:
            return; // the end marker, and every byte that means nothing here
        }
    }
}

// Settings may follow a clear effect inside its record; every other byte up
// to the closing 0 means nothing.
void Engine::readClearTail() {
    Machine& m = machine_;
    for (;;) {
        switch (m.nextByte()) {
        case ep::EFFECT_END:
            return;
        case ep::EFFECT_PAUSE:
            m.pause(m.nextByte());
            break;
        case ep::EFFECT_SPEED:
            m.state().speed = m.nextByte();
            break;
        case ep::EFFECT_FONT:
            m.state().font = m.nextByte();
            break;
        default:
            break;
        }
    }
}

} // namespace lum::interpreter
