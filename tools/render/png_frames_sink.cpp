/*
 * Writes each frame as a palette PNG into a work folder and renames that folder to the target at
 * the end. begin() checks the target and creates the folder and its list, frame() adds a picture
 * and a list line, and end() closes the list and renames. Until end() sets done_, the destructor
 * deletes the work folder, so an exception at any step cleans up once the sink is destroyed.
 */
#include "tools/render/png_frames_sink.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <png.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace lum::render {
namespace {

// Five digits are the minimum, not a limit: number 100000 gives frame100000.png. From there on
// names no longer sort in playing order, but frames.txt still lists them in it.
std::string frameName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "frame%05d.png", n);
    return name;
}

} // namespace

PngFramesSink::PngFramesSink(std::filesystem::path target) : target_(std::move(target)) {}

PngFramesSink::~PngFramesSink() {
    // work_ is set only once the folder exists, so an empty path means there is nothing to remove.
    if (!done_ && !work_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(work_, ec);
    }
}

void PngFramesSink::begin(int, int, const Palette& palette) {
    palette_ = palette;
    std::error_code ec;
    if (std::filesystem::exists(target_, ec) &&
        (!std::filesystem::is_directory(target_, ec) || !std::filesystem::is_empty(target_, ec)))
        throw std::runtime_error(target_.string() + " exists and is not an empty folder");
    // The new folder goes beside the target, on the same file system, so the
    // final rename cannot fail half-way.
    std::filesystem::path parent = target_.parent_path();
    // A bare name such as "out" has no parent path; the pattern then becomes "./.out.XXXXXX".
    if (parent.empty())
        parent = ".";
    std::string pattern = (parent / ("." + target_.filename().string() + ".XXXXXX")).string();
    // mkdtemp replaces the X's in place, so the string holds the real folder name afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::system_error(errno, std::generic_category(),
                                "cannot create a folder in " + parent.string());
    work_ = pattern;
    list_.open(work_ / "frames.txt", std::ios::binary | std::ios::trunc);
    // Messages name the path under the target, the one the user knows, not the work folder.
    if (!list_)
        throw std::runtime_error("cannot create " + (target_ / "frames.txt").string());
    count_ = 0;
}

void PngFramesSink::frame(const panel::Image& image, Rect, std::int64_t delayMs) {
    std::vector<std::uint8_t> indexes(image.pixels.size());
    for (std::size_t i = 0; i < indexes.size(); ++i)
        indexes[i] = palette_->index(image.pixels[i]);
    std::uint8_t colormap[3 * 3] = {};
    for (int i = 0; i < palette_->size(); ++i) {
        const panel::Color c = palette_->colors()[static_cast<std::size_t>(i)];
        colormap[3 * i] = c.r;
        colormap[3 * i + 1] = c.g;
        colormap[3 * i + 2] = c.b;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB_COLORMAP;
    png.colormap_entries = static_cast<png_uint_32>(palette_->size());

    const std::string name = frameName(count_);
    const std::filesystem::path path = work_ / name;
    // The stride is image.width because each pixel is one index byte.
    if (png_image_write_to_file(&png, path.c_str(), 0, indexes.data(), image.width, colormap) ==
        0) {
        const std::string why = png.message;
        png_image_free(&png);
        throw std::runtime_error("cannot write " + (target_ / name).string() + ": " + why);
    }
    list_ << name << ' ' << delayMs << '\n';
    ++count_;
}

void PngFramesSink::end() {
    // Closing flushes the list, and a stream keeps its failed state, so this one check also
    // catches writes that failed during frame().
    list_.close();
    if (!list_)
        throw std::runtime_error("cannot write " + (target_ / "frames.txt").string());
    // An empty folder of that name is replaced; anything else was refused in
    // begin(), and rename refuses a folder that has been filled since.
    // mkdtemp made the folder private; give it what a new folder gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(work_.c_str(), 0777 & ~mask);
    if (std::rename(work_.c_str(), target_.c_str()) != 0)
        throw std::system_error(errno, std::generic_category(),
                                "cannot rename the frames to " + target_.string());
    // Set only after the rename, so a failed one still has its work folder removed.
    done_ = true;
}

} // namespace lum::render
