#include "editor/imageeditor/window/image_reading.h"

#include "editor/document/bitmap.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <span>

namespace lum::imageeditor {
namespace {

QString qPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

} // namespace

GreyImage readImageFile(const std::filesystem::path& path) {
    const QFileInfo info(qPath(path));
    if (!info.exists())
        throw image::ImageError("файл не найден");
    if (info.isDir())
        throw image::ImageError("это папка, а не файл");
    // A FIFO or a device would block the reader or never end.
    if (!info.isFile())
        throw image::ImageError("это не обычный файл");
    if (info.size() > kMaxImageFileBytes)
        throw image::ImageError("файл слишком велик для рисунка");
    if (info.size() == 0)
        throw image::ImageError("файл пуст");

    QImageReader reader(qPath(path));
    reader.setAutoTransform(true);
    if (!reader.canRead())
        throw image::ImageError("это не рисунок известного вида");
    const QSize declared = reader.size();
    const bool vector = reader.format() == "svg" || reader.format() == "svgz";
    if (vector && declared.isValid() && declared.height() > 0) {
        // A drawing has no pixels of its own: it is drawn just large enough.
        const double scale = static_cast<double>(kVectorHeight) / declared.height();
        const int width = std::clamp(static_cast<int>(declared.width() * scale), 1, 16 * 1024);
        reader.setScaledSize(QSize(width, kVectorHeight));
    } else if (declared.isValid()) {
        if (declared.width() <= 0 || declared.height() <= 0)
            throw image::ImageError("у рисунка нет точек");
        if (static_cast<std::int64_t>(declared.width()) * declared.height() > kMaxImagePixels)
            throw image::ImageError("рисунок слишком велик: " + std::to_string(declared.width()) +
                                    " на " + std::to_string(declared.height()) + " точек");
    }
    // Where a reader cannot tell the size beforehand, Qt's own allocation
    // limit (256 MB) still holds.
    QImage image = reader.read();
    if (image.isNull())
        throw image::ImageError("рисунок не читается: " + reader.errorString().toStdString());
    if (static_cast<std::int64_t>(image.width()) * image.height() > kMaxImagePixels)
        throw image::ImageError("рисунок слишком велик");
    image.convertTo(QImage::Format_RGBA8888);
    return greyFromRgba(image.width(), image.height(),
                        std::span(image.constBits(), static_cast<std::size_t>(image.sizeInBytes())),
                        static_cast<std::size_t>(image.bytesPerLine()));
}

} // namespace lum::imageeditor
