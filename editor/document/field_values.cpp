/*
 * Checks, reads and writes field values as one flat JSON object of names to strings.
 * loadFieldValues reads the file within its size limit and passes the bytes to parseFieldValues,
 * which drives a ValuesReader: key() checks a name and keeps it, then string() checks the text and
 * stores it under that name. The first fault records a message and ends the parse, and
 * parseFieldValues throws that message as a FieldValuesError, so a partly read set of values is
 * not returned.
 */
#include "editor/document/field_values.h"

#include "common/encoding/cp1251.h"
#include "common/fileio/read_file.h"

#include <nlohmann/json.hpp>

namespace lum::document {
namespace {

using nlohmann::json;

// A name as a message shows it: escaped, and cut short when long.
std::string shownName(std::string_view text) {
    constexpr std::size_t kShown = 40;
    const bool cut = text.size() > kShown;
    // The cut counts bytes and may split a UTF-8 character; the replace handler puts U+FFFD for
    // the broken part, where the default handler would throw.
    std::string shown = json(std::string(text.substr(0, kShown)))
                            .dump(-1, ' ', false, json::error_handler_t::replace);
    // The last character is the closing quote, so the dots land inside the quotes.
    if (cut)
        shown.insert(shown.size() - 1, "...");
    return shown;
}

// Reads the one flat object the file is, value by value, and stops at the
// first thing out of place: nothing nested is ever built, so a hostile file
// costs no more than its bytes.
class ValuesReader final : public nlohmann::json_sax<json> {
public:
    explicit ValuesReader(std::string_view name) : name_(name) {}

    FieldValues values;
    std::string error; // empty: read

    bool null() override { return notString("null"); }
    bool boolean(bool) override { return notString("boolean"); }
    bool number_integer(number_integer_t) override { return notString("number"); }
    bool number_unsigned(number_unsigned_t) override { return notString("number"); }
    bool number_float(number_float_t, const string_t&) override { return notString("number"); }
    bool binary(binary_t&) override { return notString("binary"); }
    bool string(string_t& value) override {
        // Without an open object the string is the whole file, as in a file holding just "92,50".
        if (!inObject_)
            return notObject("string");
        const FieldValueProblem problem = fieldValueProblem(value);
        if (problem != FieldValueProblem::None)
            return fail(shownName(key_) + ": " + describe(problem));
        // key() has refused a repeated name, so this insertion cannot meet an existing entry.
        values.emplace(key_, std::move(value));
        return true;
    }
    bool start_object(std::size_t) override {
        // A second object can only be a value inside the first. inObject_ is not reset at the end,
        // because the parser itself rejects anything that follows the outer object.
        if (inObject_)
            return notString("object");
        inObject_ = true;
        return true;
    }
    bool key(string_t& key) override {
        if (!isFieldName(key))
            return fail(shownName(key) +
                        " is not a field name (1 to 32 characters of a-z, 0-9, _)");
        // The previous pair is already stored here, since a value that was not accepted would have
        // ended the parse.
        if (values.contains(key))
            return fail(shownName(key) + " is given twice");
        key_ = std::move(key);
        return true;
    }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override {
        return inObject_ ? notString("array") : notObject("array");
    }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        return fail(std::string("not valid JSON: ") + e.what());
    }

private:
    bool fail(const std::string& what) {
        error = std::string(name_) + ": " + what;
        return false;
    }
    bool notString(const char* kind) {
        if (!inObject_)
            return notObject(kind);
        return fail(shownName(key_) + ": must be a string, not " + kind);
    }
    bool notObject(const char* kind) {
        return fail(std::string("must be an object of field names to texts, not ") + kind);
    }

    // A view, so the caller's text must outlive the reader; the temporary path.string() in
    // loadFieldValues lasts until parseFieldValues returns or throws.
    std::string_view name_;
    bool inObject_ = false;
    std::string key_;
};

} // namespace

// The length is in bytes, which equals characters here because just ASCII is accepted.
bool isFieldName(std::string_view name) {
    if (name.empty() || name.size() > kMaxFieldNameLength)
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// Text counts as UTF-8 when decoding it and encoding it again gives the same bytes. This comes
// first, so that the length and control checks work on code points that stand for the input.
FieldValueProblem fieldValueProblem(std::string_view utf8) {
    const std::u32string chars = encoding::utf8ToCodePoints(utf8);
    std::string again;
    again.reserve(utf8.size());
    for (char32_t c : chars)
        encoding::appendUtf8(again, c);
    if (again != utf8)
        return FieldValueProblem::NotUtf8;
    // Code points, not bytes: 1000 Cyrillic letters take 2000 bytes and still pass.
    if (chars.size() > kMaxFieldValueLength)
        return FieldValueProblem::TooLong;
    // Tabs and line breaks lie below 0x20 and are refused too.
    for (char32_t c : chars)
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
            return FieldValueProblem::ControlCharacter;
    return FieldValueProblem::None;
}

std::string describe(FieldValueProblem problem) {
    switch (problem) {
    case FieldValueProblem::None:
        return {};
    case FieldValueProblem::NotUtf8:
        return "not UTF-8 text";
    case FieldValueProblem::TooLong:
        return "longer than " + std::to_string(kMaxFieldValueLength) + " characters";
    case FieldValueProblem::ControlCharacter:
        return "holds a control character";
    }
    // Reached just by a number outside the enum's names.
    return {};
}

FieldValues parseFieldValues(std::string_view text, std::string_view name) {
    ValuesReader reader(name);
    const bool read = json::sax_parse(text, &reader);
    // The reader's own message comes first because it names the place; the general one below
    // covers a parse that failed without leaving a message.
    if (!reader.error.empty())
        throw FieldValuesError(reader.error);
    if (!read)
        throw FieldValuesError(std::string(name) + ": not valid JSON");
    // A member of a local object is not moved implicitly, so without std::move the whole map would
    // be copied.
    return std::move(reader.values);
}

std::string serializeFieldValues(const FieldValues& values) {
    // Started as an object because a default value is null: an empty map must give {}, which
    // parseFieldValues accepts. The map iterates sorted by name and ordered_json keeps that order.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [name, value] : values)
        out[name] = value;
    // The values must be valid UTF-8, or dump throws.
    return out.dump(2) + "\n";
}

FieldValues loadFieldValues(const std::filesystem::path& path) {
    const fileio::ReadResult file = fileio::readWholeFile(path, kMaxFieldValuesFileSize);
    if (!file.ok())
        throw FieldValuesError(path.string() + ": " +
                               fileio::describe(file, kMaxFieldValuesFileSize));
    return parseFieldValues(file.bytes, path.string());
}

} // namespace lum::document
