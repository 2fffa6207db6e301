/*
 * Spells a place as a path, outermost part first, leaving out what is unset: text style 1 with key
 * "size" gives "textStyles[1].size".
 */
#include "editor/document/document_fault.h"

namespace lum::document {

std::string DocumentPlace::path() const {
    std::string p;
    switch (part) {
    case Part::Document:
        break;
    case Part::TextStyles:
        p = "textStyles";
        break;
    case Part::ParagraphStyles:
        p = "paragraphStyles";
        break;
    case Part::Paragraphs:
        p = "paragraphs";
        break;
    }
    if (index >= 0)
        p += "[" + std::to_string(index) + "]";
    if (item >= 0)
        p += ".items[" + std::to_string(item) + "]";
    // A key of the document itself has nothing before it, so it gets no dot.
    if (!key.empty())
        p += (p.empty() ? "" : ".") + key;
    if (entry >= 0)
        p += "[" + std::to_string(entry) + "]";
    return p;
}

} // namespace lum::document
