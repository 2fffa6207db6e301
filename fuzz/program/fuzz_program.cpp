// Plays arbitrary bytes as an effect program for one pass: the first byte
// chooses the display width, the rest is the program, made valid by an end
// marker and two calibration bytes. Every read must stay inside the image
// and the pass must end.
#include "emulator/effects/effects.h"
#include "emulator/interpreter/engine.h"
#include "emulator/interpreter/simulated_host.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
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
