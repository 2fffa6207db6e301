// Plays arbitrary bytes as an effect program for one pass: the first byte
// chooses the display width, the rest is the program, made valid by an end
// marker and two calibration bytes. Every read must stay inside the image
// and the pass must end. The same bytes, as they stand, go through the
// disassembler, whose lines must cover the bytes in order up to its fault.
#include "common/effectprogram/disassembler.h"
#include "emulator/effects/effects.h"
#include "emulator/interpreter/engine.h"
#include "emulator/interpreter/simulated_host.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void disassembleAll(std::span<const std::uint8_t> bytes) {
    const auto d = lum::effectprogram::disassemble(bytes);
    std::size_t covered = 0;
    for (const auto& line : d.lines) {
        if (line.offset != covered || line.length == 0 || line.offset + line.length > bytes.size())
            std::abort();
        covered = line.offset + line.length;
    }
    if (!d.fault && covered != bytes.size())
        std::abort();
    if (d.fault && d.fault->offset > bytes.size())
        std::abort();
    (void)lum::effectprogram::formatDisassembly(d, bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    disassembleAll({data + 1, size - 1});

    const int width = 8 * (1 + data[0] % 83);
    std::vector<std::uint8_t> program(data + 1, data + size);
    program.insert(program.end(), {0x03, 0x00, 0x00});

    using lum::interpreter::SimulatedHost;
    SimulatedHost host(SimulatedHost::fixedProgram(std::move(program)));
    host.fixedTime = lum::fonts::LocalTime{2011, 4, 3, 9, 5, 7};
    lum::interpreter::Engine engine(host, lum::effects::standardEffects(), width);
    host.onPassEnd = [&] { engine.requestStop(); };
    engine.run();
    return 0;
}
