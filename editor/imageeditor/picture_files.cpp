#include "editor/imageeditor/picture_files.h"

#include "common/fileio/replace_file.h"
#include "editor/document/bmp_codec.h"
#include "editor/document/png_codec.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace lum::imageeditor {
namespace {

// A BMP of the largest picture the decoders accept, 32 bits a pixel, is
// 64 MiB; anything much larger is no picture of ours.
constexpr std::uintmax_t kMaxFileBytes = 80u * 1024 * 1024;

std::vector<std::uint8_t> readWhole(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        throw image::ImageError("файл не найден", image::ImageProblem::NotFound);
    if (std::filesystem::is_directory(status))
        throw image::ImageError("это папка, а не файл", image::ImageProblem::IsFolder);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw image::ImageError(std::string("файл не читается: ") + std::strerror(errno),
                                image::ImageProblem::CannotRead, errno);
    std::vector<std::uint8_t> bytes;
    std::array<char, 64 * 1024> chunk{};
    while (in) {
        in.read(chunk.data(), chunk.size());
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + in.gcount());
        if (bytes.size() > kMaxFileBytes)
            throw image::ImageError("файл слишком велик для рисунка",
                                    image::ImageProblem::TooLarge);
    }
    if (in.bad())
        throw image::ImageError(std::string("ошибка чтения: ") + std::strerror(errno),
                                image::ImageProblem::CannotRead, errno);
    return bytes;
}

bool startsWith(const std::vector<std::uint8_t>& bytes, std::initializer_list<std::uint8_t> sig) {
    return bytes.size() >= sig.size() && std::equal(sig.begin(), sig.end(), bytes.begin());
}

} // namespace

image::Bitmap readPictureFile(const std::filesystem::path& path) {
    const auto bytes = readWhole(path);
    if (startsWith(bytes, {0x89, 'P', 'N', 'G'}))
        return image::decodePng(bytes);
    if (bytes.empty())
        throw image::ImageError("файл пуст", image::ImageProblem::Empty);
    return image::decodeBmp(bytes);
}

void writePictureFile(const std::filesystem::path& path, const image::Bitmap& picture) {
    const auto bytes = image::encodeBmp4(picture);
    try {
        fileio::replaceFile(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const std::system_error& e) {
        throw image::ImageError(e.what(), image::ImageProblem::CannotWrite, e.code().value());
    }
}

} // namespace lum::imageeditor
