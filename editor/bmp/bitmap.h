#pragma once

#include "editor/bmp/colour.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A picture as pixels: (0, 0) is the top-left pixel, every pixel an RGB
// colour (0x00BBGGRR). Any transparency of the source file is dropped.
namespace lum::image {

// What kind of fault stopped a picture file, so that a window can say it in
// its users' words.
enum class ImageProblem {
    Damaged,        // the bytes contradict themselves or end early
    NotBmp,         // no "BM" signature
    Unsupported,    // a valid picture of a kind the decoders do not read
    TooLarge,       // more pixels than kMaxPixels, or a file too large
    Empty,          // a file of no bytes
    NotFound,       //
    IsFolder,       //
    NotRegularFile, // a device, a FIFO, a socket
    ReadOnly,       // a file the user may not write, left as it is
    CannotRead,     // `error()` holds errno
    CannotWrite,    // `error()` holds errno
};

// A picture file that cannot be decoded or encoded; the message says what is
// wrong with it in English (the caller adds the file name), problem() the
// same for a window to say in its own words.
class ImageError : public std::runtime_error {
public:
    explicit ImageError(const std::string& message, ImageProblem problem = ImageProblem::Damaged,
                        int error = 0)
        : std::runtime_error(message), problem_(problem), error_(error) {}
    ImageProblem problem() const { return problem_; }
    int error() const { return error_; }

private:
    ImageProblem problem_;
    int error_;
};

// Decoders refuse pictures with more pixels than this, so that a small file
// claiming a huge size cannot exhaust memory.
inline constexpr std::uint64_t kMaxPixels = 16u * 1024 * 1024;

// The size a picture file's header declares, before any pixel is read: what a
// reader checks against its own limits before it lets the decoder take memory.
struct DeclaredSize {
    std::int64_t width = 0;
    std::int64_t height = 0; // rows, whichever way they are stored
    bool operator==(const DeclaredSize&) const = default;
};

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Colour fill = kBlack);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    Colour pixel(int x, int y) const { return pixels_[index(x, y)]; }
    void setPixel(int x, int y, Colour c) { pixels_[index(x, y)] = c; }

    bool operator==(const Bitmap&) const = default;

private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<Colour> pixels_;
};

} // namespace lum::image
