#pragma once

#include "editor/bmp/bitmap.h"
#include "editor/imageeditor/grey_image.h"

// Any picture brought down to the sign's 8 rows of lit and unlit LEDs: an
// image scaled or cropped, a text drawn by a font fitted by its letters.
// Dark counts as lit, as ink on paper; `invert` turns that round.
namespace lum::imageeditor {

inline constexpr int kDefaultThreshold = 128;

enum class Fit {
    Scale, // the whole image, 8 rows high, its proportions kept
    Crop,  // pixel for pixel, the middle 8 rows
};

enum class Shading {
    Threshold, // lit where darker than the threshold
    Dither,    // an ordered pattern, so that greys come out as shades
};

struct RowsOptions {
    Fit fit = Fit::Scale;
    Shading shading = Shading::Threshold;
    int threshold = kDefaultThreshold; // 0 lights nothing, 256 everything
    bool invert = false;
};

// The width an image `width` by `height` takes at 8 rows with its
// proportions kept: at least 1, at most the editor's widest new picture.
int scaledWidth(int width, int height);
int scaledWidth(double width, double height);

// The part of an image a frame dragged between two points of its view
// covers, the view showing the image `scale` times its size: in the image's
// pixels, whole pixels, within the image, at least one pixel each way.
Area frameArea(double x0, double y0, double x1, double y1, double scale, int width, int height);

// The columns a part of an image takes at 8 rows: with its proportions kept
// (Scale), or its own width (Crop); 1 to 1024.
int frameColumns(Area area, Fit fit);

// A part of an image brought to 8 rows of grey: the whole part `columns`
// wide (Scale: 1 to 1024, its proportions kept when `columns` is
// frameColumns), or its middle 8 rows pixel for pixel (Crop, `columns`
// unused).
GreyImage frameRows(const GreyImage& image, Area area, Fit fit, int columns);

// Each pixel of an 8-row grey picture as lit (red) or unlit (black). With
// dithering, the threshold moves the whole pattern: higher lights more.
image::Bitmap shade(const GreyImage& rows, Shading shading, int threshold, bool invert);

// The whole of an image brought to 8 rows of grey, at most 1024 columns wide:
// the costly half of imageToRows, done once while the shading is tried out.
GreyImage imageRows(const GreyImage& image, Fit fit);

// An image as an 8-row picture: shade(imageRows(image, fit), ...).
image::Bitmap imageToRows(const GreyImage& image, const RowsOptions& options);

// A text drawn dark on white by a font, larger than the sign by any factor,
// with where its letters stand: the baseline's row and the height of capital
// letters and of descenders, in the raster's pixels.
struct TextRaster {
    GreyImage coverage;
    double baseline = 0;
    double capHeight = 0;
    double descent = 0;
};

inline constexpr int kDefaultCapRows = 6;
// A smoothly drawn letter's stem about one LED wide mostly falls across two
// pixels, each partly covered: a third covered lights them, where half would
// lose the stem.
inline constexpr int kDefaultTextThreshold = 170;
inline constexpr int kMinCapRows = 4;

// The text fitted to 8 rows: capital letters `capRows` rows high (4 to 8)
// standing on the baseline, what hangs below it in the rows left under it as
// far as the font's descent needs them, the rest above for accents. As wide
// as the text, at most 1024 columns.
image::Bitmap textToRows(const TextRaster& text, int capRows, int threshold);

} // namespace lum::imageeditor
