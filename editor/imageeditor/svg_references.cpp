#include "editor/imageeditor/svg_references.h"

#include "editor/bmp/bitmap.h"

#include <array>
#include <cstdint>

namespace lum::imageeditor {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Characters that end a name in a tag.
bool endsName(char c) {
    return isSpace(c) || c == '=' || c == '/' || c == '>' || c == '<' || c == '"' || c == '\'';
}

[[noreturn]] void unfinished() {
    throw image::ImageError("SVG drawing ends early", image::ImageProblem::DrawingUnfinished);
}

// A tag no XML reader takes: refused here, since what is taken out of the
// drawing could otherwise join its pieces into a tag that reads.
[[noreturn]] void broken() {
    throw image::ImageError("SVG drawing holds a broken tag", image::ImageProblem::DrawingDamaged);
}

// The position just past `end` searched from `from`; the drawing is broken
// when it never comes.
std::size_t pastEnd(std::string_view xml, std::size_t from, std::string_view end) {
    const std::size_t at = xml.find(end, from);
    if (at == std::string_view::npos)
        unfinished();
    return at + end.size();
}

// The first bytes of a base64 text, whitespace passed over.
std::string base64Start(std::string_view text, std::size_t bytes) {
    std::string out;
    std::uint32_t bits = 0;
    int count = 0;
    for (const char c : text) {
        if (out.size() >= bytes)
            break;
        int value = -1;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '+')
            value = 62;
        else if (c == '/')
            value = 63;
        else if (isSpace(c))
            continue;
        else
            break;
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

bool startsAsRasterPicture(std::string_view bytes) {
    static constexpr std::array<std::string_view, 4> kMagic = {
        std::string_view("\x89PNG", 4), std::string_view("\xFF\xD8\xFF", 3), "GIF8", "BM"};
    for (const auto magic : kMagic)
        if (bytes.starts_with(magic))
            return true;
    return false;
}

// A reference a reader follows without leaving the drawing's bytes. The
// value is taken as written: a character reference (&#47;) makes it no
// internal one, so it goes, which is the safe side.
bool staysInside(std::string_view value) {
    while (!value.empty() && isSpace(value.front()))
        value.remove_prefix(1);
    if (value.starts_with('#'))
        return true;
    if (!value.starts_with("data:"))
        return false;
    const std::size_t comma = value.find(',');
    if (comma == std::string_view::npos || !value.substr(0, comma).ends_with(";base64"))
        return false;
    return startsAsRasterPicture(base64Start(value.substr(comma + 1), 4));
}

bool isReference(std::string_view name) {
    return name == "href" || (name.size() > 5 && name.ends_with(":href"));
}

class Cleaner {
public:
    explicit Cleaner(std::string_view xml) : xml_(xml) {}

    SafeSvg run() {
        while (at_ < xml_.size()) {
            const std::size_t open = xml_.find('<', at_);
            if (open == std::string_view::npos) {
                keep(xml_.size());
                break;
            }
            keep(open);
            const std::string_view rest = xml_.substr(open);
            if (rest.starts_with("<!--"))
                keep(pastEnd(xml_, open + 4, "-->"));
            else if (rest.starts_with("<![CDATA["))
                keep(pastEnd(xml_, open + 9, "]]>"));
            else if (rest.starts_with("<!"))
                skipDeclaration(open);
            else if (rest.starts_with("<?"))
                instruction(open);
            else if (rest.starts_with("</"))
                endTag(open);
            else
                element(open);
        }
        return std::move(result_);
    }

private:
    void keep(std::size_t to) {
        result_.xml.append(xml_.substr(at_, to - at_));
        at_ = to;
    }

    // A document type declaration, with any internal subset in brackets:
    // entities declared there could stand for file names.
    void skipDeclaration(std::size_t open) {
        std::size_t i = open + 2;
        for (; i < xml_.size(); ++i) {
            if (xml_[i] == '>')
                break;
            if (xml_[i] == '[') {
                const std::size_t close = xml_.find(']', i);
                if (close == std::string_view::npos)
                    unfinished();
                i = close;
            }
        }
        if (i >= xml_.size())
            unfinished();
        at_ = i + 1;
    }

    // The XML declaration stays (it names the encoding); any other
    // instruction (a style sheet to fetch) goes.
    void instruction(std::size_t open) {
        const std::size_t end = pastEnd(xml_, open + 2, "?>");
        const std::string_view text = xml_.substr(open, end - open);
        if (text.size() > 6 && text.starts_with("<?xml") && isSpace(text[5]))
            keep(end);
        else
            at_ = end;
    }

    void endTag(std::size_t open) {
        const std::size_t end = pastEnd(xml_, open, ">");
        if (xml_.substr(open + 1, end - open - 1).find('<') != std::string_view::npos)
            broken();
        keep(end);
    }

    void element(std::size_t open) {
        if (++elements_ > kMaxSvgElements)
            throw image::ImageError::overLimit(
                "SVG drawing of more than " + std::to_string(kMaxSvgElements) + " elements",
                image::ImageProblem::DrawingTooComplex, static_cast<std::int64_t>(kMaxSvgElements));
        std::size_t i = open + 1;
        while (i < xml_.size() && !endsName(xml_[i]))
            ++i;
        keep(i);
        for (;;) {
            while (i < xml_.size() && isSpace(xml_[i]))
                ++i;
            if (i >= xml_.size())
                unfinished();
            if (xml_[i] == '>') {
                keep(i + 1);
                return;
            }
            if (xml_[i] == '/') {
                if (i + 1 >= xml_.size())
                    unfinished();
                if (xml_[i + 1] != '>')
                    broken();
                keep(i + 2);
                return;
            }
            if (xml_[i] == '<' || xml_[i] == '=' || xml_[i] == '"' || xml_[i] == '\'')
                broken();
            const std::size_t attributeStart = i;
            while (i < xml_.size() && !endsName(xml_[i]))
                ++i;
            const std::string_view name = xml_.substr(attributeStart, i - attributeStart);
            while (i < xml_.size() && isSpace(xml_[i]))
                ++i;
            if (i >= xml_.size())
                unfinished();
            if (xml_[i] != '=')
                broken();
            ++i;
            while (i < xml_.size() && isSpace(xml_[i]))
                ++i;
            if (i >= xml_.size())
                unfinished();
            if (xml_[i] != '"' && xml_[i] != '\'')
                broken();
            const std::size_t close = xml_.find(xml_[i], i + 1);
            if (close == std::string_view::npos)
                unfinished();
            const std::string_view value = xml_.substr(i + 1, close - i - 1);
            if (value.find('<') != std::string_view::npos)
                broken();
            i = close + 1;
            // Attributes stand apart: taking one out never joins two.
            if (i < xml_.size() && !isSpace(xml_[i]) && xml_[i] != '>' && xml_[i] != '/')
                broken();
            if (isReference(name) && !staysInside(value)) {
                // The attribute goes with the whitespace before it.
                at_ = i;
                ++result_.droppedReferences;
            } else {
                keep(i);
            }
        }
    }

    std::string_view xml_;
    std::size_t at_ = 0;
    std::size_t elements_ = 0;
    SafeSvg result_;
};

} // namespace

SafeSvg safeSvg(std::string_view xml) {
    return Cleaner(xml).run();
}

} // namespace lum::imageeditor
