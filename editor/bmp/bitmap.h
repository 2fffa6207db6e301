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
// its users' words (the image editor's picture_messages.h).
enum class ImageProblem {
    Damaged,        // the bytes contradict themselves or end early
    NotBmp,         // no "BM" signature
    Unsupported,    // a valid picture of a kind the decoders do not read
    TooLarge,       // more pixels or bytes than a reader takes; `size()` when known
    Empty,          // a file of no bytes
    NotFound,       //
    IsFolder,       //
    NotRegularFile, // a device, a FIFO, a socket
    ReadOnly,       // a file the user may not write, left as it is
    CannotRead,     // `error()` holds errno
    CannotWrite,    // `error()` holds errno
    // Images of other kinds, read for bringing down to 8 rows:
    NotImage,          // no reader knows the bytes
    Unreadable,        // the reader knows them but fails; the message says how
    NoPixels,          // a width or a height of 0
    BadCompression,    // a compressed drawing that does not unpack
    DrawingUnfinished, // a drawing that ends inside a tag, comment or declaration
    DrawingDamaged,    // a tag no XML reader takes
    DrawingTooComplex, // more elements than `limit()`
};

// The size a picture file's header declares, before any pixel is read: what a
// reader checks against its own limits before it lets the decoder take memory.
struct DeclaredSize {
    std::int64_t width = 0;
    std::int64_t height = 0; // rows, whichever way they are stored
    bool operator==(const DeclaredSize&) const = default;
};

// A picture file that cannot be decoded or encoded; the message says what is
// wrong with it in English (the caller adds the file name), problem() the
// same as a kind, with the errno and the values a window needs to say it in
// its own words.
class ImageError : public std::runtime_error {
public:
    explicit ImageError(const std::string& message, ImageProblem problem = ImageProblem::Damaged,
                        int error = 0)
        : std::runtime_error(message), problem_(problem), error_(error) {}
    // A picture too large, with the size it has.
    ImageError(const std::string& message, DeclaredSize size)
        : std::runtime_error(message), problem_(ImageProblem::TooLarge), size_(size) {}
    // A fault about a count against a limit (DrawingTooComplex).
    static ImageError overLimit(const std::string& message, ImageProblem problem,
                                std::int64_t limit) {
        ImageError e(message, problem);
        e.limit_ = limit;
        return e;
    }

    ImageProblem problem() const { return problem_; }
    int error() const { return error_; }
    // The size of a picture too large, where the reader knew it; else zero.
    DeclaredSize size() const { return size_; }
    std::int64_t limit() const { return limit_; }

private:
    ImageProblem problem_;
    int error_ = 0;
    DeclaredSize size_;
    std::int64_t limit_ = 0;
};

// Decoders refuse pictures with more pixels than this, so that a small file
// claiming a huge size cannot exhaust memory.
inline constexpr std::uint64_t kMaxPixels = 16u * 1024 * 1024;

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
