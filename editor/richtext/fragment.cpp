/*
 * Cuts a document's style table down to what its items use: one pass marks the used numbers, a
 * loop packs those styles and notes old to new, and a last pass rewrites the items through that
 * map. Marking and renumbering both read a number outside the table as 0, so they agree on the
 * style of each item.
 */
#include "editor/richtext/fragment.h"

#include <variant>

namespace lum::richtext {

namespace {

int resolved(const document::Document& doc, int style) {
    return style >= 0 && static_cast<std::size_t>(style) < doc.textStyles.size() ? style : 0;
}

// The style number of every item that has one: texts and fields.
template <class F> void forEachStyled(document::Document& doc, F f) {
    for (document::Paragraph& p : doc.paragraphs) {
        for (document::Item& item : p.items) {
            if (auto* text = std::get_if<document::TextItem>(&item))
                f(text->style);
            else if (auto* field = std::get_if<document::FieldItem>(&item))
                f(field->style);
        }
    }
}

} // namespace

document::Document withUsedStylesOnly(const document::Document& doc) {
    document::Document out = doc;
    // Numbers outside the table resolve to 0, so entry 0 has to exist before the marking pass
    // indexes used.
    if (out.textStyles.empty())
        out.textStyles.push_back(document::Document::normalTextStyle());
    std::vector<bool> used(out.textStyles.size(), false);
    forEachStyled(out,
                  [&](int& style) { used[static_cast<std::size_t>(resolved(out, style))] = true; });
    std::vector<int> map(out.textStyles.size(), 0);
    std::vector<document::TextStyle> kept;
    for (std::size_t i = 0; i < used.size(); ++i) {
        if (!used[i])
            continue;
        // With styles 1 and 3 used out of four, map ends as 0, 0, 0, 1; the zeros of unused styles
        // are never looked up.
        map[i] = static_cast<int>(kept.size());
        kept.push_back(out.textStyles[i]);
    }
    if (kept.empty())
        kept.push_back(document::Document::normalTextStyle());
    renumberStyles(out, map);
    out.textStyles = std::move(kept);
    return out;
}

void renumberStyles(document::Document& doc, const std::vector<int>& map) {
    forEachStyled(doc, [&](int& style) {
        const int from = style >= 0 && static_cast<std::size_t>(style) < map.size() ? style : 0;
        // An empty map has no entry 0 to fall back on, so it is tested before the lookup.
        style = map.empty() ? 0 : map[static_cast<std::size_t>(from)];
    });
}

} // namespace lum::richtext
