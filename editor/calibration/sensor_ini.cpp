#include "editor/calibration/sensor_ini.h"

#include "common/fileio/read_file.h"
#include "common/fileio/replace_file.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace lum::calibration {
namespace {

constexpr std::string_view kSection = "sensor";
constexpr std::string_view kPressureKey = "1";
constexpr std::string_view kHumidityKey = "2";

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool equalNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// One line of the file without its line end, and what it holds.
struct Line {
    std::string_view text;
    std::string_view ending; // "\r\n", "\n" or "" for a last line without one
    enum { Other, Section, Key } kind = Other;
    std::string_view name; // section or key name
    std::string_view value;
};

std::vector<Line> splitLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto nl = text.find('\n', at);
        Line line;
        std::string_view raw = text.substr(at, nl == std::string_view::npos ? nl : nl - at);
        line.ending = nl == std::string_view::npos ? "" : "\n";
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
            line.ending = nl == std::string_view::npos ? "\r" : "\r\n";
        }
        line.text = raw;
        // Editors that save UTF-8 may put a byte-order mark first; it stays in
        // the file but must not hide the line from the reader.
        std::string_view classified = raw;
        if (at == 0 && classified.substr(0, 3) == "\xEF\xBB\xBF")
            classified.remove_prefix(3);
        const std::string_view t = trim(classified);
        if (!t.empty() && t.front() == '[') {
            const auto close = t.find(']');
            if (close != std::string_view::npos) {
                line.kind = Line::Section;
                line.name = trim(t.substr(1, close - 1));
            }
        } else if (!t.empty() && t.front() != ';' && t.front() != '#') {
            const auto eq = t.find('=');
            if (eq != std::string_view::npos) {
                line.kind = Line::Key;
                line.name = trim(t.substr(0, eq));
                std::string_view v = trim(t.substr(eq + 1));
                if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') &&
                    v.back() == v.front())
                    v = v.substr(1, v.size() - 2);
                line.value = v;
            }
        }
        lines.push_back(line);
        at = nl == std::string_view::npos ? text.size() : nl + 1;
    }
    return lines;
}

// Index range [begin, end) of the lines of the first "sensor" section, the
// header excluded; begin == npos when there is none.
std::pair<std::size_t, std::size_t> sensorSection(const std::vector<Line>& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == Line::Section && equalNoCase(lines[i].name, kSection)) {
            std::size_t end = i + 1;
            while (end < lines.size() && lines[end].kind != Line::Section)
                ++end;
            return {i + 1, end};
        }
    }
    return {std::string_view::npos, 0};
}

std::string clean(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c != '\r' && c != '\n')
            out += c;
    }
    return out;
}

} // namespace

CalibrationTexts parseSensorIni(std::string_view text) {
    const std::vector<Line> lines = splitLines(text);
    const auto [begin, end] = sensorSection(lines);
    CalibrationTexts out;
    if (begin == std::string_view::npos)
        return out;
    bool havePressure = false;
    bool haveHumidity = false;
    for (std::size_t i = begin; i < end; ++i) {
        if (lines[i].kind != Line::Key)
            continue;
        if (!havePressure && equalNoCase(lines[i].name, kPressureKey)) {
            out.pressure = lines[i].value;
            havePressure = true;
        } else if (!haveHumidity && equalNoCase(lines[i].name, kHumidityKey)) {
            out.humidity = lines[i].value;
            haveHumidity = true;
        }
    }
    return out;
}

std::string updateSensorIni(std::string_view text, const CalibrationTexts& values) {
    std::vector<Line> lines = splitLines(text);
    const bool crlf = lines.empty() || text.find("\r\n") != std::string_view::npos;
    const std::string_view eol = crlf ? "\r\n" : "\n";
    const std::string pressure = "1=" + clean(values.pressure);
    const std::string humidity = "2=" + clean(values.humidity);

    auto [begin, end] = sensorSection(lines);
    std::vector<std::string> added; // texts the new lines point into
    added.reserve(4);
    if (begin == std::string_view::npos) {
        if (!lines.empty() && lines.back().ending.empty())
            lines.back().ending = eol;
        added.emplace_back("[sensor]");
        Line header;
        header.text = added.back();
        header.ending = eol;
        lines.push_back(header);
        begin = end = lines.size();
    }
    std::size_t pressureLine = std::string_view::npos;
    std::size_t humidityLine = std::string_view::npos;
    for (std::size_t i = begin; i < end; ++i) {
        if (lines[i].kind != Line::Key)
            continue;
        if (pressureLine == std::string_view::npos && equalNoCase(lines[i].name, kPressureKey))
            pressureLine = i;
        else if (humidityLine == std::string_view::npos && equalNoCase(lines[i].name, kHumidityKey))
            humidityLine = i;
    }
    // New keys go after the last line of the section that is not blank.
    std::size_t insertAt = end;
    while (insertAt > begin && trim(lines[insertAt - 1].text).empty())
        --insertAt;
    std::vector<std::pair<std::size_t, std::string_view>> inserts;
    if (pressureLine != std::string_view::npos)
        lines[pressureLine].text = pressure;
    else
        inserts.emplace_back(insertAt, pressure);
    if (humidityLine != std::string_view::npos)
        lines[humidityLine].text = humidity;
    else
        inserts.emplace_back(insertAt, humidity);

    std::string out;
    auto emit = [&](std::string_view t, std::string_view ending) {
        out += t;
        out += ending;
    };
    std::size_t next = 0;
    for (std::size_t i = 0; i <= lines.size(); ++i) {
        while (next < inserts.size() && inserts[next].first == i) {
            emit(inserts[next].second, eol);
            ++next;
        }
        if (i < lines.size()) {
            std::string_view ending = lines[i].ending;
            if (ending.empty() && next < inserts.size())
                ending = eol; // a key follows a last line that had no line end
            emit(lines[i].text, ending);
        }
    }
    return out;
}

namespace {

// Why the file in place could not be read before it was replaced.
CalibrationProblem problemOf(fileio::ReadProblem problem) {
    switch (problem) {
    case fileio::ReadProblem::IsFolder:
        return CalibrationProblem::IsFolder;
    case fileio::ReadProblem::NotRegularFile:
        return CalibrationProblem::NotRegularFile;
    case fileio::ReadProblem::TooLarge:
        return CalibrationProblem::TooLarge;
    default:
        return CalibrationProblem::CannotRead;
    }
}

} // namespace

CalibrationTexts readSensorIni(const std::filesystem::path& path) {
    // Only a regular file of a sensible size is read: a link to an endless
    // device or a FIFO in its place reads as a missing file.
    const fileio::ReadResult file = fileio::readWholeFile(path, kMaxSensorIniSize);
    if (!file.ok())
        return {};
    return parseSensorIni(file.bytes);
}

void writeSensorIni(const std::filesystem::path& path, const CalibrationTexts& values) {
    const fileio::ReadResult file = fileio::readWholeFile(path, kMaxSensorIniSize);
    // A missing file is created. Anything else that cannot be read is left
    // alone rather than replaced: its content would be lost, and a device or
    // FIFO in its place is no file of ours to replace.
    if (!file.ok() && file.problem != fileio::ReadProblem::NotFound)
        throw CalibrationError("cannot write " + path.string() + ": " +
                                   fileio::describe(file, kMaxSensorIniSize),
                               path, problemOf(file.problem), file.error);
    try {
        // The data folder may be shared: a link someone planted in the
        // file's place is never written through.
        fileio::replaceFile(path, updateSensorIni(file.bytes, values),
                            fileio::ReplaceOptions{.followLinks = false});
    } catch (const std::system_error& e) {
        throw CalibrationError("cannot write " + path.string() + ": " + e.what(), path,
                               CalibrationProblem::CannotWrite, e.code().value());
    }
}

} // namespace lum::calibration
