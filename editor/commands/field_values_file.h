#pragma once

#include "editor/document/field_values.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The values of field items as the editor keeps them: `fields.json` in the
// data folder, read at start, written whole by the values window; and what
// the editor says in Russian when a name or a value is refused.
namespace lum::editor {

inline constexpr std::string_view kFieldValuesFileName = "fields.json";

struct FieldValuesRead {
    document::FieldValues values;
    std::string problem; // empty when read or when there is no file yet; else Russian
};

// A missing file holds no values; a file that cannot be used is reported and
// read as none.
FieldValuesRead readFieldValuesFile(const std::filesystem::path& dataFolder);

// Replaces the file whole (a temporary file renamed over it). Returns the
// Russian message of a failure, empty when written.
std::string writeFieldValuesFile(const std::filesystem::path& dataFolder,
                                 const document::FieldValues& values);

// Why a name typed for a field is refused, in Russian; empty when it is a
// field name.
std::string fieldNameProblem(std::string_view name);
// Why the value of field `name` is refused, in Russian; empty when it may be
// set.
std::string fieldValueProblem(std::string_view name, std::string_view value);

// One row of the values window's table, as typed.
struct FieldRow {
    std::string name;
    std::string value;
};

struct FieldTable {
    document::FieldValues values; // when no row is refused
    std::string problem;          // Russian; empty when every row is taken
    std::size_t row = 0;          // the refused row
};

// The values a table of rows gives: rows with neither a name nor a value are
// passed over; the first row whose name or value is refused, or whose name
// an earlier row already holds, is named with the reason.
FieldTable valuesOfTable(const std::vector<FieldRow>& rows);

} // namespace lum::editor
