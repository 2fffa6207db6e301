/*
 * Keeps a single due time for the next restart and compiles the document when its owner calls
 * rebuild. Changes of width, start or text move the due time. Then rebuild clears it, checks the
 * whole document and hands a program to the player. Pausing and hiding reach the player directly.
 */
#include "editor/preview/live_preview.h"

#include "editor/compiler/compile_from.h"
#include "editor/compiler/memory_host.h"

namespace lum::preview {

void LivePreview::restartAt(Clock::time_point when) {
    // The newest request replaces the due time: edits at 0 and 30 ms give one restart, at 80 ms.
    // While hidden, nothing falls due.
    if (shown_)
        due_ = when;
}

void LivePreview::setShown(bool shown, Clock::time_point now) {
    if (shown == shown_)
        return;
    shown_ = shown;
    if (shown) {
        // Needs shown_ already set, or restartAt would ignore the call.
        restartAt(now);
    } else {
        due_.reset();
        playingFrom_.reset();
        player_.stop();
    }
}

void LivePreview::setPlayFrom(PlayFrom from, Clock::time_point now) {
    if (from == from_)
        return;
    from_ = from;
    restartAt(now);
}

void LivePreview::setPaused(bool paused) {
    paused_ = paused;
    player_.setPaused(paused);
}

void LivePreview::setWidth(int width, Clock::time_point now) {
    if (width == width_)
        return;
    width_ = width;
    restartAt(now);
}

void LivePreview::documentEdited(Clock::time_point now) {
    restartAt(now + kRestartDelay);
}

void LivePreview::caretInParagraph(std::size_t paragraph, Clock::time_point now) {
    if (caretParagraph_ == paragraph)
        return;
    const bool first = !caretParagraph_;
    caretParagraph_ = paragraph;
    // Playing from the start, the caret does not matter; the first report
    // comes with the document, which restarts the strip anyway.
    if (from_ == PlayFrom::Caret && !first)
        restartAt(now + kRestartDelay);
}

void LivePreview::rebuild(const document::ItemSource& doc, std::size_t caretParagraphItem) {
    due_.reset();
    if (!shown_)
        return;
    // The whole document first: an error anywhere is what the check would
    // report, even after the paragraph played.
    compiler::MemoryHost whole;
    const compiler::CheckResult checked = compiler::Compiler(whole).start(doc);
    compiler::CheckResult result = checked;
    const std::size_t from = from_ == PlayFrom::Start ? 0 : caretParagraphItem;
    compiler::MemoryHost part;
    // Item 0 needs no second compile, as the whole program already starts there.
    if (checked.outcome == compiler::CheckOutcome::Completed && from != 0)
        result = compiler::compileFrom(doc, from, part);
    if (result.outcome == compiler::CheckOutcome::Failed && result.error) {
        error_ = PreviewError{*result.error, result.item, compiler::caretBeforeItem(*result.error),
                              result.field};
        // Leaves playingFrom_ and the player alone, so both still refer to the last program
        // played.
        return;
    }
    error_.reset();
    playingFrom_ = from;
    player_.play(from == 0 ? whole.takeProgram() : part.takeProgram(), width_);
}

} // namespace lum::preview
