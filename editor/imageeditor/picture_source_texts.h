#pragma once

#include <string_view>

// The texts of the ways to a picture without drawing it: the gallery, text
// as a picture, an image brought down to 8 rows.
namespace lum::imageeditor::texts {

inline constexpr std::string_view kMenuGallery = "&Галерея...";
inline constexpr std::string_view kMenuTextPicture = "&Текст как рисунок...";
inline constexpr std::string_view kMenuImageFile = "&Рисунок из файла...";

inline constexpr std::string_view kGalleryTitle = "Галерея";
inline constexpr std::string_view kGallerySearch = "Поиск:";
inline constexpr std::string_view kGallerySearchHint =
    "название или метка, по-русски или по-английски";
inline constexpr std::string_view kGalleryMissing = "Галерея не найдена";

inline constexpr std::string_view kTextTitle = "Текст как рисунок";
inline constexpr std::string_view kTextLabel = "Текст:";
inline constexpr std::string_view kTextStartText = "Текст";
inline constexpr std::string_view kFontLabel = "Шрифт:";
inline constexpr std::string_view kStyleLabel = "Начертание:";
inline constexpr std::string_view kCapRowsLabel = "Высота заглавных букв, точек:";
inline constexpr std::string_view kThresholdLabel = "Порог:";
inline constexpr std::string_view kSmoothLabel = "Сглаживание (порог решает, какие края светятся)";

inline constexpr std::string_view kImageFilter =
    "Изображения (*.bmp *.png *.jpg *.jpeg *.gif *.svg *.svgz *.webp *.tif *.tiff *.ico)";
inline constexpr std::string_view kImportTitle = "Рисунок в 8 строк";
inline constexpr std::string_view kImportScale = "Уменьшить до 8 строк";
inline constexpr std::string_view kImportCrop = "Обрезать до 8 средних строк";
inline constexpr std::string_view kImportThreshold = "Порог";
inline constexpr std::string_view kImportDither = "Упорядоченный растр";
inline constexpr std::string_view kImportInvert = "Инвертировать";
inline constexpr std::string_view kImportSize = "Рисунок %1 × %2 точек станет %3 × 8";
inline constexpr std::string_view kImportPartSize =
    "Часть %1 × %2 точек рисунка %3 × %4 станет %5 × 8";
inline constexpr std::string_view kImportFrameHint = "Обведите мышью часть рисунка, которую взять";
inline constexpr std::string_view kImportWhole = "Весь рисунок";
inline constexpr std::string_view kImportColumns = "Ширина, столбцов:";
inline constexpr std::string_view kImportReferencesDropped =
    "Рисунок ссылается на другие файлы (%1): они не загружены, показано только то, что "
    "в самом файле.";

} // namespace lum::imageeditor::texts
