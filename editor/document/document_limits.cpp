/*
 * Measures what a document takes, on its saved text and on its pictures, and compares that with a
 * set of limits. The JSON values are counted by a SAX pass over the text, in which ValueCounter
 * builds nothing and can end the parse early. measureDocument gathers the numbers into a
 * DocumentMeasure, and boundPassed then names the first limit they exceed.
 */
#include "editor/document/document_limits.h"

#include <nlohmann/json.hpp>

namespace lum::document {
namespace {

using json = nlohmann::json;

// nlohmann's messages start with "[json.exception.parse_error.101] ".
std::string parseMessage(const std::exception& e) {
    std::string m = e.what();
    const auto end = m.find("] ");
    if (!m.empty() && m[0] == '[' && end != std::string::npos)
        m.erase(0, end + 2);
    return m;
}

// Counts apart from any parse that builds values: a callback on the building
// parse makes the library look through the parent object or array again
// after every object ends, and reading would take time growing with the
// square of the values.
class ValueCounter final : public json::json_sax_t {
public:
    explicit ValueCounter(std::uint64_t limit) : limit_(limit) {}

    JsonValueCount result() const { return count_; }

    bool null() override { return count(); }
    bool boolean(bool) override { return count(); }
    bool number_integer(number_integer_t) override { return count(); }
    bool number_unsigned(number_unsigned_t) override { return count(); }
    bool number_float(number_float_t, const string_t&) override { return count(); }
    bool string(string_t&) override { return count(); }
    bool binary(binary_t&) override { return count(); }
    bool start_object(std::size_t) override { return count(); }
    // Keys are not values of their own, and an object or array was counted at its start: {"a": [1,
    // 2]} counts 4.
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return count(); }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        count_.error = parseMessage(e);
        count_.errorAt = position;
        return false;
    }

private:
    bool count() {
        // Counted before the comparison, so with a limit of 3 the fourth value sets tooMany and
        // `values` ends at 4. Returning false ends the parse without a call to parse_error, so
        // `error` stays empty then.
        if (++count_.values > limit_)
            count_.tooMany = true;
        return !count_.tooMany;
    }

    std::uint64_t limit_;
    JsonValueCount count_;
};

} // namespace

JsonValueCount countJsonValues(std::string_view text, std::uint64_t limit) {
    ValueCounter counter(limit);
    // The returned flag is false both for a passed limit and for broken JSON; tooMany and error in
    // the result tell the two apart.
    json::sax_parse(text, &counter);
    return counter.result();
}

DocumentMeasure measureDocument(const Document& doc) {
    DocumentMeasure m;
    const std::string text = serializeDocument(doc);
    m.fileBytes = text.size();
    // No count can exceed UINT64_MAX, so the whole text is counted.
    m.values = countJsonValues(text, UINT64_MAX).values;
    for (const Paragraph& p : doc.paragraphs) {
        for (const Item& item : p.items) {
            const auto* picture = std::get_if<PictureItem>(&item);
            if (!picture)
                continue;
            // Display sides are optional, and an unset one changes nothing. A side of -1 becomes
            // UINT64_MAX, which exceeds any lower limit.
            for (const auto& side : {picture->displayWidth, picture->displayHeight}) {
                // The loader takes no negative side either.
                if (side)
                    m.largestDisplaySide =
                        std::max(m.largestDisplaySide,
                                 *side < 0 ? UINT64_MAX : static_cast<std::uint64_t>(*side));
            }
            // Placed after the sides, so that a picture without a bitmap still has its display
            // size measured.
            if (!picture->bitmap)
                continue;
            const std::uint64_t pixels = static_cast<std::uint64_t>(picture->bitmap->width()) *
                                         static_cast<std::uint64_t>(picture->bitmap->height());
            m.pixels += pixels;
            m.largestPicture = std::max(m.largestPicture, pixels);
        }
    }
    return m;
}

// A measure equal to its limit is within it. The bounds on a single picture come before the sum,
// so one picture that exceeds both is reported as PicturePixels.
std::optional<DocumentBound> boundPassed(const DocumentMeasure& m, const DocumentLimits& limits) {
    if (m.largestPicture > limits.picturePixels)
        return DocumentBound::PicturePixels;
    if (m.largestDisplaySide > limits.displaySide)
        return DocumentBound::DisplaySize;
    if (m.pixels > limits.pixels)
        return DocumentBound::Pixels;
    if (m.fileBytes > limits.fileBytes)
        return DocumentBound::FileSize;
    if (m.values > limits.values)
        return DocumentBound::Values;
    return std::nullopt;
}

} // namespace lum::document
