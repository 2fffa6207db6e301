/*
 * Turns grey pictures into 8-row pictures of red and black pixels. For an image, frameColumns
 * picks the width, frameRows resamples the chosen part to 8 grey rows, and shade decides each
 * pixel; imageRows and imageToRows chain these over the whole image. textToRows works out its own
 * area from the baseline and letter heights, then uses the same resampling and shading. Empty
 * input gives a picture of the least width, not an error.
 */
#include "editor/imageeditor/eight_rows.h"

#include "editor/imageeditor/picture_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace lum::imageeditor {
namespace {

// The 8 × 8 Bayer matrix: each level 0..63 once, spread so that any
// threshold lights an even pattern.
constexpr std::array<std::array<int, 8>, 8> kBayer = {{
    {0, 32, 8, 40, 2, 34, 10, 42},
    {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38},
    {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},
    {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37},
    {63, 31, 55, 23, 61, 29, 53, 21},
}};

// Where the dither pattern's levels sit around the threshold: at the default
// threshold, level 0..63 of the matrix stands for grey 2, 6, … 254.
int ditherThreshold(int x, int y, int threshold) {
    // The matrix repeats every 8 pixels both ways. At x 1, y 0 it holds 32, so the limit is 130 at
    // the default threshold and 140 at 138.
    return kBayer[static_cast<std::size_t>(y % 8)][static_cast<std::size_t>(x % 8)] * 4 + 2 +
           (threshold - kDefaultThreshold);
}

} // namespace

int scaledWidth(int width, int height) {
    return scaledWidth(static_cast<double>(width), static_cast<double>(height));
}

int scaledWidth(double width, double height) {
    // Written as negations so that NaN ends here too.
    if (!(width > 0) || !(height > 0))
        return kMinWidth;
    // 100 by 20 gives 100 * 8 / 20 = 40 columns. The upper bound is applied before rounding, so an
    // extreme ratio cannot leave the range of long.
    const double exact = std::min(width * kPictureHeight / height, double(kMaxWidth));
    return static_cast<int>(std::clamp(std::lround(exact), long{kMinWidth}, long{kMaxWidth}));
}

Area frameArea(double x0, double y0, double x1, double y1, double scale, int width, int height) {
    if (!(scale > 0) || width <= 0 || height <= 0)
        return {};
    // Whole pixels: every pixel the frame touches, so that a frame drawn
    // round a letter keeps all of it.
    const auto span = [scale](double a, double b, int size) {
        // Dragging from 3 to 9 at scale 4 gives 0.75 to 2.25, so pixels 0 to 3, in either
        // direction of the drag. Stopping at size - 1 leaves room for the one pixel the next line
        // guarantees.
        const double from = std::clamp(std::floor(std::min(a, b) / scale), 0.0, size - 1.0);
        const double to = std::clamp(std::ceil(std::max(a, b) / scale), from + 1, double(size));
        return std::pair(from, to);
    };
    const auto [left, right] = span(x0, x1, width);
    const auto [top, bottom] = span(y0, y1, height);
    return {left, top, right - left, bottom - top};
}

int frameColumns(Area area, Fit fit) {
    if (fit == Fit::Scale)
        return scaledWidth(area.width, area.height);
    return static_cast<int>(
        std::clamp(std::lround(std::ceil(area.width)), long{kMinWidth}, long{kMaxWidth}));
}

GreyImage frameRows(const GreyImage& image, Area area, Fit fit, int columns) {
    if (image.empty() || !(area.width > 0) || !(area.height > 0))
        return GreyImage(kMinWidth, kPictureHeight);
    if (fit == Fit::Scale)
        return resample(image, area, std::clamp(columns, kMinWidth, kMaxWidth), kPictureHeight);
    const int width = frameColumns(area, Fit::Crop);
    // The middle rows; a part lower than 8 rows stands in the middle.
    const double top = area.top + std::trunc((area.height - kPictureHeight) / 2);
    // The area has the size of the output, so nothing is scaled. For a part 21 rows high the top
    // moves down by 6; for one 5 rows high trunc(-1.5) is -1, so the area starts one row above the
    // part.
    return resample(image, {area.left, top, double(width), double(kPictureHeight)}, width,
                    kPictureHeight);
}

image::Bitmap shade(const GreyImage& rows, Shading shading, int threshold, bool invert) {
    // At least one column, even for an empty grey picture; rows it does not have stay black.
    image::Bitmap picture(std::max(rows.width(), 1), kPictureHeight, image::kBlack);
    for (int y = 0; y < std::min(rows.height(), kPictureHeight); ++y)
        for (int x = 0; x < rows.width(); ++x) {
            const int level = invert ? 255 - rows.level(x, y) : rows.level(x, y);
            const int limit =
                shading == Shading::Dither ? ditherThreshold(x, y, threshold) : threshold;
            // Strictly below: with plain threshold shading, 0 lights nothing and 256 lights even
            // level 255.
            if (level < limit)
                picture.setPixel(x, y, image::kRed);
        }
    return picture;
}

GreyImage imageRows(const GreyImage& image, Fit fit) {
    const Area whole{0, 0, double(image.width()), double(image.height())};
    return frameRows(image, whole, fit, frameColumns(whole, fit));
}

image::Bitmap imageToRows(const GreyImage& image, const RowsOptions& options) {
    return shade(imageRows(image, options.fit), options.shading, options.threshold, options.invert);
}

image::Bitmap textToRows(const TextRaster& text, int capRows, int threshold) {
    // Clamped before it is used as a divisor below, so it cannot be 0.
    capRows = std::clamp(capRows, kMinCapRows, kPictureHeight);
    if (text.coverage.empty() || text.capHeight <= 0)
        return shade(GreyImage(kMinWidth, kPictureHeight), Shading::Threshold, threshold, false);
    // Raster pixels per row of the result: capitals 60 high on 5 rows give 12.
    const double rowHeight = text.capHeight / capRows;
    // Continuing that example, a descent of 18 is 1.5 rows, rounded to 2 of the 3 rows left. One
    // row remains above, and the area starts 6 * 12 = 72 pixels over the baseline, which puts the
    // baseline exactly on a row boundary.
    const int descentRows = std::clamp(static_cast<int>(std::lround(text.descent / rowHeight)), 0,
                                       kPictureHeight - capRows);
    const int rowsAbove = kPictureHeight - capRows - descentRows;
    const double top = text.baseline - (capRows + rowsAbove) * rowHeight;
    // The small subtraction keeps a quotient that rounding left just above a whole number from
    // adding an extra column.
    const int width =
        std::clamp(static_cast<int>(std::ceil(text.coverage.width() / rowHeight - 1e-9)), kMinWidth,
                   kMaxWidth);
    // Both sides of the area use rowHeight, so letters keep their proportions; a width rounded up
    // extends the area past the raster instead of stretching the text.
    const GreyImage rows =
        resample(text.coverage, {0, top, width * rowHeight, kPictureHeight * rowHeight}, width,
                 kPictureHeight);
    return shade(rows, Shading::Threshold, threshold, false);
}

} // namespace lum::imageeditor
