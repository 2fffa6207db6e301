/*
 * Answers with the preset time if there is one, else the computer's.
 */
#include "emulator/interpreter/simulated_host.h"

#include "emulator/interpreter/system_time.h"

namespace lum::interpreter {

fonts::LocalTime SimulatedHost::localTime() {
    return fixedTime ? *fixedTime : systemLocalTime();
}

} // namespace lum::interpreter
