#pragma once

#include "editor/commands/window_placement.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the editor keeps between runs: the recent documents, the main
// window's place and the live preview strip's choices. One small text file in
// the data folder, so tests and scripts that name the data folder
// (LUMCRAFT8_DATA_DIR) keep their own:
//   recent=/home/u/first.abc
//   recent=/home/u/second.abc
//   place=LEFT TOP WIDTH HEIGHT
//   preview=SHOWN COLUMNS PIXELSIZE      (SHOWN is 1 or 0)
//   text-picture=CAPROWS SMOOTH THRESHOLD (SMOOTH is 1 or 0)
//   text-picture-font=DejaVu Sans
//   text-picture-style=Bold
//   text-picture-text=СКИДКА 50%
// Lines it does not know are passed over, so an older editor reads a newer
// file.
namespace lum::editor {

inline constexpr std::string_view kSettingsFileName = "lumcraft8-settings.txt";
// A settings file larger than this is not ours and is not read.
inline constexpr std::size_t kMaxSettingsFileSize = 256 * 1024;

// The live preview strip: shown or hidden, its width in columns and its
// pixel size, as the emulator's lists name them.
struct PreviewChoice {
    bool shown = true;
    int columns = 0;
    int pixelSize = 0;

    bool operator==(const PreviewChoice&) const = default;
};

// "Текст как рисунок...": what the dialog held when it was last accepted.
// The font's family and style by their names, the capital letters' height
// in rows (4 to 8), the smooth drawing and its threshold (0 to 256).
struct TextPictureChoice {
    std::string text;
    std::string family;
    std::string style;
    int capRows = 0;
    bool smooth = false;
    int threshold = 0;

    bool operator==(const TextPictureChoice&) const = default;
};

struct EditorSettings {
    std::vector<std::filesystem::path> recent; // most recent first
    std::optional<Rect> place;
    std::optional<PreviewChoice> preview;
    std::optional<TextPictureChoice> textPicture;

    bool operator==(const EditorSettings&) const = default;
};

std::filesystem::path settingsFile(const std::filesystem::path& dataFolder);

// Never fails: what cannot be read is left at its default.
EditorSettings parseSettings(std::string_view text);
std::string formatSettings(const EditorSettings& settings);

// A missing or unreadable file gives the defaults.
EditorSettings readSettings(const std::filesystem::path& file);
// Replaces the file whole; false when it cannot be written (the settings
// are then simply not kept).
bool writeSettings(const std::filesystem::path& file, const EditorSettings& settings);

} // namespace lum::editor
