#include "common/fileio/read_file.h"
#include "editor/document/abc_file.h"
#include "editor/document/base64.h"
#include "editor/document/document_limits.h"
#include "editor/document/field_values.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

namespace lum::document {
namespace {

using nlohmann::json;

const std::string kTooLarge = "too large for a document: the largest effect program needs less";

// Reads one JSON value with the path of the value ("paragraphs[2].items[0]")
// at hand, so every complaint says where it is.
class Reader {
public:
    explicit Reader(std::string_view name) : name_(name) {}

    [[noreturn]] void fail(const std::string& where, const std::string& what) const {
        fail(where, what, {DocumentProblem::Content, where});
    }
    [[noreturn]] void fail(const std::string& where, const std::string& what,
                           DocumentFault fault) const {
        throw DocumentError(std::string(name_) + ": " + (where.empty() ? "" : where + ": ") + what,
                            std::move(fault));
    }

    const json& member(const json& obj, const std::string& where, const char* key) const {
        const auto it = obj.find(key);
        if (it == obj.end())
            fail(where, std::string("missing \"") + key + "\"");
        return *it;
    }

    const json* optionalMember(const json& obj, const char* key) const {
        const auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }

    void expectObject(const json& v, const std::string& where) const {
        if (!v.is_object())
            fail(where, "must be an object, not " + std::string(v.type_name()));
    }
    const json::array_t& array(const json& v, const std::string& where) const {
        if (!v.is_array())
            fail(where, "must be an array, not " + std::string(v.type_name()));
        return v.get_ref<const json::array_t&>();
    }
    const std::string& string(const json& v, const std::string& where) const {
        if (!v.is_string())
            fail(where, "must be a string, not " + std::string(v.type_name()));
        return v.get_ref<const std::string&>();
    }
    bool boolean(const json& v, const std::string& where) const {
        if (!v.is_boolean())
            fail(where, "must be true or false, not " + std::string(v.type_name()));
        return v.get<bool>();
    }
    long long integer(const json& v, const std::string& where, long long min, long long max) const {
        long long n = 0;
        bool inRange = false;
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            inRange = u <= static_cast<std::uint64_t>(max) &&
                      (min <= 0 || u >= static_cast<std::uint64_t>(min));
            n = inRange ? static_cast<long long>(u) : 0;
        } else if (v.is_number_integer()) {
            n = v.get<std::int64_t>();
            inRange = n >= min && n <= max;
        } else {
            notWhole(v, where, min, max);
        }
        if (!inRange)
            fail(where,
                 v.dump() + " is outside " + std::to_string(min) + ".." + std::to_string(max));
        return n;
    }
    // Says what was found where a whole number belongs: a number with a
    // fraction or written as a float ("1.0", "1e30"), or another kind of value.
    [[noreturn]] void notWhole(const json& v, const std::string& where, long long min,
                               long long max) const {
        if (!v.is_number_float())
            fail(where, "must be a whole number, not " + std::string(v.type_name()));
        const double d = v.get<double>();
        if (std::isfinite(d) && std::floor(d) == d &&
            (d < static_cast<double>(min) || d > static_cast<double>(max)))
            fail(where,
                 v.dump() + " is outside " + std::to_string(min) + ".." + std::to_string(max));
        fail(where, v.dump() + " is not a whole number");
    }
    // A text style number; one too large for any table stands as -1, which
    // like every number outside the table reads as style 0.
    int styleNumber(const json& v, const std::string& where) const {
        if (!v.is_number_integer())
            notWhole(v, where, std::numeric_limits<long long>::min(),
                     std::numeric_limits<long long>::max());
        if (v.is_number_unsigned())
            return v.get<std::uint64_t>() <= std::numeric_limits<int>::max() ? v.get<int>() : -1;
        const auto n = v.get<std::int64_t>();
        return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()
                   ? static_cast<int>(n)
                   : -1;
    }
    int intMember(const json& obj, const std::string& where, const char* key, long long min,
                  long long max, int fallback) const {
        const json* v = optionalMember(obj, key);
        return v ? static_cast<int>(integer(*v, where + "." + key, min, max)) : fallback;
    }
    bool boolMember(const json& obj, const std::string& where, const char* key) const {
        const json* v = optionalMember(obj, key);
        return v ? boolean(*v, where + "." + key) : false;
    }

    // "#RRGGBB", or null: no colour.
    Colour colour(const json& v, const std::string& where) const {
        if (v.is_null())
            return image::kNoColour;
        const std::string& s = string(v, where);
        if (s.size() != 7 || s[0] != '#')
            fail(where, "\"" + s + "\" is not a colour of the form #RRGGBB");
        unsigned value = 0;
        for (std::size_t i = 1; i < 7; ++i) {
            const char c = s[i];
            unsigned d = 0;
            if (c >= '0' && c <= '9')
                d = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                d = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                d = static_cast<unsigned>(c - 'A' + 10);
            else
                fail(where, "\"" + s + "\" is not a colour of the form #RRGGBB");
            value = value * 16 + d;
        }
        return image::rgb(static_cast<std::uint8_t>(value >> 16),
                          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value));
    }

    TextStyle textStyle(const json& v, const std::string& where) const {
        expectObject(v, where);
        TextStyle s;
        s.name = string(member(v, where, "name"), where + ".name");
        if (const json* f = optionalMember(v, "font"))
            s.font = string(*f, where + ".font");
        s.size = intMember(v, where, "size", 1, 1638, s.size);
        if (const json* c = optionalMember(v, "color"))
            s.color = colour(*c, where + ".color");
        if (const json* c = optionalMember(v, "background"))
            s.background = colour(*c, where + ".background");
        s.bold = boolMember(v, where, "bold");
        s.italic = boolMember(v, where, "italic");
        s.underline = boolMember(v, where, "underline");
        s.strikeout = boolMember(v, where, "strikeout");
        s.standard = boolMember(v, where, "standard");
        return s;
    }

    ParagraphStyle paragraphStyle(const json& v, const std::string& where) const {
        expectObject(v, where);
        ParagraphStyle s;
        s.name = string(member(v, where, "name"), where + ".name");
        if (const json* a = optionalMember(v, "align")) {
            const std::string& align = string(*a, where + ".align");
            if (align == "left")
                s.align = Align::Left;
            else if (align == "center")
                s.align = Align::Center;
            else if (align == "right")
                s.align = Align::Right;
            else if (align == "justify")
                s.align = Align::Justify;
            else
                fail(where + ".align", "\"" + align + "\" is not left, center, right or justify");
        }
        return s;
    }

    MarkerItem marker(const json& v, const std::string& where) const {
        const std::string& cls = string(member(v, where, "class"), where + ".class");
        const auto kind = effectprogram::markerKindFromClassName(cls);
        if (!kind)
            fail(where + ".class", "\"" + cls + "\" is not a marker class");
        MarkerItem m = MarkerItem::standard(*kind, 0);
        if (const json* entries = optionalMember(v, "items")) {
            const auto& list = array(*entries, where + ".items");
            if (list.size() > 256)
                fail(where + ".items", "more than 256 entries");
            m.entries.clear();
            for (std::size_t i = 0; i < list.size(); ++i)
                m.entries.push_back(string(list[i], where + ".items[" + std::to_string(i) + "]"));
        }
        m.selected = static_cast<int>(integer(member(v, where, "selected"), where + ".selected", -1,
                                              static_cast<long long>(m.entries.size()) - 1));
        m.width = intMember(v, where, "width", 0, 32767, m.width);
        return m;
    }

    PictureItem picture(const json& v, const std::string& where) {
        std::string format = string(member(v, where, "format"), where + ".format");
        const std::string& text = string(member(v, where, "data"), where + ".data");
        std::size_t badAt = 0;
        auto data = base64Decode(text, &badAt);
        if (!data)
            fail(where + ".data", "bad base64 at character " + std::to_string(badAt));
        PictureItem p;
        try {
            p = PictureItem::fromFile(std::move(format), std::move(*data));
        } catch (const image::ImageError& e) {
            fail(where + ".data", e.what());
        }
        if (p.bitmap) {
            pixels_ += static_cast<std::uint64_t>(p.bitmap->width()) *
                       static_cast<std::uint64_t>(p.bitmap->height());
            if (pixels_ > kMaxDocumentPixels)
                fail(where + ".data", "the pictures of the document hold more than " +
                                          std::to_string(kMaxDocumentPixels) + " pixels in all");
        }
        if (const json* w = optionalMember(v, "displayWidth"))
            p.displayWidth =
                static_cast<int>(integer(*w, where + ".displayWidth", 0, kMaxDisplaySide));
        if (const json* h = optionalMember(v, "displayHeight"))
            p.displayHeight =
                static_cast<int>(integer(*h, where + ".displayHeight", 0, kMaxDisplaySide));
        return p;
    }

    Item item(const json& v, const std::string& where) {
        expectObject(v, where);
        const std::string& type = string(member(v, where, "type"), where + ".type");
        if (type == "text") {
            TextItem t;
            t.text = string(member(v, where, "text"), where + ".text");
            if (const json* style = optionalMember(v, "style"))
                t.style = styleNumber(*style, where + ".style");
            return t;
        }
        if (type == "marker")
            return marker(v, where);
        if (type == "picture")
            return picture(v, where);
        if (type == "control") {
            ControlItem c{string(member(v, where, "class"), where + ".class")};
            if (effectprogram::markerKindFromClassName(c.className))
                fail(where + ".class", "a " + c.className + " is stored as a marker");
            return c;
        }
        if (type == "break")
            return BreakItem{};
        if (type == "field") {
            FieldItem f;
            f.name = string(member(v, where, "name"), where + ".name");
            if (!isFieldName(f.name))
                fail(where + ".name", "\"" + f.name +
                                          "\" is not a field name (1 to 32 characters of "
                                          "a-z, 0-9, _)");
            if (const json* style = optionalMember(v, "style"))
                f.style = styleNumber(*style, where + ".style");
            return f;
        }
        fail(where + ".type", "unknown item type \"" + type + "\"");
    }

    Document document(const json& root) {
        expectObject(root, "");
        const json& format = member(root, "", "format");
        if (!format.is_string() || format.get_ref<const std::string&>() != "lumcraft8-source")
            fail("",
                 "not a LumCraft8 source document (format is " +
                     // Only a string is shown as it stands: printing a
                     // nested value could recurse as deep as the file.
                     (format.is_string() ? format.dump() : std::string(format.type_name())) + ")",
                 {DocumentProblem::NotADocument});
        const long long version = integer(member(root, "", "version"), "version", 0, 1 << 30);
        if (version != 1)
            fail("version", "version " + std::to_string(version) + " is not supported",
                 {DocumentProblem::NewerVersion});

        Document doc;
        if (const json* bg = optionalMember(root, "background"))
            doc.background = colour(*bg, "background");
        if (const json* styles = optionalMember(root, "textStyles")) {
            const auto& list = array(*styles, "textStyles");
            if (list.empty())
                fail("textStyles", "must hold at least style 0");
            doc.textStyles.clear();
            for (std::size_t i = 0; i < list.size(); ++i)
                doc.textStyles.push_back(
                    textStyle(list[i], "textStyles[" + std::to_string(i) + "]"));
        }
        if (const json* styles = optionalMember(root, "paragraphStyles")) {
            const auto& list = array(*styles, "paragraphStyles");
            if (list.empty())
                fail("paragraphStyles", "must hold at least style 0");
            doc.paragraphStyles.clear();
            for (std::size_t i = 0; i < list.size(); ++i) {
                doc.paragraphStyles.push_back(
                    paragraphStyle(list[i], "paragraphStyles[" + std::to_string(i) + "]"));
            }
        }
        const auto& paragraphs = array(member(root, "", "paragraphs"), "paragraphs");
        for (std::size_t p = 0; p < paragraphs.size(); ++p) {
            const std::string where = "paragraphs[" + std::to_string(p) + "]";
            const json& para = paragraphs[p];
            expectObject(para, where);
            Paragraph out;
            out.style = intMember(para, where, "style", 0,
                                  static_cast<long long>(doc.paragraphStyles.size()) - 1, 0);
            const auto& items = array(member(para, where, "items"), where + ".items");
            for (std::size_t i = 0; i < items.size(); ++i)
                out.items.push_back(item(items[i], where + ".items[" + std::to_string(i) + "]"));
            doc.paragraphs.push_back(std::move(out));
        }
        return doc;
    }

private:
    std::string_view name_;
    std::uint64_t pixels_ = 0; // decoded so far
};

// The line and column of a parse error (both from 1) after `read` bytes,
// counted as the JSON reader counts them: the column is that of the last
// character read.
DocumentFault notJsonAt(std::string_view text, std::size_t read) {
    DocumentFault fault{DocumentProblem::NotJson};
    read = std::min(read, text.size());
    const std::string_view before = text.substr(0, read == 0 ? 0 : read - 1);
    const std::size_t lastBreak = before.rfind('\n');
    fault.line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    fault.column =
        static_cast<int>(lastBreak == std::string_view::npos ? read : read - lastBreak - 1);
    return fault;
}

} // namespace

Document parseDocument(std::string_view text, std::string_view name) {
    if (text.size() > kMaxDocumentFileSize)
        throw DocumentError(std::string(name) + ": " + kTooLarge, {DocumentProblem::TooLarge});
    // Every JSON value costs memory out of proportion to its text ("0," is
    // two bytes, and at least sixteen once read), so the values are counted
    // first and the document is refused past the bound before any is built.
    const JsonValueCount count = countJsonValues(text, kMaxDocumentValues);
    if (count.tooMany)
        throw DocumentError(std::string(name) + ": " + kTooLarge, {DocumentProblem::TooLarge});
    if (count.error)
        throw DocumentError(std::string(name) + ": not valid JSON: " + *count.error,
                            notJsonAt(text, count.errorAt));
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {
        // Counted as JSON a moment ago: this is not expected to happen.
        throw DocumentError(std::string(name) + ": not valid JSON: " + e.what(),
                            {DocumentProblem::NotJson});
    }
    return Reader(name).document(root);
}

Document loadDocument(const std::filesystem::path& path) {
    const std::string name = path.string();
    const fileio::ReadResult file = fileio::readWholeFile(path, kMaxDocumentFileSize);
    switch (file.problem) {
    case fileio::ReadProblem::None:
        break;
    case fileio::ReadProblem::NotFound:
        throw DocumentError(name + ": cannot open: " + std::strerror(ENOENT),
                            {DocumentProblem::NotFound});
    case fileio::ReadProblem::IsFolder:
        throw DocumentError(name + ": is a folder, not a document", {DocumentProblem::IsFolder});
    case fileio::ReadProblem::NotRegularFile:
        throw DocumentError(name + ": not a regular file, not a document",
                            {DocumentProblem::NotRegularFile});
    case fileio::ReadProblem::TooLarge:
        throw DocumentError(name + ": " + kTooLarge, {DocumentProblem::TooLarge});
    case fileio::ReadProblem::ReadError:
        throw DocumentError(name + ": cannot read: " + std::strerror(file.error),
                            DocumentFault::system(DocumentProblem::CannotRead, file.error));
    }
    return parseDocument(file.bytes, name);
}

} // namespace lum::document
