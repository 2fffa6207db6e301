/*
 * Checks a notice request against the limits of its text, effect, duration, speed and colour, and
 * builds the document that shows it. NoticeDocument tests nothing itself, so NoticeProblem has to
 * have returned an empty string for the same request first.
 */
#include "service/runner/notice.h"

#include "common/effectprogram/marker_kinds.h"
#include "editor/document/field_values.h"

namespace lum::service {

namespace {

using effectprogram::MarkerKind;

// count is one past the highest value accepted: for a count of 5, 4 passes while 5 and -1 fail.
bool InRange(int value, std::size_t count) {
    return value >= 0 && static_cast<std::size_t>(value) < count;
}

} // namespace

// The first limit broken is the one reported; speed and colour are checked only when given.
std::string NoticeProblem(const NoticeRequest& n) {
    if (n.text.empty())
        return "the text is empty";
    if (const auto problem = document::fieldValueProblem(n.text);
        problem != document::FieldValueProblem::None)
        return "the text: " + document::describe(problem);
    if (!InRange(n.effect, effectprogram::kOutputEffectCount))
        return "the effect is an output effect's number, 0 to " +
               std::to_string(effectprogram::kOutputEffectCount - 1);
    if (n.seconds < kShortestNotice || n.seconds > kLongestNotice)
        return "a notice shows " + std::to_string(kShortestNotice) + " to " +
               std::to_string(kLongestNotice) + " seconds";
    if (n.speed && !InRange(*n.speed, effectprogram::kSpeedCount))
        return "the speed is 0 to " + std::to_string(effectprogram::kSpeedCount - 1);
    if (n.colour && (*n.colour < 0 || *n.colour > 0xFFFFFF))
        return "the colour is 0xRRGGBB, 0 to 0xFFFFFF";
    return {};
}

document::Document NoticeDocument(const NoticeRequest& n) {
    document::Document doc;
    int style = 0;
    if (n.colour) {
        // 0xFF8000 splits into red 255, green 128 and blue 0. Without a colour the text keeps
        // style 0.
        const auto c = static_cast<std::uint32_t>(*n.colour);
        style = doc.textStyleFor(image::rgb((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF),
                                 image::kNoColour);
    }
    doc.append(document::MarkerItem::standard(MarkerKind::Effect, n.effect));
    if (n.speed)
        doc.append(document::MarkerItem::standard(MarkerKind::Speed, *n.speed));
    doc.append(document::TextItem{n.text, style});
    return doc;
}

} // namespace lum::service
