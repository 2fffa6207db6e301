/*
 * Holds the edited picture, shows it as a magnified grid and paints on it with mouse strokes.
 * Dividing a grid coordinate by kCellSize gives the picture's column or row, both for rendering
 * and for finding the cell under the mouse. PictureGrid changes its own state first and then tells
 * the listener, if one is set. A stroke starts with mouseDown, paints through mouseMove and ends
 * with mouseUp.
 */
#include "editor/imageeditor/picture_grid.h"

#include "editor/bmp/bmp_codec.h"

#include <algorithm>

namespace lum::imageeditor {

// For x = 8 this is a line, and 9 to 15 show column 1. The closing line at x = 8 * width is caught
// by the first test, so no column past the last is asked for.
image::Colour WorkBitmap::pixel(int x, int y) const {
    if (x % kCellSize == 0 || y % kCellSize == 0)
        return kGridColour;
    return picture_.pixel(x / kCellSize, y / kCellSize);
}

void renderWorkArea(const image::Bitmap& picture, int left, int top, int width, int height,
                    std::uint32_t* out, std::ptrdiff_t stride) {
    const auto screen = [](image::Colour c) {
        return (std::uint32_t{image::redOf(c)} << 16) | (std::uint32_t{image::greenOf(c)} << 8) |
               image::blueOf(c);
    };
    const std::uint32_t grid = screen(kGridColour);
    for (int y = top; y < top + height; ++y, out += stride) {
        std::uint32_t* pixel = out;
        if (y % kCellSize == 0) {
            std::fill(pixel, pixel + width, grid);
            continue;
        }
        // Walk cell by cell: one colour look-up per picture pixel.
        const int row = y / kCellSize;
        // The rectangle may start or end within a cell. With left = 5 and width = 10 the row gets
        // 3 pixels of cell 0, the line at 8, then 6 pixels of cell 1.
        int x = left;
        while (x < left + width) {
            const int cell = x / kCellSize;
            const int cellEnd = std::min((cell + 1) * kCellSize, left + width);
            if (x % kCellSize == 0)
                *pixel++ = grid, ++x;
            // False when the rectangle ends on a grid line. At the right border `cell` is one past
            // the last column, and the picture must not be asked for it.
            if (x < cellEnd) {
                pixel = std::fill_n(pixel, cellEnd - x, screen(picture.pixel(cell, row)));
                x = cellEnd;
            }
        }
    }
}

std::optional<Cell> cellAt(int x, int y, int pictureWidth) {
    // A coordinate of -1 becomes 4294967295, and divided by 8 it is still 536870911, beyond any
    // picture's width. One comparison thus covers both sides.
    const auto cx = static_cast<unsigned>(x) / kCellSize;
    const auto cy = static_cast<unsigned>(y) / kCellSize;
    if (cx >= static_cast<unsigned>(pictureWidth) || cy >= static_cast<unsigned>(kPictureHeight))
        return std::nullopt;
    return Cell{static_cast<int>(cx), static_cast<int>(cy)};
}

image::Bitmap normalisedPicture(const image::Bitmap& source) {
    image::Bitmap out(source.width(), kPictureHeight, image::kBlack);
    // A source of 5 rows fills rows 0 to 4, and rows 5 to 7 keep the black they were made with.
    const int rows = std::min(source.height(), kPictureHeight);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < source.width(); ++x)
            out.setPixel(x, y, image::nearestPaletteColour(source.pixel(x, y)));
    }
    return out;
}

// reset must come first: makeNew takes its width and background colour from what reset sets.
PictureGrid::PictureGrid() {
    reset();
    makeNew();
}

void PictureGrid::setWidthBox(int width) {
    widthBox_ = std::clamp(width, kMinWidth, kMaxWidth);
}

// The picture and the modified flag are left as they are; the listener is still told of a
// replacement because the width box changed.
void PictureGrid::reset() {
    drawingColour_ = image::kRed;
    backgroundColour_ = image::kBlack;
    pressedButton_ = MouseButton::None;
    drawing_ = false;
    widthBox_ = kStartWidth;
    if (listener_)
        listener_->coloursChanged();
    pictureReplaced();
}

void PictureGrid::makeNew() {
    picture_ = image::Bitmap(widthBox_, kPictureHeight, backgroundColour_);
    pictureReplaced();
}

void PictureGrid::takePicture(const image::Bitmap& source) {
    picture_ = normalisedPicture(source);
    // Only the box is clamped: a picture 2000 wide stays so, while the box shows 1024.
    setWidthBox(picture_.width());
    pictureReplaced();
}

void PictureGrid::pictureReplaced() {
    if (listener_)
        listener_->pictureReplaced();
}

void PictureGrid::setModified(bool modified) {
    if (modified == modified_)
        return;
    modified_ = modified;
    if (listener_)
        listener_->modificationChanged(modified_);
}

std::optional<Cell> PictureGrid::mouseDown(MouseButton button, int x, int y) {
    // The middle button is stored as None, so the stroke counts as drawing but its moves paint
    // nothing.
    pressedButton_ = button == MouseButton::Middle ? MouseButton::None : button;
    drawing_ = true;
    return mouseMove(x, y);
}

std::optional<Cell> PictureGrid::mouseMove(int x, int y) {
    if (!drawing_ || pressedButton_ == MouseButton::None)
        return std::nullopt;
    // A point outside the picture paints nothing but does not end the stroke, which goes on once
    // the mouse is back inside.
    const auto cell = cellAt(x, y, picture_.width());
    if (!cell)
        return std::nullopt;
    const image::Colour colour =
        pressedButton_ == MouseButton::Left ? drawingColour_ : backgroundColour_;
    picture_.setPixel(cell->x, cell->y, colour);
    setModified(true);
    return cell;
}

void PictureGrid::mouseUp() {
    pressedButton_ = MouseButton::None;
    drawing_ = false;
}

void PictureGrid::paletteClick(MouseButton button, image::Colour colour) {
    if (button == MouseButton::Left)
        drawingColour_ = colour;
    else if (button == MouseButton::Right)
        backgroundColour_ = colour;
    else
        return;
    if (listener_)
        listener_->coloursChanged();
}

} // namespace lum::imageeditor
