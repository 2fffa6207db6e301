/*
 * Encodes frames as an animated GIF with giflib and hands the bytes on in pieces. begin() opens
 * the encoder and writes the header, palette and loop marker, frame() adds one or more images, and
 * end() closes the file; they must come in that order, as begin() sets the gif_ and palette_ the
 * others use. The library writes through a callback into pending_, which flush() empties into
 * output_ outside any library call. Library errors become exceptions through check() and fail().
 */
#include "tools/render/gif_sink.h"

#include <algorithm>
#include <gif_lib.h>
#include <stdexcept>
#include <string>

namespace lum::render {
namespace {

// The GIF's delay field holds up to 655.35 s.
constexpr std::int64_t kMaxDelayCs = 65535;

GifFileType* file(void* p) {
    return static_cast<GifFileType*>(p);
}

[[noreturn]] void fail(const char* step, int code) {
    const char* why = GifErrorString(code);
    throw std::runtime_error(std::string("cannot encode the GIF (") + step +
                             "): " + (why ? why : "unknown error"));
}

void check(GifFileType* gif, int result, const char* step) {
    if (result != GIF_OK)
        fail(step, gif->Error);
}

} // namespace

// gif_ is still set only when end() was not reached. Closing frees the encoder; what it still
// writes lands in pending_ and is dropped, and the error is ignored because a destructor must not
// throw.
GifSink::~GifSink() {
    if (gif_) {
        int error = 0;
        EGifCloseFile(file(gif_), &error);
    }
}

void GifSink::flush() {
    if (!pending_.empty())
        output_(pending_);
    pending_.clear();
}

void GifSink::begin(int width, int height, const Palette& palette) {
    palette_ = palette;
    pending_.clear();
    int error = 0;
    // Only collected here: the output may throw, and an exception must not
    // pass through the library's C code.
    const OutputFunc collect = [](GifFileType* f, const GifByteType* data, int length) {
        static_cast<GifSink*>(f->UserData)
            ->pending_.append(reinterpret_cast<const char*>(data),
                              static_cast<std::size_t>(length));
        return length;
    };
    GifFileType* gif = EGifOpen(this, collect, &error);
    if (!gif)
        fail("open", error);
    // Stored before the first check(), so the destructor frees the encoder if a later step throws.
    gif_ = gif;
    // Extensions need GIF89a, and the version goes out with the screen descriptor, so it is set
    // before that.
    EGifSetGifVersion(gif, true);

    // Four entries, the smallest table LZW codes of two bits allow; the
    // unused ones stay black.
    GifColorType colors[4] = {};
    for (int i = 0; i < palette.size(); ++i) {
        const panel::Color c = palette.colors()[static_cast<std::size_t>(i)];
        colors[i] = {c.r, c.g, c.b};
    }
    ColorMapObject* map = GifMakeMapObject(4, colors);
    if (!map)
        fail("palette", E_GIF_ERR_NOT_ENOUGH_MEM);
    const int put = EGifPutScreenDesc(gif, width, height, 2, 0, map);
    // The library keeps its own copy of the map. It is freed before the check so that a throw does
    // not leak it.
    GifFreeMapObject(map);
    check(gif, put, "screen");

    // Loop forever.
    static const GifByteType kNetscape[] = "NETSCAPE2.0";
    // Sub-block number 1, then a 16-bit repeat count, low byte first; 0 means without end.
    static const GifByteType kLoop[] = {1, 0, 0};
    check(gif, EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE), "loop");
    check(gif, EGifPutExtensionBlock(gif, 11, kNetscape), "loop");
    check(gif, EGifPutExtensionBlock(gif, 3, kLoop), "loop");
    check(gif, EGifPutExtensionTrailer(gif), "loop");
}

void GifSink::putFrame(const panel::Image& image, Rect r, int delayCs) {
    GifFileType* gif = file(gif_);
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delayCs;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const std::size_t n = EGifGCBToExtension(&control, extension);
    check(gif, EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), extension),
          "frame delay");
    check(gif, EGifPutImageDesc(gif, r.x, r.y, r.width, r.height, false, nullptr), "frame");
    row_.resize(static_cast<std::size_t>(r.width));
    for (int y = r.y; y < r.y + r.height; ++y) {
        // Start of the rectangle's part of row y; r must lie inside the image.
        const std::uint32_t* src =
            &image.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                          static_cast<std::size_t>(r.x)];
        for (int x = 0; x < r.width; ++x)
            row_[static_cast<std::size_t>(x)] = palette_->index(src[x]);
        check(gif, EGifPutLine(gif, row_.data(), r.width), "frame");
    }
}

void GifSink::frame(const panel::Image& image, Rect changed, std::int64_t delayMs) {
    std::int64_t cs = delayMs / 10;
    if (changed.empty())
        changed = {0, 0, 1, 1};
    // A picture held longer than the field allows goes on as one unchanged
    // pixel for the rest, no piece shorter than 20 ms.
    bool first = true;
    do {
        // For example, 65536 units become 65534 and 2, not 65535 and 1, so the last piece still
        // lasts 20 ms. The loop tests at its end, so a frame with no delay is written too.
        const std::int64_t piece = cs <= kMaxDelayCs ? cs : std::min(kMaxDelayCs, cs - 2);
        putFrame(image, first ? changed : Rect{0, 0, 1, 1}, static_cast<int>(piece));
        cs -= piece;
        first = false;
    } while (cs > 0);
    if (pending_.size() >= kPieceBytes)
        flush();
}

void GifSink::end() {
    int error = 0;
    GifFileType* gif = file(gif_);
    // Cleared before closing, so the destructor does not close the encoder again when this fails.
    gif_ = nullptr;
    if (EGifCloseFile(gif, &error) != GIF_OK)
        fail("close", error);
    // Closing writes the GIF's trailer, so the last flush comes after it.
    flush();
}

} // namespace lum::render
