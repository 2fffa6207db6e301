#pragma once

#include "editor/compiler/compiler.h"
#include "editor/document/item_source.h"
#include "editor/preview/preview_player.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

// The live preview without a window: when the strip restarts, from where,
// and what it shows while the document has an error. The window tells it
// of edits and caret moves with the time they happened, asks when the next
// restart is due, and hands it the document then; the program it compiles
// in memory goes to a ProgramPlayer.
namespace lum::preview {

using Clock = std::chrono::steady_clock;

// Where playing starts: the caret's paragraph, or the start of the message.
enum class PlayFrom { Caret, Start };

// An error the check would report, shown beside the strip.
struct PreviewError {
    compiler::DocumentError error;
    std::size_t item = 0;     // the faulty item, in the document handed to rebuild()
    bool caretBefore = false; // shown by the caret before the item, else by selecting it
    std::string field;        // NoFieldValue: the field's name

    bool operator==(const PreviewError&) const = default;
};

class LivePreview {
public:
    // The pause in typing after which the strip restarts.
    static constexpr std::chrono::milliseconds kRestartDelay{50};
    static constexpr int kDefaultWidth = 128;

    explicit LivePreview(ProgramPlayer& player) : player_(player) {}

    // A hidden strip compiles and plays nothing; shown again, it restarts at
    // once.
    void setShown(bool shown, Clock::time_point now);
    bool shown() const { return shown_; }

    void setPlayFrom(PlayFrom from, Clock::time_point now);
    PlayFrom playFrom() const { return from_; }
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // Columns of the display, a multiple of 8 from 8 to 664.
    void setWidth(int width, Clock::time_point now);
    int width() const { return width_; }

    // Any change of the document.
    void documentEdited(Clock::time_point now);
    // The caret stands in paragraph `paragraph`; moving to another one
    // restarts the strip from there.
    void caretInParagraph(std::size_t paragraph, Clock::time_point now);

    // When the strip restarts next: kRestartDelay after the last change, or
    // nothing to do.
    std::optional<Clock::time_point> restartDue() const { return due_; }
    bool restartIsDue(Clock::time_point now) const { return due_ && now >= *due_; }

    // Checks `doc` as the check would and, when it has no error, plays it
    // from `caretParagraphItem` (the first item of the caret's paragraph) or
    // from its start. On an error the last good program plays on, dimmed.
    void rebuild(const document::ItemSource& doc, std::size_t caretParagraphItem);

    // The error of the last rebuild, if any; the strip is dimmed meanwhile.
    const std::optional<PreviewError>& error() const { return error_; }
    bool dimmed() const { return error_.has_value(); }
    // The first item the program playing starts from.
    std::optional<std::size_t> playingFrom() const { return playingFrom_; }

private:
    void restartAt(Clock::time_point when);

    ProgramPlayer& player_;
    bool shown_ = true;
    PlayFrom from_ = PlayFrom::Caret;
    bool paused_ = false;
    int width_ = kDefaultWidth;
    std::optional<std::size_t> caretParagraph_;
    std::optional<Clock::time_point> due_;
    std::optional<PreviewError> error_;
    std::optional<std::size_t> playingFrom_;
};

} // namespace lum::preview
