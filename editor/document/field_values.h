#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// The values of field items: names to texts, given at check time (lumtool's
// `--data FILE`, the editor's `fields.json` in the data folder). Stored as a
// JSON object of names to strings: {"usd": "92,50", "eur": "99,10"}.
namespace lum::document {

// Name to value (UTF-8).
using FieldValues = std::map<std::string, std::string, std::less<>>;

inline constexpr std::size_t kMaxFieldNameLength = 32;
// Characters (code points) a value may hold.
inline constexpr std::size_t kMaxFieldValueLength = 1000;
// A values file larger than this is refused before it is read: far above
// what the sign can show.
inline constexpr std::size_t kMaxFieldValuesFileSize = 1024 * 1024;

// 1 to 32 characters of a-z, 0-9 and _.
bool isFieldName(std::string_view name);

// Why a value may not be set.
enum class FieldValueProblem {
    None,
    NotUtf8,
    TooLong,          // more than kMaxFieldValueLength characters
    ControlCharacter, // U+0000 to U+001F, U+007F to U+009F: the sign reads some as codes
};

FieldValueProblem fieldValueProblem(std::string_view utf8);
// The problem in a few English words ("longer than 1000 characters").
std::string describe(FieldValueProblem problem);

// A values file that cannot be read: the message names the file and what is
// wrong with it, in English.
class FieldValuesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `name` is what messages call the text (usually the file path). Throws
// FieldValuesError naming the place: a key that is no field name, a value
// that is not a string or that fieldValueProblem refuses.
FieldValues parseFieldValues(std::string_view json, std::string_view name);
std::string serializeFieldValues(const FieldValues& values);

// Reads through the whole-file reader, at most kMaxFieldValuesFileSize bytes.
FieldValues loadFieldValues(const std::filesystem::path& path);

} // namespace lum::document
