/*
 * Reads an image file into grey levels, along with its declared size and the number of references
 * dropped from a drawing. The bytes are loaded under a size limit and their format is found; a
 * drawing is then unpacked if need be and rid of the names of other files before Qt parses it.
 * Declared sizes are checked ahead of the costly decoding. One QBuffer over one QByteArray feeds
 * the reader, so both must outlive it.
 */
#include "editor/imageeditor/window/image_reading.h"

#include "common/fileio/read_file.h"
#include "editor/bmp/bitmap.h"
#include "editor/imageeditor/picture_files.h"
#include "editor/imageeditor/svg_references.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <span>
#include <zlib.h>

namespace lum::imageeditor {
namespace {

using image::ImageError;
using image::ImageProblem;

// Through the shared reader: a FIFO or a device would block the reader or
// never end.
std::string readBytes(const std::filesystem::path& path) {
    constexpr auto kMaxBytes = static_cast<std::size_t>(kMaxImageFileBytes);
    fileio::ReadResult read = fileio::readWholeFile(path, kMaxBytes);
    if (!read.ok())
        throw readFailure(read, kMaxBytes);
    if (read.bytes.empty())
        throw ImageError("empty file", ImageProblem::Empty);
    // The bytes are a member of a local, so a plain return would copy them.
    return std::move(read.bytes);
}

[[noreturn]] void notUnpacked() {
    throw ImageError("compressed drawing does not unpack", ImageProblem::BadCompression);
}

// A compressed drawing (SVGZ) unpacked, no larger than a file may be.
std::string gunzip(const std::string& packed) {
    z_stream stream{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        notUnpacked();
    std::string out;
    char chunk[64 * 1024];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    // Each turn adds at most 64 KiB, so a small file that swells hugely is stopped within one
    // chunk of the limit. On truncated input inflate ends the loop with a buffer error once it can
    // no longer advance.
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - stream.avail_out);
        if (static_cast<std::int64_t>(out.size()) > kMaxImageFileBytes)
            status = Z_MEM_ERROR;
    }
    // Freed before the status is judged, because notUnpacked throws.
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        notUnpacked();
    return out;
}

ImageError tooLarge(QSize size) {
    return ImageError("image too large: " + std::to_string(size.width()) + " x " +
                          std::to_string(size.height()) + " pixels",
                      image::DeclaredSize{size.width(), size.height()});
}

ImageError notImage() {
    return ImageError("not an image of a known kind", ImageProblem::NotImage);
}

// The format by the bytes, or else by the file's suffix (formats such as
// TGA say nothing of themselves).
QByteArray formatOf(QBuffer& buffer, const std::filesystem::path& path) {
    // The bytes win over the name: a PNG called .jpg is still read as PNG.
    QByteArray format = QImageReader::imageFormat(&buffer);
    buffer.seek(0);
    if (!format.isEmpty())
        return format;
    const QByteArray suffix =
        QFileInfo(QString::fromStdString(path.string())).suffix().toLower().toLatin1();
    if (QImageReader::supportedImageFormats().contains(suffix))
        return suffix;
    throw notImage();
}

} // namespace

ImageRead readImageFile(const std::filesystem::path& path) {
    std::string bytes = readBytes(path);
    ImageRead result;
    QByteArray data = QByteArray::fromStdString(bytes);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QByteArray format = formatOf(buffer, path);
    const bool vector = format == "svg" || format == "svgz";
    if (vector) {
        // The drawing's reader follows the names of other files; it gets
        // the drawing without them.
        if (bytes.starts_with("\x1f\x8b"))
            bytes = gunzip(bytes);
        SafeSvg safe = safeSvg(bytes);
        result.droppedReferences = safe.droppedReferences;
        // QBuffer takes no new data while open, so it is closed around the swap.
        buffer.close();
        data = QByteArray::fromStdString(safe.xml);
        buffer.setBuffer(&data);
        buffer.open(QIODevice::ReadOnly);
        format = "svg";
    }
    // The reader works on the copy in data; this one is freed before decoding needs memory.
    bytes = std::string();

    QImageReader reader(&buffer, format);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        throw notImage();
    const QSize declared = reader.size();
    if (declared.isValid()) {
        result.declaredWidth = declared.width();
        result.declaredHeight = declared.height();
    }
    if (vector && declared.isValid() && declared.height() > 0) {
        // A drawing has no pixels of its own: it is drawn just large enough.
        const double scale = static_cast<double>(kVectorHeight) / declared.height();
        const int width = std::clamp(static_cast<int>(declared.width() * scale), 1, 16 * 1024);
        reader.setScaledSize(QSize(width, kVectorHeight));
    } else if (declared.isValid()) {
        // A valid QSize may still have a side of zero.
        if (declared.width() <= 0 || declared.height() <= 0)
            throw ImageError("image without pixels", ImageProblem::NoPixels);
        const std::int64_t pixels = static_cast<std::int64_t>(declared.width()) * declared.height();
        // At least 4 bytes a pixel are counted, as the result becomes RGBA8888 below. So
        // 25,000,000 pixels take 100,000,000 bytes and pass, while at 8 bytes a pixel no more than
        // 13,107,200 fit.
        const int bitsPerPixel = std::max(
            32, static_cast<int>(QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel()));
        if (pixels > kMaxImagePixels || pixels * (bitsPerPixel / 8) > kMaxImageBytes)
            throw tooLarge(declared);
    }
    // Where a reader cannot tell the size beforehand, Qt's own allocation
    // limit (256 MB) still holds.
    QImage image = reader.read();
    if (image.isNull())
        // Qt's words go behind the details button.
        throw ImageError(reader.errorString().toStdString(), ImageProblem::Unreadable);
    // Needed for readers that declared no size and so skipped the checks above.
    if (static_cast<std::int64_t>(image.width()) * image.height() > kMaxImagePixels)
        throw tooLarge(image.size());
    if (result.declaredWidth <= 0 || result.declaredHeight <= 0) {
        result.declaredWidth = image.width();
        result.declaredHeight = image.height();
    }
    image.convertTo(QImage::Format_RGBA8888);
    result.image =
        greyFromRgba(image.width(), image.height(),
                     std::span(image.constBits(), static_cast<std::size_t>(image.sizeInBytes())),
                     static_cast<std::size_t>(image.bytesPerLine()));
    return result;
}

} // namespace lum::imageeditor
