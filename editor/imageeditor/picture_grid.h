#pragma once

#include "editor/bmp/bitmap.h"
#include "editor/bmp/colour.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// The picture being drawn and its magnified grid: the pixels, the two colours
// a stroke paints with, the width box and what a mouse stroke on the grid
// does. The window only turns its mouse events into these calls and paints
// what this holds.
namespace lum::imageeditor {

inline constexpr int kPictureHeight = 8; // as high as the sign
inline constexpr int kMinWidth = 1;
inline constexpr int kMaxWidth = 1024; // the widest New makes; a file may be wider
inline constexpr int kStartWidth = 8;
inline constexpr int kCellSize = 8; // one picture pixel on the grid, with its line
inline constexpr image::Colour kGridColour = 0x808080;

enum class MouseButton { None, Left, Right, Middle };

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

// A picture pixel.
struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
};

// The magnified grid as a bitmap of (8·W + 1) by 65 pixels: grey lines on
// every multiple of 8, each cell's inner 7 by 7 square in its pixel's colour.
// It is worked out from the picture on demand, so that a picture thousands of
// columns wide costs no second copy, and the window paints only what shows.
class WorkBitmap {
public:
    explicit WorkBitmap(const image::Bitmap& picture) : picture_(picture) {}

    int width() const { return picture_.width() * kCellSize + 1; }
    int height() const { return kPictureHeight * kCellSize + 1; }
    image::Colour pixel(int x, int y) const;

private:
    const image::Bitmap& picture_;
};

// A rectangle of the work bitmap, as the window paints it: `out` receives
// `width` by `height` pixels from (left, top) on, row after row, `stride`
// pixels apart, each as 0x00RRGGBB (the order screens use). The rectangle
// must lie inside the bitmap.
void renderWorkArea(const image::Bitmap& picture, int left, int top, int width, int height,
                    std::uint32_t* out, std::ptrdiff_t stride);

// The cell under a point of the work bitmap. The point is taken as unsigned,
// so points left of or above the bitmap fall far outside it, and a point on a
// grid line belongs to the cell right of or below it.
std::optional<Cell> cellAt(int x, int y, int pictureWidth);

// The picture as this editor keeps it: every pixel one of the 16 colours a
// 4-bit bitmap holds, exactly 8 rows (rows below row 7 cut off, missing rows
// added in black at the bottom).
image::Bitmap normalisedPicture(const image::Bitmap& source);

// Told of each change the window shows, so that the window follows the grid
// instead of each command refreshing it.
class PictureGridListener {
public:
    virtual ~PictureGridListener() = default;
    // A picture of its own (new, opened, taken over) or the width box reset.
    virtual void pictureReplaced() = 0;
    virtual void modificationChanged(bool modified) = 0;
    // The drawing or the background colour.
    virtual void coloursChanged() = 0;
};

class PictureGrid {
public:
    PictureGrid();

    // One listener at most; nullptr for none.
    void setListener(PictureGridListener* listener) { listener_ = listener; }

    const image::Bitmap& picture() const { return picture_; }
    int pictureWidth() const { return picture_.width(); }
    WorkBitmap workBitmap() const { return WorkBitmap(picture_); }
    // The preview shows the picture stretched to twice its size.
    Size previewSize() const { return {2 * picture_.width(), 2 * kPictureHeight}; }

    // The width box: what the next New makes. The box holds 1 to 1024.
    int widthBox() const { return widthBox_; }
    void setWidthBox(int width);

    image::Colour drawingColour() const { return drawingColour_; }
    image::Colour backgroundColour() const { return backgroundColour_; }
    MouseButton pressedButton() const { return pressedButton_; }
    bool drawing() const { return drawing_; }
    bool modified() const { return modified_; }
    void clearModified() { setModified(false); }
    // A picture made for the user (from a text, an image) is
    // new drawing, not yet saved anywhere.
    void markModified() { setModified(true); }

    // The window's start state: red on black, no stroke, the width box at 8.
    // (The window then runs New.)
    void reset();
    // A new picture, the width box's width, in the background colour.
    void makeNew();
    // Takes a picture from a file or the document as the one edited; the
    // width box shows its width, up to 1024. The modified flag stays.
    void takePicture(const image::Bitmap& source);

    // A stroke: the button pressed on the work bitmap at (x, y), moves while
    // it is held, and its release. Each returns the cell it painted, if any.
    std::optional<Cell> mouseDown(MouseButton button, int x, int y);
    std::optional<Cell> mouseMove(int x, int y);
    void mouseUp();

    // A click on a palette square of colour `colour`: the left button makes it
    // the drawing colour, the right button the background colour.
    void paletteClick(MouseButton button, image::Colour colour);

private:
    void setModified(bool modified);
    void pictureReplaced();

    PictureGridListener* listener_ = nullptr;
    image::Bitmap picture_;
    int widthBox_ = kStartWidth;
    image::Colour drawingColour_ = image::kRed;
    image::Colour backgroundColour_ = image::kBlack;
    MouseButton pressedButton_ = MouseButton::None;
    bool drawing_ = false;
    bool modified_ = false;
};

} // namespace lum::imageeditor
