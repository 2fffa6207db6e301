/*
 * Looks styles up by appearance and appends one only when none matches; colour conversion and
 * merging both go through that lookup. They return numbers into the table, so repeating a call
 * with the same input finds the styles the first call added instead of growing the table.
 */
#include "editor/richtext/style_table.h"

#include <algorithm>

namespace lum::richtext {

bool sameLook(const TextStyle& a, const TextStyle& b) {
    return a.font == b.font && a.size == b.size && a.color == b.color &&
           a.background == b.background && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && a.strikeout == b.strikeout;
}

int findOrAppendStyle(std::vector<TextStyle>& table, const TextStyle& style) {
    const auto found = std::find_if(table.begin(), table.end(),
                                    [&](const TextStyle& s) { return sameLook(s, style); });
    if (found != table.end())
        return static_cast<int>(found - table.begin());
    TextStyle added = style;
    added.standard = false;
    table.push_back(std::move(added));
    return static_cast<int>(table.size() - 1);
}

int convertStyle(std::vector<TextStyle>& table, int style, StyleConversion code, Colour colour) {
    // Style 0 stands in for unknown numbers, so the table needs at least one entry before the
    // lookup below.
    if (table.empty())
        table.push_back(document::Document::normalTextStyle());
    if (style < 0 || static_cast<std::size_t>(style) >= table.size())
        style = 0;
    // Works on a copy: the entry in the table must keep its colours for other text that uses its
    // number.
    TextStyle record = table[static_cast<std::size_t>(style)];
    if (code == StyleConversion::TextColour)
        record.color = colour;
    else
        record.background = colour;
    return findOrAppendStyle(table, record);
}

namespace {

// Converts every distinct style once, in the order given, and maps each.
std::vector<int> convertAll(std::vector<TextStyle>& table, const std::vector<int>& styles,
                            StyleConversion code, Colour colour) {
    // from and to run in parallel, to[k] being the result for from[k]. For styles 2, 0, 2 the
    // third finds 2 in from and takes over the first one's result without another conversion.
    std::vector<int> from;
    std::vector<int> to;
    std::vector<int> result;
    result.reserve(styles.size());
    for (int s : styles) {
        const auto known = std::find(from.begin(), from.end(), s);
        if (known != from.end()) {
            result.push_back(to[static_cast<std::size_t>(known - from.begin())]);
            continue;
        }
        const int converted = convertStyle(table, s, code, colour);
        from.push_back(s);
        to.push_back(converted);
        result.push_back(converted);
    }
    return result;
}

} // namespace

std::vector<int> applyColourPair(std::vector<TextStyle>& table, const std::vector<int>& styles,
                                 Colour text, Colour background) {
    const std::vector<int> first = convertAll(table, styles, StyleConversion::TextColour, text);
    // Starts from the numbers the first step returned, whose styles already carry the new text
    // colour; starting from the given styles would change the background alone.
    return convertAll(table, first, StyleConversion::BackgroundColour, background);
}

std::vector<int> mergeStyles(std::vector<TextStyle>& table,
                             const std::vector<TextStyle>& incoming) {
    std::vector<int> map;
    map.reserve(incoming.size());
    // Incoming styles that look alike share one number, since the later one finds what the earlier
    // one found or appended.
    for (const TextStyle& s : incoming)
        map.push_back(findOrAppendStyle(table, s));
    return map;
}

} // namespace lum::richtext
