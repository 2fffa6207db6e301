#pragma once

#include "editor/document/document.h"
#include "service/runner/sign_control.h"

#include <string>

// A notice as a document: the text in one item, after the output effect
// asked for and, when asked, a speed and a colour, as the editor writes
// them. The service compiles it as it compiles the schedule's documents.
namespace lum::service {

// How long a notice may show: a second to a day.
inline constexpr int kShortestNotice = 1;
inline constexpr int kLongestNotice = 86400;

// Why the sign cannot take the notice (English); empty when it can. The text
// has the limits of a field's value and may not be empty.
std::string NoticeProblem(const NoticeRequest& notice);

// The document of a notice NoticeProblem accepts. The colour is 0xRRGGBB.
document::Document NoticeDocument(const NoticeRequest& notice);

} // namespace lum::service
