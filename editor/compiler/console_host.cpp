/*
 * Prints a check's messages, and the number of the item an error points at, as lines on a stream.
 * Both calibration texts stay in memory, where a set replaces what later reads return.
 */
#include "editor/compiler/console_host.h"

namespace lum::compiler {

void ConsoleHost::appendLogLine(std::string_view utf8) {
    log_ << utf8 << '\n' << std::flush;
}

void ConsoleHost::showErrorMessage(std::string_view caption, std::string_view text) {
    log_ << caption << ": " << text << '\n' << std::flush;
}

void ConsoleHost::reportFailure(std::string_view message) {
    log_ << message << '\n' << std::flush;
}

// Not flushed here: the line may wait in the stream until a call that flushes, such as
// appendLogLine.
void ConsoleHost::placeCaretBefore(std::size_t item) {
    log_ << "item " << item << '\n';
}

void ConsoleHost::selectItem(std::size_t item) {
    log_ << "item " << item << '\n';
}

bool ConsoleHost::waitForOtherCheck() {
    // Flushed before returning, as the caller is then to wait and the user must see why.
    log_ << "waiting for another check writing into " << outputFolder_.string() << " to end\n"
         << std::flush;
    return true;
}

std::string ConsoleHost::calibrationText(Sensor sensor) const {
    return sensor == Sensor::Pressure ? calibration_.pressure : calibration_.humidity;
}

void ConsoleHost::setCalibrationText(Sensor sensor, const std::string& text) {
    (sensor == Sensor::Pressure ? calibration_.pressure : calibration_.humidity) = text;
}

} // namespace lum::compiler
