/*
 * Holds the Russian source strings for the gallery, the text-as-picture window and the import of
 * an image file, as compile-time constants with no code of their own. Each goes through
 * LUM_TR_NOOP with the context "ImageEditorTexts", and the translated words are looked up where a
 * text is shown, as the file dialog does with `kImageFilter`. That lookup names the same context,
 * so the two must change together or the translation is not found.
 */
#pragma once

#include "common/language/tr_noop.h"

#include <string_view>

// The texts of the ways to a picture without drawing it: the gallery, text
// as a picture, an image brought down to 8 rows.
namespace lum::imageeditor::texts {

// In the menu texts the ampersand marks the next letter as the Alt key mnemonic, so a translation
// needs one of its own, on a letter its neighbours in the menu leave free.
inline constexpr std::string_view kMenuGallery = LUM_TR_NOOP("ImageEditorTexts", "&Галерея...");
inline constexpr std::string_view kMenuTextPicture =
    LUM_TR_NOOP("ImageEditorTexts", "&Текст как рисунок...");
inline constexpr std::string_view kMenuImageFile =
    LUM_TR_NOOP("ImageEditorTexts", "&Рисунок из файла...");

inline constexpr std::string_view kGalleryTitle = LUM_TR_NOOP("ImageEditorTexts", "Галерея");
inline constexpr std::string_view kGallerySearch = LUM_TR_NOOP("ImageEditorTexts", "Поиск:");
inline constexpr std::string_view kGallerySearchHint =
    LUM_TR_NOOP("ImageEditorTexts", "название или метка, по-русски или по-английски");
inline constexpr std::string_view kGalleryMissing =
    LUM_TR_NOOP("ImageEditorTexts", "Галерея не найдена");

inline constexpr std::string_view kTextTitle = LUM_TR_NOOP("ImageEditorTexts", "Текст как рисунок");
inline constexpr std::string_view kTextLabel = LUM_TR_NOOP("ImageEditorTexts", "Текст:");
inline constexpr std::string_view kTextStartText = LUM_TR_NOOP("ImageEditorTexts", "Текст");
inline constexpr std::string_view kFontLabel = LUM_TR_NOOP("ImageEditorTexts", "Шрифт:");
inline constexpr std::string_view kStyleLabel = LUM_TR_NOOP("ImageEditorTexts", "Начертание:");
inline constexpr std::string_view kCapRowsLabel =
    LUM_TR_NOOP("ImageEditorTexts", "Высота заглавных букв, точек:");
inline constexpr std::string_view kThresholdLabel = LUM_TR_NOOP("ImageEditorTexts", "Порог:");
inline constexpr std::string_view kSmoothLabel =
    LUM_TR_NOOP("ImageEditorTexts", "Сглаживание (порог решает, какие края светятся)");

// QFileDialog takes the patterns from inside the brackets, separated by spaces, so a translation
// may change the word before them but must keep the list. An ending missing here hides such files
// while this filter is chosen.
inline constexpr std::string_view kImageFilter = LUM_TR_NOOP(
    "ImageEditorTexts",
    "Изображения (*.bmp *.png *.jpg *.jpeg *.gif *.svg *.svgz *.webp *.tif *.tiff *.ico)");
inline constexpr std::string_view kImportTitle =
    LUM_TR_NOOP("ImageEditorTexts", "Рисунок в 8 строк");
inline constexpr std::string_view kImportScale =
    LUM_TR_NOOP("ImageEditorTexts", "Уменьшить до 8 строк");
inline constexpr std::string_view kImportCrop =
    LUM_TR_NOOP("ImageEditorTexts", "Обрезать до 8 средних строк");
inline constexpr std::string_view kImportThreshold = LUM_TR_NOOP("ImageEditorTexts", "Порог");
inline constexpr std::string_view kImportDither =
    LUM_TR_NOOP("ImageEditorTexts", "Упорядоченный растр");
inline constexpr std::string_view kImportInvert = LUM_TR_NOOP("ImageEditorTexts", "Инвертировать");
// The numbered places are filled in when the text is shown: 100, 16 and 50 give "Рисунок 100 × 16
// точек станет 50 × 8". The final 8 is part of the text, since the result has that height whatever
// the source.
inline constexpr std::string_view kImportSize =
    LUM_TR_NOOP("ImageEditorTexts", "Рисунок %1 × %2 точек станет %3 × 8");
// Numbers the part first and the whole picture second, so the order of the values differs from
// `kImportSize`: the resulting width is %5 here and %3 there.
inline constexpr std::string_view kImportPartSize =
    LUM_TR_NOOP("ImageEditorTexts", "Часть %1 × %2 точек рисунка %3 × %4 станет %5 × 8");
inline constexpr std::string_view kImportFrameHint =
    LUM_TR_NOOP("ImageEditorTexts", "Обведите мышью часть рисунка, которую взять");
inline constexpr std::string_view kImportWhole = LUM_TR_NOOP("ImageEditorTexts", "Весь рисунок");
inline constexpr std::string_view kImportColumns =
    LUM_TR_NOOP("ImageEditorTexts", "Ширина, столбцов:");
inline constexpr std::string_view kImportReferencesDropped =
    LUM_TR_NOOP("ImageEditorTexts",
                "Рисунок ссылается на другие файлы (%1): они не загружены, показано только то, что "
                "в самом файле.");

} // namespace lum::imageeditor::texts
