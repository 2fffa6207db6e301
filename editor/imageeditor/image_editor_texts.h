/*
 * Holds the image editor's captions, questions, error openings and menu entries as constants. The
 * views point at string literals, so they stay valid for the whole run and can be passed on
 * without copying. Texts inside LUM_TR_NOOP share the context "ImageEditorTexts"; the others are
 * plain literals.
 */
#pragma once

#include "common/language/tr_noop.h"

#include <string_view>

// The image editor's own texts, as the user sees them.
namespace lum::imageeditor::texts {

// Begins with its own separator, as does kTitle, because ImageEditor::caption joins file name,
// title and suffix with nothing between them.
inline constexpr std::string_view kProductSuffix = " - \"Светоряд\" XP/W7 v2.2.1 16.11.2011";
inline constexpr std::string_view kTitle =
    LUM_TR_NOOP("ImageEditorTexts", " - Графический редактор");
inline constexpr std::string_view kModified = "Modified";
inline constexpr std::string_view kWidthLabel = LUM_TR_NOOP("ImageEditorTexts", "Ширина рисунка:");

// Handed to FileState together with the caption below; the constructor of ImageEditor passes the
// caption first.
inline constexpr std::string_view kSaveQuestion =
    LUM_TR_NOOP("ImageEditorTexts", "Сохранить в файл?");
inline constexpr std::string_view kSaveQuestionCaption =
    LUM_TR_NOOP("ImageEditorTexts", "Изображение было изменено");
// Ends in a separator because the window's whole caption is appended to it directly.
inline constexpr std::string_view kErrorCaptionPrefix =
    LUM_TR_NOOP("ImageEditorTexts", "Ошибка - ");
// What failed, before the file and the cause (picture_messages.h).
inline constexpr std::string_view kOpenFailed = "Не удалось открыть рисунок";
inline constexpr std::string_view kSaveFailed = "Не удалось сохранить рисунок";

// In the menu texts "&" stands before the letter used as keyboard mnemonic. Save takes "С", so
// Save as takes "к"; a changed text should keep the letters within one menu distinct.
inline constexpr std::string_view kMenuFile = LUM_TR_NOOP("ImageEditorTexts", "&Файл");
inline constexpr std::string_view kMenuNew = LUM_TR_NOOP("ImageEditorTexts", "&Новый");
inline constexpr std::string_view kMenuOpen = LUM_TR_NOOP("ImageEditorTexts", "&Открыть...");
inline constexpr std::string_view kMenuSave = LUM_TR_NOOP("ImageEditorTexts", "&Сохранить");
inline constexpr std::string_view kMenuSaveAs =
    LUM_TR_NOOP("ImageEditorTexts", "Сохранить &как...");
inline constexpr std::string_view kMenuClose = LUM_TR_NOOP("ImageEditorTexts", "З&акрыть");
inline constexpr std::string_view kMenuEdit = LUM_TR_NOOP("ImageEditorTexts", "&Правка");
inline constexpr std::string_view kMenuInsert = LUM_TR_NOOP("ImageEditorTexts", "В&ставить");

// The file dialogs' filters and the extension added to a name given
// without one.
inline constexpr std::string_view kBitmapFilter = "Bitmaps (*.bmp)";
inline constexpr std::string_view kPngFilter = "PNG (*.png)";
// Written without the dot, unlike the patterns in the filters.
inline constexpr std::string_view kDefaultExtension = "bmp";

} // namespace lum::imageeditor::texts
