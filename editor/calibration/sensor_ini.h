#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// sensor.ini beside the editor program: section "sensor", key "1" the
// pressure calibration, key "2" the humidity calibration. The texts are kept
// as the file holds them (Windows-1251 bytes), so a file read and written
// back without a check in between comes out with the same values.
namespace lum::calibration {

inline constexpr std::string_view kSensorIniName = "sensor.ini";

struct CalibrationTexts {
    std::string pressure = "0";
    std::string humidity = "0";

    bool operator==(const CalibrationTexts&) const = default;
};

// Why a settings file was not written, for a window to say in its own words.
enum class CalibrationProblem {
    CannotWrite,    // `error` holds errno
    CannotRead,     // the file there could not be read first: `error` holds errno
    IsFolder,       //
    NotRegularFile, // a device, a FIFO...: no file of ours to replace
    TooLarge,       // larger than kMaxSensorIniSize: not replaced, its content kept
};

// A settings file that cannot be written; the message names the file and the
// cause in English, the members the same for a window.
class CalibrationError : public std::runtime_error {
public:
    CalibrationError(const std::string& message, std::filesystem::path file,
                     CalibrationProblem problem, int error = 0)
        : std::runtime_error(message), file_(std::move(file)), problem_(problem), error_(error) {}
    const std::filesystem::path& file() const { return file_; }
    CalibrationProblem problem() const { return problem_; }
    int error() const { return error_; }

private:
    std::filesystem::path file_;
    CalibrationProblem problem_;
    int error_;
};

// The values of an ini text. A missing section or key reads as "0". Lines may
// end in CR LF or LF; spaces around names and values, lines starting with ";"
// or "#", and other sections and keys are passed over. Section and key names
// match regardless of case, and the first of several equal keys counts.
CalibrationTexts parseSensorIni(std::string_view text);

// The ini text with both keys set: existing lines are changed in place and
// everything else (other sections, keys, comments, line ends) stays as it was;
// a missing section or key is added.
std::string updateSensorIni(std::string_view text, const CalibrationTexts& values);

// The largest sensor.ini read: two short keys and whatever comments and
// other sections a user keeps beside them fit many times over.
inline constexpr std::size_t kMaxSensorIniSize = 64 * 1024;

// A file that is missing or cannot be read, is no regular file or is larger
// than kMaxSensorIniSize reads as both values "0".
CalibrationTexts readSensorIni(const std::filesystem::path& path);
// Creates the file if it does not exist; replaces it through a temporary file,
// never through a symbolic link (one in its place is refused).
// Throws CalibrationError, also for a file that is there but cannot be read
// (not a regular file, too large), which is left as it is.
void writeSensorIni(const std::filesystem::path& path, const CalibrationTexts& values);

} // namespace lum::calibration
