/*
 * Checks how safeSvg edits the text of an SVG drawing: references that lead outside it are cut out
 * and counted, document type declarations and style sheet instructions are removed, and what
 * remains is unchanged. Text that breaks off, has malformed tags or holds too many elements is
 * refused with an ImageError instead. One table pairs inputs with their cleaned text, the other
 * pairs inputs with a part of the refusal's wording.
 */
#include "editor/bmp/bitmap.h"
#include "editor/imageeditor/picture_messages.h"
#include "editor/imageeditor/svg_references.h"
#include "tests/support/named_case.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>

namespace lum::imageeditor {
namespace {

using testing::HasSubstr;

// A PNG's first bytes in base64, then anything.
const std::string kPngData = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUg==";
// "<svg" in base64: an embedded drawing, which could name files itself.
const std::string kSvgData = "data:image/svg+xml;base64,PHN2Zz4=";

// dropped counts removed href attributes only: the row with an entity declaration and a style
// sheet loses both and still expects 0.
struct Cleaning {
    std::string name;
    std::string svg;
    std::string expected;
    int dropped;
};
LUM_TEST_NAMED_ROWS(Cleaning)

class SafeSvgTable : public testing::TestWithParam<Cleaning> {};

TEST_P(SafeSvgTable, KeepsTheDrawingWithoutNamesOfOtherFiles) {
    const SafeSvg safe = safeSvg(GetParam().svg);
    EXPECT_EQ(safe.xml, GetParam().expected);
    EXPECT_EQ(safe.droppedReferences, GetParam().dropped);
}

// The whitespace before an attribute goes with it, so the line break and two spaces ahead of
// xlink:href vanish too. Values are judged as written: a character reference for the number sign
// would decode to an inside reference, yet it is dropped. Tags inside comments and CDATA are plain
// text and stay.
INSTANTIATE_TEST_SUITE_P(
    Drawings, SafeSvgTable,
    testing::Values(
        Cleaning{"plain drawing stays byte for byte",
                 "<?xml version='1.0'?>\n<svg width='2'><!-- a <image href='x'/> -->"
                 "<rect width='1' height='1'/><![CDATA[<image href='y'/>]]></svg>",
                 "<?xml version='1.0'?>\n<svg width='2'><!-- a <image href='x'/> -->"
                 "<rect width='1' height='1'/><![CDATA[<image href='y'/>]]></svg>",
                 0},
        Cleaning{"absolute path goes", "<svg><image href=\"/tmp/fifo.png\" width='4'/></svg>",
                 "<svg><image width='4'/></svg>", 1},
        Cleaning{"xlink href with a relative name goes",
                 "<svg><image\n  xlink:href='logo.png'/></svg>", "<svg><image/></svg>", 1},
        Cleaning{"any prefix and a file URL go", "<svg><use a:href = 'file:///etc/x.svg#i'/></svg>",
                 "<svg><use/></svg>", 1},
        Cleaning{"reference inside the drawing stays", "<svg><use href='#dot'/></svg>",
                 "<svg><use href='#dot'/></svg>", 0},
        Cleaning{"embedded PNG stays", "<svg><image href='" + kPngData + "'/></svg>",
                 "<svg><image href='" + kPngData + "'/></svg>", 0},
        Cleaning{"embedded SVG goes", "<svg><image href='" + kSvgData + "'/></svg>",
                 "<svg><image/></svg>", 1},
        Cleaning{"character reference is no inside reference", "<svg><image href='&#35;x'/></svg>",
                 "<svg><image/></svg>", 1},
        Cleaning{"entities and style sheets go",
                 "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY f '/tmp/fifo'>]>"
                 "<?xml-stylesheet href='s.css'?><svg/>",
                 "<?xml version='1.0'?><svg/>", 0},
        Cleaning{"a greater-than sign inside a value", "<svg><text a='1>2' href='x'>t</text></svg>",
                 "<svg><text a='1>2'>t</text></svg>", 1}),
    test::caseName);

// A drawing that must be refused and a fragment of the cause shown for it.
struct Refused {
    std::string name;
    std::string svg;
    std::string says;
};
LUM_TEST_NAMED_ROWS(Refused)

class SafeSvgRefuses : public testing::TestWithParam<Refused> {};

TEST_P(SafeSvgRefuses, SayingWhy) {
    try {
        safeSvg(GetParam().svg);
        FAIL() << "accepted";
    } catch (const image::ImageError& e) {
        EXPECT_THAT(pictureProblemCause(e), HasSubstr(GetParam().says));
    }
}

// The enclosing svg is an element too, so the result has count + 1 elements.
std::string rectangles(std::size_t count) {
    std::string svg = "<svg>";
    for (std::size_t i = 0; i < count; ++i)
        svg += "<rect width='1' height='1'/>";
    return svg + "</svg>";
}

// kMaxSvgElements rectangles and the root are one over the limit. In the row broken by a
// declaration, cutting out the DOCTYPE would join the pieces into a whole image tag with a working
// href, so the text has to be refused, not repaired.
INSTANTIATE_TEST_SUITE_P(
    Drawings, SafeSvgRefuses,
    testing::Values(
        Refused{"more elements than 8 rows have LEDs", rectangles(kMaxSvgElements),
                "больше 8192 элементов"},
        Refused{"ends inside a tag", "<svg><image href='/tmp/fifo", "не дописан"},
        Refused{"attributes run together", "<svg><a href='/x'b='1'/></svg>", "повреждён"},
        Refused{"a tag broken by a declaration", "<svg><image<!DOCTYPE x> href='/x'/></svg>",
                "повреждён"},
        Refused{"ends inside a comment", "<svg><!-- <image href='/x'/>", "не дописан"},
        Refused{"ends inside a declaration", "<!DOCTYPE svg [<!ENTITY f '/x'>", "не дописан"}),
    test::caseName);

TEST(SafeSvg, AsManyElementsAsLedsAreDrawn) {
    // One rectangle fewer, and together with the root the count is exactly the limit.
    EXPECT_NO_THROW(safeSvg(rectangles(kMaxSvgElements - 1)));
}

} // namespace
} // namespace lum::imageeditor
