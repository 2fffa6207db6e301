#pragma once

#include <string_view>

// The image editor's own texts, as the user sees them.
namespace lum::imageeditor::texts {

inline constexpr std::string_view kProductSuffix = " - \"Светоряд\" XP/W7 v2.2.1 16.11.2011";
inline constexpr std::string_view kTitle = " - Графический редактор";
inline constexpr std::string_view kModified = "Modified";
inline constexpr std::string_view kWidthLabel = "Ширина рисунка:";

inline constexpr std::string_view kSaveQuestion = "Сохранить в файл?";
inline constexpr std::string_view kSaveQuestionCaption = "Изображение было изменено";
inline constexpr std::string_view kErrorCaptionPrefix = "Ошибка - ";
// What failed, before the file and the cause (picture_messages.h).
inline constexpr std::string_view kOpenFailed = "Не удалось открыть рисунок";
inline constexpr std::string_view kSaveFailed = "Не удалось сохранить рисунок";

inline constexpr std::string_view kMenuFile = "&Файл";
inline constexpr std::string_view kMenuNew = "&Новый";
inline constexpr std::string_view kMenuOpen = "&Открыть...";
inline constexpr std::string_view kMenuSave = "&Сохранить";
inline constexpr std::string_view kMenuSaveAs = "Сохранить &как...";
inline constexpr std::string_view kMenuClose = "З&акрыть";
inline constexpr std::string_view kMenuEdit = "&Правка";
inline constexpr std::string_view kMenuInsert = "В&ставить";

// The file dialogs' filters and the extension added to a name given
// without one.
inline constexpr std::string_view kBitmapFilter = "Bitmaps (*.bmp)";
inline constexpr std::string_view kPngFilter = "PNG (*.png)";
inline constexpr std::string_view kDefaultExtension = "bmp";

} // namespace lum::imageeditor::texts
