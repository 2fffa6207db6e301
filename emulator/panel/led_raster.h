#pragma once

#include "common/display/display_width.h"

#include <array>
#include <cstdint>
#include <vector>

// The picture of the sign: round LEDs, 8 rows by N columns, drawn from one
// byte per column (bit 7 the top row, a set bit a lit LED) into an RGB image
// that a window only has to show.
namespace lum::panel {

struct Color {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    // The pixel value of the image: 0xFFRRGGBB (what QImage::Format_RGB32 holds).
    constexpr std::uint32_t pixel() const {
        return 0xFF000000u | (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
    }
    friend constexpr bool operator==(Color, Color) = default;
};

inline constexpr Color kDefaultLedOnColor{255, 0, 0};
inline constexpr Color kDefaultLedOffColor{63, 0, 0};
inline constexpr Color kDefaultLedBackColor{0, 0, 0};

// Pixels row by row, 0xFFRRGGBB each.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};

class LedRaster {
public:
    static constexpr int kMaxColumns = display::kMaxColumns;
    static constexpr int kRows = 8;
    static constexpr int kMinPixelSize = 2;
    static constexpr int kMaxPixelSize = 8;

    LedRaster();

    // The side of one LED in pixels; LEDs sit P + 1 apart. Takes effect for
    // the LED pictures at the next createLeds().
    int pixelSize() const { return pixelSize_; }
    void setPixelSize(int p);

    // How many columns of the buffer are drawn (0..664).
    int columnCount() const { return columnCount_; }
    void setColumnCount(int n);

    Color ledOnColor() const { return ledOn_; }
    Color ledOffColor() const { return ledOff_; }
    Color ledBackColor() const { return ledBack_; }
    void setLedOnColor(Color c) { ledOn_ = c; }
    void setLedOffColor(Color c) { ledOff_ = c; }
    void setLedBackColor(Color c) { ledBack_ = c; }

    std::array<std::uint8_t, kMaxColumns>& columns() { return columns_; }
    const std::array<std::uint8_t, kMaxColumns>& columns() const { return columns_; }

    // Rebuilds the lit and unlit LED pictures from the pixel size and the
    // colours: a disc of the LED colour on the background colour.
    void createLeds();

    // Gives the image a new size and fills it with the background colour.
    void resize(int width, int height);

    // Draws all LEDs of the first N columns into the image, centred across
    // its width, the top row P pixels from the top. LEDs that fall outside
    // the image are cut off.
    void draw();

    const Image& image() const { return image_; }
    const Image& litLed() const { return lit_; }
    const Image& unlitLed() const { return unlit_; }

    // Left edge of column i, the division truncating toward zero.
    int columnX(int i) const;
    int rowY(int r) const { return (pixelSize_ + 1) * r + pixelSize_; }

private:
    void makeLed(Image& led, Color color) const;
    void blit(const Image& led, int x, int y);

    int pixelSize_ = 6;
    int columnCount_ = 64;
    Color ledOn_ = kDefaultLedOnColor;
    Color ledOff_ = kDefaultLedOffColor;
    Color ledBack_ = kDefaultLedBackColor;
    std::array<std::uint8_t, kMaxColumns> columns_{};
    Image image_;
    Image lit_;
    Image unlit_;
};

} // namespace lum::panel
