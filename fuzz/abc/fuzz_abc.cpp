#include "editor/document/abc_file.h"
#include "editor/document/document_items.h"
#include "editor/document/field_values.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any bytes either load as a whole document that saves and loads back equal,
// or fail with DocumentError; nothing else may happen.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lum::document;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Document doc;
    try {
        doc = parseDocument(text, "fuzz.abc");
    } catch (const DocumentError&) {
        return 0;
    }
    // Fields read with one value known and the others missing.
    const DocumentItems items(doc, {{"usd", "92,50"}});
    for (std::size_t i = 0; i < items.itemCount(); ++i) {
        if (items.itemKind(i) == ItemKind::Text)
            items.styleColours(items.itemStyle(i));
        if (items.itemKind(i) == ItemKind::Field && !isFieldName(items.fieldName(i)))
            __builtin_trap();
    }
    if (parseDocument(serializeDocument(doc), "again") != doc)
        __builtin_trap();
    return 0;
}
