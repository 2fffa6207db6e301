/*
 * Gathers a check's program in a vector of the host, through output files that take the place of
 * those on disk. ownOutputs hands out the pair: one appends to program_, the other has no vector
 * and drops its bytes.
 */
#include "editor/compiler/memory_host.h"

#include "editor/compiler/output_files.h"

namespace lum::compiler {
namespace {

// An output file that appends to a byte vector, or drops what it is given.
class MemoryFile final : public OutputFile {
public:
    explicit MemoryFile(std::vector<std::uint8_t>* bytes) : bytes_(bytes) {}

    const std::filesystem::path& path() const override { return path_; }
    std::size_t write(std::string_view bytes, int&) override {
        if (bytes_)
            bytes_->insert(bytes_->end(), bytes.begin(), bytes.end());
        // Dropped bytes count as written too, so PairedOutput sees no short write and does not cut
        // the program back.
        return bytes.size();
    }
    void truncate(std::uint64_t size) override {
        // Without the size test, resize would pad a shorter program with zeros.
        if (bytes_ && size < bytes_->size())
            bytes_->resize(static_cast<std::size_t>(size));
    }
    int close() override { return 0; }

private:
    std::vector<std::uint8_t>* bytes_;
    std::filesystem::path path_;
};

} // namespace

std::string MemoryHost::calibrationText(Sensor sensor) const {
    return sensor == Sensor::Pressure ? calibration_.pressure : calibration_.humidity;
}

void MemoryHost::setCalibrationText(Sensor sensor, const std::string& text) {
    (sensor == Sensor::Pressure ? calibration_.pressure : calibration_.humidity) = text;
}

std::optional<CheckOutputs> MemoryHost::ownOutputs() {
    // The new file appends, so the last program must go first. It holds a plain pointer to
    // program_: the host must outlive it.
    program_.clear();
    return CheckOutputs{std::make_unique<MemoryFile>(&program_),
                        std::make_unique<MemoryFile>(nullptr)};
}

} // namespace lum::compiler
