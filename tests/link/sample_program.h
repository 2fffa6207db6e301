#pragma once

#include "common/effectprogram/codes.h"
#include "common/effectprogram/program_writer.h"

#include <cstdint>
#include <string>
#include <vector>

// A small effect program as the compiler writes it: text, a picture whose
// columns look like codes, a time item, a clear record and settings.
namespace lum::test {

inline std::vector<std::uint8_t> SampleProgram() {
    namespace ep = lum::effectprogram;
    struct Sink : ep::OutputSink {
        std::string bytes;
        void write(std::string_view b) override { bytes += b; }
    } program, listing;
    ep::ProgramWriter w(program, listing);
    w.leadIn();
    w.setting(ep::EFFECT_SPEED, 3);
    w.outputEffectOpened(3);
    w.text("\xcf\xf0\xe8\xe2\xe5\xf2 A d"); // "Привет A d"
    w.colour(ep::COLOR_INVERSE);
    w.imageHeader(5);
    const std::uint8_t columns[] = {0x00, 0x03, 0x41, 0x64, 0xFF};
    for (int i = 0; i < 5; ++i)
        w.imageColumn(columns[i], i == 4);
    w.information(2);
    w.recordClosed(ep::CloseReason::NewClear, ep::RecordState::TextPut);
    w.clearEffectOpened(4);
    w.recordClosed(ep::CloseReason::DocumentEnd, ep::RecordState::EmptyEffect);
    w.setting(ep::EFFECT_PAUSE, 7);
    w.programEnd();
    w.pressure(0x03);
    w.humidity(0x41);
    return {program.bytes.begin(), program.bytes.end()};
}

} // namespace lum::test
