/*
 * Turns the editor's settings into key=value lines and back, and reads and writes the file that
 * holds them. parseSettings cuts the text into lines, picks a parser by the line's key and drops
 * what that parser refuses, so a damaged line costs its own setting and not the rest.
 * formatSettings writes the same keys with the numbers in the same order, so a change to a key or
 * to that order belongs in both.
 */
#include "editor/commands/editor_settings.h"

#include "common/fileio/read_file.h"
#include "common/fileio/replace_file.h"

#include <charconv>
#include <system_error>

namespace lum::editor {

namespace {

// A path that would break its line (or end in what a line end drops) is not
// kept: it could never be read back as itself.
bool fitsOnALine(std::string_view path) {
    // The length is given because the set starts with a NUL: built from the bare literal, the view
    // would end there and hold no characters to look for.
    return path.find_first_of(std::string_view("\0\n\r", 3)) == std::string_view::npos;
}

constexpr std::string_view kRecentKey = "recent=";
constexpr std::string_view kPlaceKey = "place=";
constexpr std::string_view kPreviewKey = "preview=";
constexpr std::string_view kTextPictureKey = "text-picture=";
constexpr std::string_view kTextFontKey = "text-picture-font=";
constexpr std::string_view kTextStyleKey = "text-picture-style=";
constexpr std::string_view kTextKey = "text-picture-text=";
// Sizes and positions beyond this are no window's.
constexpr int kMaxCoordinate = 1'000'000;

// Reads `count` whole numbers separated by single spaces and nothing else,
// each within ±kMaxCoordinate.
bool parseNumbers(std::string_view text, int* values, int count) {
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < count; ++i) {
        // A separator is demanded before every number but the first, and from_chars skips no
        // blanks itself, so "1  2" with two spaces fails at the second number.
        if (i > 0) {
            if (at == end || *at != ' ')
                return false;
            ++at;
        }
        const auto [next, ec] = std::from_chars(at, end, values[i]);
        // A number too large for int is reported through ec, before the range is tested. On
        // failure the numbers already read stay in `values`; the callers then discard the array.
        if (ec != std::errc() || values[i] > kMaxCoordinate || values[i] < -kMaxCoordinate)
            return false;
        at = next;
    }
    return at == end;
}

// Left and top may be negative, as on a monitor to the left of the main one, but width and height
// must be above zero: "-100 0 800 600" is kept, "0 0 0 600" is not.
std::optional<Rect> parsePlace(std::string_view text) {
    int values[4] = {};
    if (!parseNumbers(text, values, 4) || values[2] <= 0 || values[3] <= 0)
        return std::nullopt;
    return Rect{values[0], values[1], values[2], values[3]};
}

std::optional<PreviewChoice> parsePreview(std::string_view text) {
    int values[3] = {};
    if (!parseNumbers(text, values, 3) || (values[0] != 0 && values[0] != 1) || values[1] <= 0 ||
        values[2] <= 0)
        return std::nullopt;
    return PreviewChoice{values[0] == 1, values[1], values[2]};
}

// The sizes without the names: present only when they are sound.
std::optional<TextPictureChoice> parseTextPicture(std::string_view text) {
    int values[3] = {};
    // Both ends of each range are allowed: "6 1 128" gives six rows, smooth, threshold 128, while
    // "9 1 128" is refused.
    if (!parseNumbers(text, values, 3) || values[0] < 4 || values[0] > 8 ||
        (values[1] != 0 && values[1] != 1) || values[2] < 0 || values[2] > 256)
        return std::nullopt;
    TextPictureChoice choice;
    choice.capRows = values[0];
    choice.smooth = values[1] == 1;
    choice.threshold = values[2];
    return choice;
}

} // namespace

std::filesystem::path settingsFile(const std::filesystem::path& dataFolder) {
    return dataFolder / kSettingsFileName;
}

// A repeated key takes the later line, even a malformed one: a good place= followed by place=x
// ends with no place. The recent= lines add up instead, in file order.
EditorSettings parseSettings(std::string_view text) {
    EditorSettings settings;
    // The text picture's names, whichever line comes first.
    std::string textFont;
    std::string textStyle;
    std::string textPictureText;
    const auto name = [](std::string_view value, std::string& into) {
        if (fitsOnALine(value))
            into = std::string(value);
    };
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // The keys end in "=", so "text-picture=" does not match a "text-picture-font=" line and
        // the order of these tests is free.
        if (line.starts_with(kRecentKey)) {
            const std::string_view value = line.substr(kRecentKey.size());
            const std::filesystem::path file(std::u8string(value.begin(), value.end()));
            // A relative path would name a different file from another working folder, so it is
            // not listed.
            if (file.is_absolute() && fitsOnALine(value))
                settings.recent.push_back(file);
        } else if (line.starts_with(kPlaceKey)) {
            settings.place = parsePlace(line.substr(kPlaceKey.size()));
        } else if (line.starts_with(kPreviewKey)) {
            settings.preview = parsePreview(line.substr(kPreviewKey.size()));
        } else if (line.starts_with(kTextPictureKey)) {
            settings.textPicture = parseTextPicture(line.substr(kTextPictureKey.size()));
        } else if (line.starts_with(kTextFontKey)) {
            name(line.substr(kTextFontKey.size()), textFont);
        } else if (line.starts_with(kTextStyleKey)) {
            name(line.substr(kTextStyleKey.size()), textStyle);
        } else if (line.starts_with(kTextKey)) {
            name(line.substr(kTextKey.size()), textPictureText);
        }
    }
    // The names wait for the end of the text because their lines may come before the sizes. When
    // the sizes are absent or refused there is nothing to attach the names to, and they are
    // dropped.
    if (settings.textPicture) {
        settings.textPicture->family = textFont;
        settings.textPicture->style = textStyle;
        settings.textPicture->text = textPictureText;
    }
    return settings;
}

std::string formatSettings(const EditorSettings& settings) {
    std::string text;
    for (const std::filesystem::path& file : settings.recent)
        if (fitsOnALine(file.string()))
            text += std::string(kRecentKey) + file.string() + "\n";
    if (const auto& p = settings.place)
        text += std::string(kPlaceKey) + std::to_string(p->left) + " " + std::to_string(p->top) +
                " " + std::to_string(p->width) + " " + std::to_string(p->height) + "\n";
    if (const auto& p = settings.preview)
        text += std::string(kPreviewKey) + (p->shown ? "1 " : "0 ") + std::to_string(p->columns) +
                " " + std::to_string(p->pixelSize) + "\n";
    if (const auto& t = settings.textPicture) {
        text += std::string(kTextPictureKey) + std::to_string(t->capRows) +
                (t->smooth ? " 1 " : " 0 ") + std::to_string(t->threshold) + "\n";
        for (const auto& [key, value] :
             {std::pair(kTextFontKey, &t->family), std::pair(kTextStyleKey, &t->style),
              std::pair(kTextKey, &t->text)})
            if (fitsOnALine(*value))
                text += std::string(key) + *value + "\n";
    }
    return text;
}

EditorSettings readSettings(const std::filesystem::path& file) {
    // A file that cannot be read gives the same result as one with no known line.
    const fileio::ReadResult read = fileio::readWholeFile(file, kMaxSettingsFileSize);
    return read.ok() ? parseSettings(read.bytes) : EditorSettings{};
}

bool writeSettings(const std::filesystem::path& file, const EditorSettings& settings) {
    try {
        fileio::replaceFile(file, formatSettings(settings));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

} // namespace lum::editor
