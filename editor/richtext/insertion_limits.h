#pragma once

#include "common/language/tr_noop.h"
#include "editor/document/document_limits.h"

#include <string>

// What the editor says when it refuses to let a paste or an insertion take
// the document past what the loader opens: a saved document always opens
// again.
namespace lum::richtext {

// The caption of the message (the window shows it translated).
inline constexpr char kRefusedInsertionCaption[] =
    LUM_TR_NOOP("InsertionLimits", "Вставка невозможна");

// Why, in the user's words (UTF-8), naming the bound.
std::string refusalText(document::DocumentBound bound, const document::DocumentLimits& limits = {});

} // namespace lum::richtext
