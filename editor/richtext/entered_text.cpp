#include "editor/richtext/entered_text.h"

#include "common/effectprogram/codes.h"

#include <algorithm>
#include <variant>

namespace lum::richtext {

bool mayBeEntered(char32_t c) {
    return c > 0xFF || !effectprogram::isRecordCode(static_cast<std::uint8_t>(c));
}

std::string withoutCodeCharacters(std::string_view utf8) {
    // Every byte of a multi-byte UTF-8 sequence is 0x80 or above, so the
    // characters in question are single bytes of their own.
    std::string out;
    out.reserve(utf8.size());
    for (const char c : utf8)
        if (mayBeEntered(static_cast<unsigned char>(c)))
            out += c;
    return out;
}

void dropCodeCharacters(document::Document& fragment) {
    for (document::Paragraph& p : fragment.paragraphs) {
        std::erase_if(p.items, [](document::Item& item) {
            auto* text = std::get_if<document::TextItem>(&item);
            if (!text)
                return false;
            const bool hadText = !text->text.empty();
            text->text = withoutCodeCharacters(text->text);
            return hadText && text->text.empty();
        });
    }
}

} // namespace lum::richtext
