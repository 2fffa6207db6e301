/*
 * Reads picture files into bitmaps and writes bitmaps as BMP files, reporting faults of the file
 * layer as image::ImageError with a kind of problem. Reading goes in steps: the bytes are loaded
 * under a limit, their first four choose between PNG and BMP, and the chosen decoder makes the
 * bitmap. Writing encodes the picture first and then replaces the file.
 */
#include "editor/imageeditor/picture_files.h"

#include "common/fileio/read_file.h"
#include "common/fileio/replace_file.h"
#include "editor/bmp/bmp_codec.h"
#include "editor/document/png_codec.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace lum::imageeditor {
namespace {

// A BMP of the largest picture the decoders accept, 32 bits a pixel, is
// 64 MiB; anything much larger is no picture of ours.
constexpr std::size_t kMaxFileBytes = 80u * 1024 * 1024;

// The size is tested first because std::equal reads as many bytes as the signature has, which a
// shorter span could not supply.
bool isPng(std::span<const std::uint8_t> bytes) {
    constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G'};
    return bytes.size() >= std::size(kSignature) &&
           std::equal(std::begin(kSignature), std::end(kSignature), bytes.begin());
}

} // namespace

// Through the shared reader, which looks at the kind of file before opening
// it: a FIFO or a device is refused instead of holding every window until
// someone writes to it.
std::vector<std::uint8_t> readPictureBytes(const std::filesystem::path& path,
                                           std::size_t maxBytes) {
    const fileio::ReadResult file = fileio::readWholeFile(path, maxBytes);
    if (!file.ok())
        throw readFailure(file, maxBytes);
    return std::vector<std::uint8_t>(file.bytes.begin(), file.bytes.end());
}

image::ImageError readFailure(const fileio::ReadResult& file, std::size_t maxBytes) {
    using image::ImageProblem;
    const std::string message = fileio::describe(file, maxBytes);
    switch (file.problem) {
    case fileio::ReadProblem::NotFound:
        return image::ImageError(message, ImageProblem::NotFound);
    case fileio::ReadProblem::IsFolder:
        return image::ImageError(message, ImageProblem::IsFolder);
    case fileio::ReadProblem::NotRegularFile:
        return image::ImageError(message, ImageProblem::NotRegularFile);
    case fileio::ReadProblem::TooLarge:
        return image::ImageError(message, ImageProblem::TooLarge);
    case fileio::ReadProblem::None:
    case fileio::ReadProblem::ReadError:
        break;
    }
    // Only this kind takes the error number along, from which the message later words the cause.
    return image::ImageError(message, ImageProblem::CannotRead, file.error);
}

std::optional<image::DeclaredSize> declaredPictureSize(std::span<const std::uint8_t> bytes) {
    // Whatever does not start as a PNG goes to the BMP side, which has to tell a BMP from anything
    // else.
    return isPng(bytes) ? image::declaredPngSize(bytes) : image::declaredBmpSize(bytes);
}

image::Bitmap decodePicture(std::span<const std::uint8_t> bytes) {
    if (isPng(bytes))
        return image::decodePng(bytes);
    // An empty span fails the PNG test and arrives here, where it gets a kind of its own instead
    // of the BMP decoder's fault.
    if (bytes.empty())
        throw image::ImageError("empty file", image::ImageProblem::Empty);
    return image::decodeBmp(bytes);
}

image::Bitmap readPictureFile(const std::filesystem::path& path) {
    return decodePicture(readPictureBytes(path, kMaxFileBytes));
}

void writePictureFile(const std::filesystem::path& path, const image::Bitmap& picture) {
    // Encoding comes before the file is touched and outside the try: a fault in it leaves the old
    // file alone and reaches the caller unchanged.
    const auto bytes = image::encodeBmp4(picture);
    try {
        fileio::replaceFile(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const fileio::ReadOnlyFileError&) {
        // Handlers are tried in order, so the read-only case must stay above the general one to
        // keep its own kind.
        throw image::ImageError("read-only file, not written", image::ImageProblem::ReadOnly);
    } catch (const std::system_error& e) {
        throw image::ImageError(e.what(), image::ImageProblem::CannotWrite, e.code().value());
    }
}

} // namespace lum::imageeditor
