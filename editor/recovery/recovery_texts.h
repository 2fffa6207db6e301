#pragma once

#include "common/language/tr_noop.h"
#include "editor/document/document.h"
#include "editor/recovery/orphan_copies.h"
#include "editor/recovery/recovery_copy.h"

#include <string>
#include <string_view>

// What the editor says about recovery copies: the start-up list of copies
// left behind, a copy that cannot be written, a recovery folder that cannot
// be used. The recovery library reports kinds and errno (RecoveryError);
// the words are here. The constants are marked for the window to translate
// (context "RecoveryTexts"); the functions give the windows' language.
namespace lum::recovery {

inline constexpr std::string_view kRestoreCaption =
    LUM_TR_NOOP("RecoveryTexts", "Восстановление документа");
inline constexpr std::string_view kOrphansText = LUM_TR_NOOP(
    "RecoveryTexts",
    "После сбоя остались несохранённые документы. Отметьте нужные и выберите, что с ними "
    "сделать; остальные будут предложены при следующем запуске.");
inline constexpr std::string_view kRestoreChosen =
    LUM_TR_NOOP("RecoveryTexts", "Восстановить отмеченные");
inline constexpr std::string_view kDeleteChosen =
    LUM_TR_NOOP("RecoveryTexts", "Удалить отмеченные");
inline constexpr std::string_view kKeepForLater = LUM_TR_NOOP("RecoveryTexts", "Оставить на потом");

// At most this many characters of a document's beginning tell it apart.
inline constexpr std::size_t kFirstWordsLength = 40;

// The beginning of the document's text, its paragraphs joined by spaces and
// runs of spaces made one, cut after a whole word with "…" when longer than
// kFirstWordsLength: "Скидки до 50 % …". Empty for a document without text.
std::string firstWords(const document::Document& doc);

// A size as the list shows it: "512 Б", "1,5 КБ", "2,0 МБ".
std::string sizeText(std::uintmax_t bytes);

// One copy in the start-up list: its document's file (or «Unnamed»), its
// first words, the local time it was written and its size:
// "«Unnamed» (Скидки до 50 % …), 2026-12-15 23:40:12, 1,5 КБ". A long or
// strange name is shown cut and with its controls visible (shownName).
std::string orphanText(const OrphanCopy& copy);

// Why a copy or the recovery folder cannot be used, in the windows' words:
// "не удалось записать файл «…/recovery/1-ab.abc»: диск заполнен."
std::string failureCause(const RecoveryError& e);

// The start-up warning when no recovery place can be had.
std::string unavailableText(const RecoveryError& e);

// The main window's notice and the message at the next save when a copy
// could not be written.
std::string copyFailedText(const RecoveryError& e);

} // namespace lum::recovery
