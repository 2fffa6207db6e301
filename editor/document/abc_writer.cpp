/*
 * Turns a Document into indented JSON text and writes that text to a path. The tree is built with
 * an ordered JSON type, so keys come out in the order they are assigned here. Each item becomes an
 * object tagged by "type", items are gathered into paragraphs, and the style tables go ahead of
 * the paragraphs that refer to them by number. The whole text is in memory before the file is
 * replaced, so a failure while building it leaves the target alone.
 */
#include "common/fileio/replace_file.h"
#include "editor/document/abc_file.h"
#include "editor/document/base64.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <system_error>

namespace lum::document {
namespace {

using ojson = nlohmann::ordered_json;

// Colours are held as 0x00BBGGRR but written red first: 0x000000FF gives "#FF0000". kNoColour
// becomes JSON null, which no real colour can produce.
ojson colour(Colour c) {
    if (c == image::kNoColour)
        return nullptr;
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", image::redOf(c), image::greenOf(c),
                  image::blueOf(c));
    return text;
}

const char* alignName(Align a) {
    switch (a) {
    case Align::Center:
        return "center";
    case Align::Right:
        return "right";
    case Align::Justify:
        return "justify";
    default:
        return "left";
    }
}

// Compares each entry in two pieces, prefix and rest, without building the joined strings. With a
// prefix "ab", the entry "abX" is compared as "X".
bool hasStandardEntries(const MarkerItem& m, const effectprogram::MarkerKindInfo& kind) {
    if (m.entries.size() != kind.entryCount)
        return false;
    // The size check above keeps m.entries[i] in range here.
    for (std::size_t i = 0; i < kind.entryCount; ++i) {
        const std::string_view e = m.entries[i];
        // starts_with must come first: substr throws when the entry is shorter than the prefix.
        if (!e.starts_with(kind.prefix) || e.substr(kind.prefix.size()) != kind.entry(i))
            return false;
    }
    return true;
}

// The final else stands for BreakItem, so a new alternative of Item needs its own branch or it
// would be written as "break".
ojson item(const Item& item) {
    ojson v = ojson::object();
    if (const auto* t = std::get_if<TextItem>(&item)) {
        v["type"] = "text";
        v["text"] = t->text;
        v["style"] = t->style;
    } else if (const auto* m = std::get_if<MarkerItem>(&item)) {
        v["type"] = "marker";
        v["class"] = effectprogram::markerKindInfo(m->kind).className;
        v["selected"] = m->selected;
        // What the reader fills in by itself is left out: most markers hold
        // their kind's entries, and writing them out would make up most of
        // the file.
        const effectprogram::MarkerKindInfo& kind = effectprogram::markerKindInfo(m->kind);
        if (!hasStandardEntries(*m, kind))
            v["items"] = m->entries;
        // Entries and width are judged separately: a marker with standard entries and a changed
        // width stores only the width.
        if (m->width != kind.width)
            v["width"] = m->width;
    } else if (const auto* p = std::get_if<PictureItem>(&item)) {
        v["type"] = "picture";
        v["format"] = p->format;
        v["data"] = base64Encode(p->data);
        // An unset size leaves its key out instead of writing null.
        if (p->displayWidth)
            v["displayWidth"] = *p->displayWidth;
        if (p->displayHeight)
            v["displayHeight"] = *p->displayHeight;
    } else if (const auto* c = std::get_if<ControlItem>(&item)) {
        v["type"] = "control";
        v["class"] = c->className;
    } else if (const auto* f = std::get_if<FieldItem>(&item)) {
        v["type"] = "field";
        v["name"] = f->name;
        v["style"] = f->style;
    } else {
        v["type"] = "break";
    }
    return v;
}

} // namespace

std::string serializeDocument(const Document& doc) {
    ojson root = ojson::object();
    root["format"] = "lumcraft8-source";
    root["version"] = 1;
    root["background"] = colour(doc.background);
    // Starting from array() makes an empty table come out as [], since a default-made JSON value
    // would be null.
    ojson styles = ojson::array();
    for (const TextStyle& s : doc.textStyles) {
        // The library turns a list of pairs into an object only when each pair starts with a
        // string.
        styles.push_back({{"name", s.name},
                          {"font", s.font},
                          {"size", s.size},
                          {"color", colour(s.color)},
                          {"background", colour(s.background)},
                          {"bold", s.bold},
                          {"italic", s.italic},
                          {"underline", s.underline},
                          {"strikeout", s.strikeout},
                          {"standard", s.standard}});
    }
    root["textStyles"] = std::move(styles);
    ojson paragraphStyles = ojson::array();
    for (const ParagraphStyle& s : doc.paragraphStyles)
        paragraphStyles.push_back({{"name", s.name}, {"align", alignName(s.align)}});
    root["paragraphStyles"] = std::move(paragraphStyles);
    ojson paragraphs = ojson::array();
    for (const Paragraph& p : doc.paragraphs) {
        ojson items = ojson::array();
        for (const Item& i : p.items)
            items.push_back(item(i));
        paragraphs.push_back({{"style", p.style}, {"items", std::move(items)}});
    }
    root["paragraphs"] = std::move(paragraphs);
    // Texts that are not valid UTF-8 cannot be stored as they are; their bad
    // bytes become U+FFFD rather than failing the save.
    return root.dump(1, ' ', false, ojson::error_handler_t::replace) + "\n";
}

// Errors other than the two caught kinds pass through unchanged.
void saveDocument(const Document& doc, const std::filesystem::path& path) {
    const std::string text = serializeDocument(doc);
    try {
        // Handlers are tried in order, so the read-only case stands first to keep its own error
        // type.
        fileio::replaceFile(path, text);
    } catch (const fileio::ReadOnlyFileError& e) {
        throw ReadOnlyDocumentError("cannot save " + path.string() + ": " + e.what());
    } catch (const std::system_error& e) {
        // The numeric code travels in the fault beside the English message.
        throw DocumentError("cannot save " + path.string() + ": " + e.what(),
                            DocumentFault::system(DocumentProblem::CannotWrite, e.code().value()));
    }
}

} // namespace lum::document
