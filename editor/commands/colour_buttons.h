#pragma once

#include "editor/bmp/colour.h"
#include "editor/document/document.h"

// The two colour combinations of the value bar and which of them the text at
// the caret shows.
namespace lum::editor {

struct ColourPair {
    image::Colour text;
    image::Colour background;
};

inline constexpr ColourPair kRedPair{image::kRed, image::kNoColour};
inline constexpr ColourPair kBlackOnRedPair{image::kBlack, image::kRed};

struct PressedButtons {
    bool red = false;
    bool blackOnRed = false;
    bool operator==(const PressedButtons&) const = default;
};

// A button shows pressed exactly when the caret's style has its colours;
// text of any other colours leaves both released.
PressedButtons pressedButtons(const document::TextStyle& caretStyle);

} // namespace lum::editor
