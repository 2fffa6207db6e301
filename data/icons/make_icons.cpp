// Draws the programs' icons, a small LED sign each, as SVG and as PNG in the
// sizes desktops ask for: one description, so every size shows the same
// picture. Run at build time: make_icons OUTPUT_FOLDER writes
// OUTPUT_FOLDER/hicolor/{scalable,NxN}/CONTEXT/NAME.{svg,png}, CONTEXT being
// "apps" for the programs and "mimetypes" for their documents.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <png.h>
#include <string>
#include <vector>

namespace {

// On a 256-unit square: a rounded square framed by a rim, and a 7 x 7 grid
// of LEDs on it, lit where the pattern has '#'. The rim is 16 units, one
// pixel at 16 pixels, so even the smallest icon keeps its outline; the LEDs
// lie on whole pixels from 16 pixels up (a pitch of 2 there, 3 at 24).
constexpr double kSide = 256;
constexpr double kCorner = 34; // round enough, yet the corner LEDs stay clear of the rim
constexpr double kRim = 16;
constexpr double kMargin = 16;
constexpr int kGrid = 7;
constexpr double kPitch = (kSide - 2 * kMargin) / kGrid;
constexpr double kRadius = kPitch * 0.45;

struct Rgb {
    int r, g, b;
};

// A program is the sign itself: dark, with a light rim that sets it off from
// a dark panel while the dark body stands out on a light one. A document is a
// light page with a grey rim, the lit rows of its message in red.
struct Look {
    Rgb rim, body, lit, unlit;
};
constexpr Look kSign{{236, 236, 236}, {30, 26, 26}, {255, 56, 40}, {72, 22, 20}};
constexpr Look kPage{{112, 112, 112}, {250, 250, 250}, {224, 20, 20}, {236, 214, 214}};

struct Icon {
    const char* name;
    const char* context;
    const Look& look;
    std::array<const char*, kGrid> pattern;
};

// The editor: a letter and the text cursor beside it. The emulator: the
// play sign of a preview. A source document: lines of a message.
const Icon kIcons[] = {
    {"lumcraft8",
     "apps",
     kSign,
     {"..#....", ".#.#...", "#...#.#", "#####.#", "#...#.#", "#...#.#", "......."}},
    {"lumsim8",
     "apps",
     kSign,
     {".......", ".#.....", ".###...", ".#####.", ".###...", ".#.....", "......."}},
    {"application-x-lumcraft8-source",
     "mimetypes",
     kPage,
     {".......", "######.", ".......", "#####..", ".......", "######.", "......."}},
};

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

double ledX(int column) {
    return kMargin + kPitch * (column + 0.5);
}

std::string hex(Rgb c) {
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
    return s;
}

std::string svg(const Icon& icon) {
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                      "viewBox=\"0 0 256 256\">\n";
    out += "  <rect x=\"0\" y=\"0\" width=\"256\" height=\"256\" rx=\"" +
           std::to_string(int(kCorner)) + "\" fill=\"" + hex(icon.look.rim) + "\"/>\n";
    char body[160];
    std::snprintf(body, sizeof body,
                  "  <rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>\n",
                  kRim, kRim, kSide - 2 * kRim, kSide - 2 * kRim, kCorner - kRim,
                  hex(icon.look.body).c_str());
    out += body;
    for (int row = 0; row < kGrid; ++row)
        for (int col = 0; col < kGrid; ++col) {
            char circle[160];
            std::snprintf(
                circle, sizeof circle, "  <circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\"/>\n",
                ledX(col), ledX(row), kRadius,
                hex(icon.pattern[row][col] == '#' ? icon.look.lit : icon.look.unlit).c_str());
            out += circle;
        }
    out += "</svg>\n";
    return out;
}

// Within the rounded square `inset` units inside the icon's edge.
bool insideRounded(double x, double y, double inset) {
    const double corner = kCorner - inset;
    if (x < inset || y < inset || x > kSide - inset || y > kSide - inset)
        return false;
    const double cx = std::clamp(x, inset + corner, kSide - inset - corner);
    const double cy = std::clamp(y, inset + corner, kSide - inset - corner);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= corner * corner;
}

// The colour at a point of the 256-unit square, or nothing outside the body.
bool colourAt(const Icon& icon, double x, double y, Rgb& out) {
    if (!insideRounded(x, y, 0))
        return false;
    out = icon.look.rim;
    if (!insideRounded(x, y, kRim))
        return true;
    out = icon.look.body;
    const int col = int((x - kMargin) / kPitch);
    const int row = int((y - kMargin) / kPitch);
    if (col >= 0 && col < kGrid && row >= 0 && row < kGrid) {
        const double dx = x - ledX(col);
        const double dy = y - ledX(row);
        if (dx * dx + dy * dy <= kRadius * kRadius)
            out = icon.pattern[row][col] == '#' ? icon.look.lit : icon.look.unlit;
    }
    return true;
}

// Each pixel averages 8 x 8 samples, so small sizes stay smooth.
std::vector<unsigned char> raster(const Icon& icon, int size) {
    constexpr int kSamples = 8;
    std::vector<unsigned char> rgba(static_cast<std::size_t>(size * size * 4));
    const double unit = kSide / size;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    Rgb c{};
                    if (colourAt(icon, (px + (sx + 0.5) / kSamples) * unit,
                                 (py + (sy + 0.5) / kSamples) * unit, c)) {
                        r += c.r, g += c.g, b += c.b, a += 1;
                    }
                }
            unsigned char* p = &rgba[static_cast<std::size_t>((py * size + px) * 4)];
            if (a > 0) {
                p[0] = static_cast<unsigned char>(std::lround(r / a));
                p[1] = static_cast<unsigned char>(std::lround(g / a));
                p[2] = static_cast<unsigned char>(std::lround(b / a));
            }
            p[3] = static_cast<unsigned char>(std::lround(255 * a / (kSamples * kSamples)));
        }
    return rgba;
}

bool writePng(const std::filesystem::path& path, int size, const std::vector<unsigned char>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(size);
    image.height = static_cast<png_uint_32>(size);
    image.format = PNG_FORMAT_RGBA;
    if (png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) == 0) {
        std::fprintf(stderr, "make_icons: %s: %s\n", path.c_str(), image.message);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icons OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path root = std::filesystem::path(argv[1]) / "hicolor";
    for (const Icon& icon : kIcons) {
        const auto scalable = root / "scalable" / icon.context;
        std::filesystem::create_directories(scalable);
        std::ofstream(scalable / (std::string(icon.name) + ".svg")) << svg(icon);
        for (int size : kSizes) {
            const auto folder =
                root / (std::to_string(size) + "x" + std::to_string(size)) / icon.context;
            std::filesystem::create_directories(folder);
            if (!writePng(folder / (std::string(icon.name) + ".png"), size, raster(icon, size)))
                return 1;
        }
    }
    return 0;
}
