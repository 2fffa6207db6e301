/*
 * Turns the bytes of a source document into a Document or throws a DocumentError. loadDocument
 * reads the file and turns a read problem into a fault; parseDocument bounds the size and the
 * number of values before it builds the JSON tree; Reader then walks that tree from document()
 * down through paragraphs and items to single values. The Place handed down with a value tells a
 * complaint where it belongs. The first complaint is thrown at once, so no partly read document
 * gets out. A Reader sums the decoded pixels as it goes and therefore serves one document only.
 */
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

// A marker may name this many entries.
constexpr std::size_t kMaxMarkerEntries = 256;

// Shared by the limit on bytes and the limit on JSON values, so it names neither.
const std::string kTooLarge = "too large for a document: the largest effect program needs less";

// Reads one JSON value with its place in the document at hand, so every
// complaint says where it is: in English for lumtool, as a fault for the
// windows.
class Reader {
public:
    using Place = DocumentPlace;
    using Part = DocumentPlace::Part;

    // Only a view is kept: the characters of the name must outlive the Reader.
    explicit Reader(std::string_view name) : name_(name) {}

    // A list of the document ("paragraphs"), or entry i of it.
    static Place inList(Part part, std::size_t i = kWholeList) {
        Place p;
        p.part = part;
        // An index of -1 stands for the list itself.
        p.index = i == kWholeList ? -1 : static_cast<int>(i);
        return p;
    }

    // Complaints of this class end here, except a missing member, which member() words itself. The
    // fault is taken by value so that the place can be filled in before it is thrown.
    [[noreturn]] void fail(const Place& at, const std::string& what, DocumentFault fault) const {
        fault.at = at;
        fault.place = at.path();
        // Put together before the throw, because it reads fault.place and the throw moves the
        // fault away. An empty place is left out together with its colon.
        const std::string message =
            std::string(name_) + ": " + (fault.place.empty() ? "" : fault.place + ": ") + what;
        throw DocumentError(message, std::move(fault));
    }
    // For complaints that need no more than the kind of problem and, at most, the offending text.
    [[noreturn]] void fail(const Place& at, const std::string& what, ContentProblem content,
                           std::string value = {}) const {
        DocumentFault fault = DocumentFault::wrong(content);
        fault.value = std::move(value);
        fail(at, what, std::move(fault));
    }
    // The found type is named as the JSON library names it: an object given for "items" reads
    // "must be an array, not object".
    [[noreturn]] void wrongType(const Place& at, const json& v, ValueKind expected,
                                const std::string& what) const {
        DocumentFault fault = DocumentFault::wrong(ContentProblem::WrongType);
        fault.expected = expected;
        fault.found = v.type_name();
        fail(at, what + ", not " + std::string(v.type_name()), std::move(fault));
    }
    // Called with numbers only, so dump() gives a short text. A size of 2000 reads "2000 is
    // outside 1..1638".
    [[noreturn]] void outOfRange(const Place& at, const json& v, long long min,
                                 long long max) const {
        DocumentFault fault = DocumentFault::wrong(ContentProblem::OutOfRange);
        fault.value = v.dump();
        fault.min = min;
        fault.max = max;
        fail(at, v.dump() + " is outside " + std::to_string(min) + ".." + std::to_string(max),
             std::move(fault));
    }

    // The reference points into the parsed tree and lasts as long as the tree. Callers run
    // expectObject first: find() on a value that is no object simply finds nothing, and a wrong
    // type would then be reported as a missing key.
    const json& member(const json& obj, const Place& at, const char* key) const {
        const auto it = obj.find(key);
        if (it == obj.end()) {
            // The English names the object and the key; the fault names the key.
            DocumentFault fault = DocumentFault::wrong(ContentProblem::Missing);
            const std::string where = at.path();
            fault.at = at.at(key);
            fault.place = fault.at.path();
            throw DocumentError(std::string(name_) + ": " + (where.empty() ? "" : where + ": ") +
                                    "missing \"" + key + "\"",
                                std::move(fault));
        }
        return *it;
    }

    // Null means that the key is absent. A key present with the JSON value null is returned like
    // any other and goes through the caller's type check, so "style": null is refused where
    // leaving "style" out is not.
    const json* optionalMember(const json& obj, const char* key) const {
        const auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }

    void expectObject(const json& v, const Place& at) const {
        if (!v.is_object())
            wrongType(at, v, ValueKind::Object, "must be an object");
    }
    // The type is tested before get_ref, here and in string(), because get_ref throws the
    // library's own exception on a mismatch, and parseDocument turns those into a DocumentError
    // only around json::parse. The list is handed out by reference, without a copy.
    const json::array_t& array(const json& v, const Place& at) const {
        if (!v.is_array())
            wrongType(at, v, ValueKind::Array, "must be an array");
        return v.get_ref<const json::array_t&>();
    }
    const std::string& string(const json& v, const Place& at) const {
        if (!v.is_string())
            wrongType(at, v, ValueKind::String, "must be a string");
        return v.get_ref<const std::string&>();
    }
    bool boolean(const json& v, const Place& at) const {
        if (!v.is_boolean())
            wrongType(at, v, ValueKind::Boolean, "must be true or false");
        return v.get<bool>();
    }
    long long integer(const json& v, const Place& at, long long min, long long max) const {
        long long n = 0;
        bool inRange = false;
        // This test must come first, since is_number_integer() is true of unsigned values too. The
        // library keeps a parsed number without a minus sign as unsigned, so the branch below sees
        // the negative ones.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            inRange = u <= static_cast<std::uint64_t>(max) &&
                      (min <= 0 || u >= static_cast<std::uint64_t>(min));
            n = inRange ? static_cast<long long>(u) : 0;
        } else if (v.is_number_integer()) {
            n = v.get<std::int64_t>();
            inRange = n >= min && n <= max;
        } else {
            // Does not return, so past this point n came from one of the two branches above.
            notWhole(v, at, min, max);
        }
        if (!inRange)
            outOfRange(at, v, min, max);
        return n;
    }
    // Says what was found where a whole number belongs: a number with a
    // fraction or written as a float ("1.0", "1e30"), or another kind of value.
    [[noreturn]] void notWhole(const json& v, const Place& at, long long min, long long max) const {
        if (!v.is_number_float())
            wrongType(at, v, ValueKind::WholeNumber, "must be a whole number");
        // A float with a whole value beyond the limits is called out of range, the others not
        // whole: for a size, 1e30 is outside 1..1638, while 1.0 is "not a whole number". Integers
        // too long for 64 bits also arrive here, because the library reads them as floats.
        const double d = v.get<double>();
        if (std::isfinite(d) && std::floor(d) == d &&
            (d < static_cast<double>(min) || d > static_cast<double>(max)))
            outOfRange(at, v, min, max);
        fail(at, v.dump() + " is not a whole number", ContentProblem::NotWhole, v.dump());
    }
    // A text style number; one too large for any table stands as -1, which
    // like every number outside the table reads as style 0.
    int styleNumber(const json& v, const Place& at) const {
        // The limits are those of long long, so a number is not refused here for lying outside the
        // style table. Fractions, floats and other kinds of value are.
        if (!v.is_number_integer())
            notWhole(v, at, std::numeric_limits<long long>::min(),
                     std::numeric_limits<long long>::max());
        // 3000000000 is above the largest int, 2147483647, and becomes -1 instead of an error.
        if (v.is_number_unsigned())
            return v.get<std::uint64_t>() <= std::numeric_limits<int>::max() ? v.get<int>() : -1;
        // Negative numbers get here: -5 stays -5, and one below the smallest int becomes -1.
        const auto n = v.get<std::int64_t>();
        return n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()
                   ? static_cast<int>(n)
                   : -1;
    }
    // Limits passed here must fit an int, because the result is cast to one. The fallback is
    // returned as it is, without a check against them.
    int intMember(const json& obj, const Place& at, const char* key, long long min, long long max,
                  int fallback) const {
        const json* v = optionalMember(obj, key);
        return v ? static_cast<int>(integer(*v, at.at(key), min, max)) : fallback;
    }
    bool boolMember(const json& obj, const Place& at, const char* key) const {
        const json* v = optionalMember(obj, key);
        return v ? boolean(*v, at.at(key)) : false;
    }

    // "#RRGGBB", or null: no colour.
    Colour colour(const json& v, const Place& at) const {
        // Null and a missing key differ: null sets "no colour", while for a missing key the
        // callers do not call this at all and the default colour stays.
        if (v.is_null())
            return image::kNoColour;
        const std::string& s = string(v, at);
        auto notColour = [&] {
            fail(at, "\"" + s + "\" is not a colour of the form #RRGGBB", ContentProblem::NotColour,
                 s);
        };
        // The length is tested first, so s[0] and the loop over s[1] to s[6] stay inside the
        // string. notColour() ends in a throw, so nothing after it runs.
        if (s.size() != 7 || s[0] != '#')
            notColour();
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
                notColour();
            value = value * 16 + d;
        }
        // Each cast keeps the lowest byte. "#FF8000" gives the value 0xFF8000: shifted by 16 it is
        // 255, shifted by 8 it is 0xFF80, cut to 128, and unshifted it is cut to 0.
        return image::rgb(static_cast<std::uint8_t>(value >> 16),
                          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value));
    }

    // Only the name is required. A missing font, size or colour keeps what a new TextStyle has,
    // but a missing flag is set to false whatever the default.
    TextStyle textStyle(const json& v, const Place& at) const {
        expectObject(v, at);
        TextStyle s;
        s.name = string(member(v, at, "name"), at.at("name"));
        if (const json* f = optionalMember(v, "font"))
            s.font = string(*f, at.at("font"));
        s.size = intMember(v, at, "size", 1, 1638, s.size);
        if (const json* c = optionalMember(v, "color"))
            s.color = colour(*c, at.at("color"));
        if (const json* c = optionalMember(v, "background"))
            s.background = colour(*c, at.at("background"));
        s.bold = boolMember(v, at, "bold");
        s.italic = boolMember(v, at, "italic");
        s.underline = boolMember(v, at, "underline");
        s.strikeout = boolMember(v, at, "strikeout");
        s.standard = boolMember(v, at, "standard");
        return s;
    }

    ParagraphStyle paragraphStyle(const json& v, const Place& at) const {
        expectObject(v, at);
        ParagraphStyle s;
        s.name = string(member(v, at, "name"), at.at("name"));
        if (const json* a = optionalMember(v, "align")) {
            const std::string& align = string(*a, at.at("align"));
            // The word must match exactly, in lower case. Without "align" the default of
            // ParagraphStyle stays.
            if (align == "left")
                s.align = Align::Left;
            else if (align == "center")
                s.align = Align::Center;
            else if (align == "right")
                s.align = Align::Right;
            else if (align == "justify")
                s.align = Align::Justify;
            else
                fail(at.at("align"), "\"" + align + "\" is not left, center, right or justify",
                     ContentProblem::UnknownAlign, align);
        }
        return s;
    }

    MarkerItem marker(const json& v, const Place& at) const {
        const std::string& cls = string(member(v, at, "class"), at.at("class"));
        const auto kind = effectprogram::markerKindFromClassName(cls);
        if (!kind)
            fail(at.at("class"), "\"" + cls + "\" is not a marker class",
                 ContentProblem::UnknownMarkerClass, cls);
        // Starting from the standard marker of its kind supplies the entries and the width for a
        // file that leaves them out.
        MarkerItem m = MarkerItem::standard(*kind, 0);
        if (const json* entries = optionalMember(v, "items")) {
            const auto& list = array(*entries, at.at("items"));
            // Counted before anything is copied. The fault carries the limit as a number, so that
            // a window can put it into its own words.
            if (list.size() > kMaxMarkerEntries) {
                DocumentFault fault = DocumentFault::wrong(ContentProblem::TooManyEntries);
                fault.max = kMaxMarkerEntries;
                fail(at.at("items"), "more than 256 entries", std::move(fault));
            }
            // The file's list replaces the standard entries; without this it would be added behind
            // them.
            m.entries.clear();
            for (std::size_t i = 0; i < list.size(); ++i)
                m.entries.push_back(string(list[i], at.at("items", static_cast<int>(i))));
        }
        m.selected = static_cast<int>(integer(member(v, at, "selected"), at.at("selected"), -1,
                                              static_cast<long long>(m.entries.size()) - 1));
        m.width = intMember(v, at, "width", 0, 32767, m.width);
        return m;
    }

    // Not const, unlike the readers of styles and markers: it adds to pixels_, and so item() and
    // document() cannot be const either.
    PictureItem picture(const json& v, const Place& at) {
        std::string format = string(member(v, at, "format"), at.at("format"));
        const std::string& text = string(member(v, at, "data"), at.at("data"));
        // Filled in by base64Decode when it fails, to tell the user which character is wrong.
        std::size_t badAt = 0;
        auto data = base64Decode(text, &badAt);
        if (!data) {
            DocumentFault fault = DocumentFault::wrong(ContentProblem::BadBase64);
            fault.position = badAt;
            fail(at.at("data"), "bad base64 at character " + std::to_string(badAt),
                 std::move(fault));
        }
        PictureItem p;
        // An ImageError knows nothing of the document, so it is turned into a DocumentError that
        // adds the place and keeps the picture's own problem code.
        try {
            p = PictureItem::fromFile(std::move(format), std::move(*data));
        } catch (const image::ImageError& e) {
            DocumentFault fault = DocumentFault::wrong(ContentProblem::BadPicture);
            fault.picture = e.problem();
            fail(at.at("data"), e.what(), std::move(fault));
        }
        if (p.bitmap) {
            // Both sides are widened before the multiplication, so the product is formed in 64
            // bits. The total is compared after each picture, which stops the reading at the first
            // one that passes the limit, before later pictures are decoded.
            pixels_ += static_cast<std::uint64_t>(p.bitmap->width()) *
                       static_cast<std::uint64_t>(p.bitmap->height());
            if (pixels_ > kMaxDocumentPixels) {
                DocumentFault fault = DocumentFault::wrong(ContentProblem::TooManyPixels);
                fault.max = static_cast<long long>(kMaxDocumentPixels);
                fail(at.at("data"),
                     "the pictures of the document hold more than " +
                         std::to_string(kMaxDocumentPixels) + " pixels in all",
                     std::move(fault));
            }
        }
        // Left out, the display size stays as PictureItem::fromFile set it; 0 is accepted.
        if (const json* w = optionalMember(v, "displayWidth"))
            p.displayWidth =
                static_cast<int>(integer(*w, at.at("displayWidth"), 0, kMaxDisplaySide));
        if (const json* h = optionalMember(v, "displayHeight"))
            p.displayHeight =
                static_cast<int>(integer(*h, at.at("displayHeight"), 0, kMaxDisplaySide));
        return p;
    }

    // The "type" string alone decides which other members are read. Members that nobody asks for
    // are ignored without complaint, here and in the rest of the document.
    Item item(const json& v, const Place& at) {
        expectObject(v, at);
        const std::string& type = string(member(v, at, "type"), at.at("type"));
        if (type == "text") {
            TextItem t;
            t.text = string(member(v, at, "text"), at.at("text"));
            // Only the type and the size of the number are checked here, not whether the text
            // style table has such an entry.
            if (const json* style = optionalMember(v, "style"))
                t.style = styleNumber(*style, at.at("style"));
            return t;
        }
        if (type == "marker")
            return marker(v, at);
        if (type == "picture")
            return picture(v, at);
        if (type == "control") {
            // The mirror image of the check in marker(): there the class must be a known marker
            // class, here it must not be. A class can therefore be stored in one of the two forms
            // only, and a marker cannot slip in as a control without its entries.
            ControlItem c{string(member(v, at, "class"), at.at("class"))};
            if (effectprogram::markerKindFromClassName(c.className))
                fail(at.at("class"), "a " + c.className + " is stored as a marker",
                     ContentProblem::MarkerAsControl, c.className);
            return c;
        }
        if (type == "break")
            return BreakItem{};
        if (type == "field") {
            FieldItem f;
            f.name = string(member(v, at, "name"), at.at("name"));
            if (!isFieldName(f.name))
                fail(at.at("name"),
                     "\"" + f.name + "\" is not a field name (1 to 32 characters of a-z, 0-9, _)",
                     ContentProblem::NotFieldName, f.name);
            if (const json* style = optionalMember(v, "style"))
                f.style = styleNumber(*style, at.at("style"));
            return f;
        }
        // Reached when no type above matched. Since fail() never returns, the function needs no
        // value here.
        fail(at.at("type"), "unknown item type \"" + type + "\"", ContentProblem::UnknownItemType,
             type);
    }

    // Members are looked up by key, so their order in the file does not matter. The order of
    // reading does: format and version come first, so that a foreign file is refused as such, and
    // the paragraph styles come before the paragraphs, whose style numbers are checked against
    // them.
    Document document(const json& root) {
        const Place top;
        expectObject(root, top);
        const json& format = member(root, top, "format");
        if (!format.is_string() || format.get_ref<const std::string&>() != "lumcraft8-source")
            fail(top,
                 "not a LumCraft8 source document (format is " +
                     // Only a string is shown as it stands: printing a
                     // nested value could recurse as deep as the file.
                     (format.is_string() ? format.dump() : std::string(format.type_name())) + ")",
                 DocumentFault(DocumentProblem::NotADocument));
        // The range is wide on purpose of the next test: version 2 gets through here and is then
        // answered with "version 2 is not supported" rather than with a range.
        const long long version =
            integer(member(root, top, "version"), top.at("version"), 0, 1 << 30);
        if (version != 1)
            fail(top.at("version"), "version " + std::to_string(version) + " is not supported",
                 DocumentFault(DocumentProblem::NewerVersion));

        // Whatever the file leaves out of the background and the two style tables stays as a new
        // Document has it.
        Document doc;
        if (const json* bg = optionalMember(root, "background"))
            doc.background = colour(*bg, top.at("background"));
        if (const json* styles = optionalMember(root, "textStyles")) {
            const Place table = inList(Part::TextStyles);
            const auto& list = array(*styles, table);
            // Style 0 must exist, because text style numbers outside the table fall back to it.
            if (list.empty())
                fail(table, "must hold at least style 0", ContentProblem::EmptyStyleTable);
            // The default styles are dropped, so that entry i of the file gets number i; the items
            // refer to styles by that number.
            doc.textStyles.clear();
            for (std::size_t i = 0; i < list.size(); ++i)
                doc.textStyles.push_back(textStyle(list[i], inList(Part::TextStyles, i)));
        }
        if (const json* styles = optionalMember(root, "paragraphStyles")) {
            const Place table = inList(Part::ParagraphStyles);
            const auto& list = array(*styles, table);
            if (list.empty())
                fail(table, "must hold at least style 0", ContentProblem::EmptyStyleTable);
            doc.paragraphStyles.clear();
            for (std::size_t i = 0; i < list.size(); ++i) {
                doc.paragraphStyles.push_back(
                    paragraphStyle(list[i], inList(Part::ParagraphStyles, i)));
            }
        }
        const auto& paragraphs = array(member(root, top, "paragraphs"), inList(Part::Paragraphs));
        for (std::size_t p = 0; p < paragraphs.size(); ++p) {
            const Place at = inList(Part::Paragraphs, p);
            const json& para = paragraphs[p];
            expectObject(para, at);
            Paragraph out;
            // Stricter than a text style: a number outside the table is an error, not style 0.
            // With two paragraph styles, 0 and 1 are accepted and 2 is refused.
            out.style = intMember(para, at, "style", 0,
                                  static_cast<long long>(doc.paragraphStyles.size()) - 1, 0);
            const auto& items = array(member(para, at, "items"), at.at("items"));
            for (std::size_t i = 0; i < items.size(); ++i) {
                // A copy for each item, so that the item number does not stay behind in the
                // paragraph's own place.
                Place itemAt = at;
                itemAt.item = static_cast<int>(i);
                out.items.push_back(item(items[i], itemAt));
            }
            doc.paragraphs.push_back(std::move(out));
        }
        return doc;
    }

private:
    // The largest size_t, which no index into a list can reach.
    static constexpr std::size_t kWholeList = static_cast<std::size_t>(-1);

    std::string_view name_;
    std::uint64_t pixels_ = 0; // decoded so far
};

// The line and column of a parse error (both from 1) after `read` bytes,
// counted as the JSON reader counts them: the column is that of the last
// character read.
DocumentFault notJsonAt(std::string_view text, std::size_t read) {
    DocumentFault fault{DocumentProblem::NotJson};
    // An error met at the end of the text may be counted past its last character; the cut keeps
    // the column inside the text.
    read = std::min(read, text.size());
    // The last character read is left out, so that a line break which is itself the culprit still
    // belongs to the line it ends.
    const std::string_view before = text.substr(0, read == 0 ? 0 : read - 1);
    const std::size_t lastBreak = before.rfind('\n');
    fault.line = 1 + static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    fault.column =
        static_cast<int>(lastBreak == std::string_view::npos ? read : read - lastBreak - 1);
    return fault;
}

} // namespace

Document parseDocument(std::string_view text, std::string_view name) {
    // loadDocument has already read under the same limit; this covers callers that bring the text
    // themselves.
    if (text.size() > kMaxDocumentFileSize)
        throw DocumentError(std::string(name) + ": " + kTooLarge, {DocumentProblem::TooLarge});
    // Every JSON value costs memory out of proportion to its text ("0," is
    // two bytes, and at least sixteen once read), so the values are counted
    // first and the document is refused past the bound before any is built.
    const JsonValueCount count = countJsonValues(text, kMaxDocumentValues);
    // Asked before the error, so a text past the bound is called too large whatever else the count
    // reports.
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
    // The Reader's helpers hand out references into root, so root has to live until the document
    // is finished.
    return Reader(name).document(root);
}

Document loadDocument(const std::filesystem::path& path) {
    const std::string name = path.string();
    // The limit goes along with the read, so a file that is too large comes back as a problem, not
    // as bytes.
    const fileio::ReadResult file = fileio::readWholeFile(path, kMaxDocumentFileSize);
    // The cases other than None all throw, and there is no default: a new ReadProblem needs its
    // own case, or it would go on to the parser as if the file had been read.
    switch (file.problem) {
    case fileio::ReadProblem::None:
        break;
    case fileio::ReadProblem::NotFound:
        // The wording comes from ENOENT itself, not from file.error, which only the read error
        // below uses.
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
        // The system's error number goes into the English text and also into the fault, so that a
        // window can word it itself.
        throw DocumentError(name + ": cannot read: " + std::strerror(file.error),
                            DocumentFault::system(DocumentProblem::CannotRead, file.error));
    }
    return parseDocument(file.bytes, name);
}

} // namespace lum::document
