/*
 * Presses a button only when both colours of the caret's style, text and background, equal that
 * button's pair.
 */
#include "editor/commands/colour_buttons.h"

namespace lum::editor {

namespace {
bool shows(const document::TextStyle& s, const ColourPair& p) {
    return s.color == p.text && s.background == p.background;
}
} // namespace

PressedButtons pressedButtons(const document::TextStyle& caretStyle) {
    return {shows(caretStyle, kRedPair), shows(caretStyle, kBlackOnRedPair)};
}

} // namespace lum::editor
