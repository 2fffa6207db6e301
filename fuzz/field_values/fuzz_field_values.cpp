#include "editor/document/field_values.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any bytes either read as values that each name a field and hold a value
// that may be set, and that write and read back equal, or fail with
// FieldValuesError; nothing else may happen.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::document;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    FieldValues values;
    try {
        values = parseFieldValues(text, "fuzz.json");
    } catch (const FieldValuesError&) {
        return 0;
    }
    for (const auto& [name, value] : values) {
        if (!isFieldName(name) || fieldValueProblem(value) != FieldValueProblem::None)
            __builtin_trap();
    }
    if (parseFieldValues(serializeFieldValues(values), "again") != values)
        __builtin_trap();
    return 0;
}
