/*
 * Checks the reading and writing of .abc documents, which are JSON, and of the base64 text that
 * carries their pictures. parseDocument and serializeDocument work on text, loadDocument and
 * saveDocument on files, and the round trips expect an equal Document back. Documents that load
 * are mostly examined through DocumentItems, which numbers the items of all paragraphs in one run
 * and resolves styles and field values. Documents that do not load must raise a DocumentError that
 * names the file and the fault. The bound on values is tested on both sides, at the limit and one
 * past it.
 */
#include "editor/bmp/bmp_codec.h"
#include "editor/document/abc_file.h"
#include "editor/document/base64.h"
#include "editor/document/document_items.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <sys/resource.h>

namespace lum::document {
namespace {

using test::readFile;
using test::TempDir;
using test::writeFile;

// items is the inside of a JSON list, without brackets. extra lands before "paragraphs", so unless
// it is empty it has to end with a comma.
std::string wrap(const std::string& items, const std::string& extra = "") {
    return R"({"format": "lumcraft8-source", "version": 1, )" + extra +
           R"("paragraphs": [{"style": 0, "items": [)" + items + "]}]}";
}

// A picture of one solid colour, encoded the way a picture item stores it in "data".
std::string bmpBase64(int width, int height) {
    image::Bitmap b(width, height, image::kRed);
    return base64Encode(image::encodeBmp4(b));
}

TEST(AbcReader, ReadsEveryItemKindAndFillsDefaults) {
    // One paragraph with an item of each kind except a field, most of them without their optional
    // keys. The keys "extra" and "unknown" mean nothing to the reader and must not stop it.
    const Document doc = parseDocument(
        wrap(R"({"type": "marker", "class": "TSpeedComboBox", "selected": -1, "extra": 1},
              {"type": "text", "text": "Да", "style": 99},
              {"type": "picture", "format": "bmp", "data": ")" +
                 bmpBase64(2, 8) + R"(", "displayWidth": 24},
              {"type": "picture", "format": "svg", "data": ""},
              {"type": "control", "class": "TButton"}, {"type": "break"})",
             R"("unknown": [1, 2], )"),
        "doc.abc");
    // The text has no "textStyles", so the reader supplies the normal style; there is thus a style
    // 0 to fall back on.
    ASSERT_EQ(doc.textStyles.size(), 1u);
    EXPECT_EQ(doc.textStyles[0], Document::normalTextStyle());
    const DocumentItems items(doc);
    ASSERT_EQ(items.itemCount(), 6u);
    const auto speed = items.controlOfItem(0);
    EXPECT_EQ(speed.marker, effectprogram::MarkerKind::Speed);
    EXPECT_EQ(speed.selected, -1);
    // The file gave neither entries nor a width for this marker, so both have to come from the
    // standard one of its kind.
    EXPECT_EQ(std::get<MarkerItem>(doc.paragraphs[0].items[0]),
              MarkerItem::standard(effectprogram::MarkerKind::Speed, -1));
    // The file holds UTF-8, while itemText gives Windows-1251, one byte a letter: C4 and E0.
    EXPECT_EQ(items.itemText(1), "\xC4\xE0");
    EXPECT_EQ(items.styleColours(items.itemStyle(1)).text, image::kRed); // style 99 reads as 0
    ASSERT_NE(items.pictureOfItem(2), nullptr);
    EXPECT_EQ(items.pictureOfItem(2)->width(), 2);
    // An item whose picture cannot be had as a bitmap, here an empty SVG, still counts as an item;
    // callers have to expect the null.
    EXPECT_EQ(items.pictureOfItem(3), nullptr);
    EXPECT_EQ(items.itemKind(4), ItemKind::Control);
    // TButton is not a marker class, so the control comes without a marker kind.
    EXPECT_FALSE(items.controlOfItem(4).marker);
    EXPECT_EQ(items.itemKind(5), ItemKind::Other);
}

TEST(AbcReader, ReadsFieldsWithTheirNameAndStyle) {
    // The second name has 32 characters, the longest allowed; badFiles has one of 33 refused.
    const Document doc = parseDocument(wrap(R"({"type": "field", "name": "usd", "style": 1},
              {"type": "field", "name": "a_0123456789abcdefghijklmnopqrst"},
              {"type": "field", "name": "eur", "style": 99})",
                                            R"("textStyles": [{"name": "a"}, {"name": "b"}], )"),
                                       "doc.abc");
    const auto& items = doc.paragraphs[0].items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(std::get<FieldItem>(items[0]), (FieldItem{"usd", 1}));
    EXPECT_EQ(std::get<FieldItem>(items[1]), (FieldItem{"a_0123456789abcdefghijklmnopqrst", 0}));
    // The document keeps the 99 it read although its table has two styles. The fallback to style 0
    // is applied when the style is looked up, not when the file is read.
    EXPECT_EQ(std::get<FieldItem>(items[2]), (FieldItem{"eur", 99})); // reads as style 0
}

TEST(DocumentItems, AFieldReadsAsItsValueTypedOrAsAFieldWithoutOne) {
    Document doc;
    doc.append(FieldItem{"usd", 1});
    doc.append(FieldItem{"eur", 0});
    // A value for usd is passed in, none for eur. With a value the item becomes ordinary text and
    // no longer gives a field name; without one it stays a field whose text is empty.
    const DocumentItems items(doc, {{"usd", "Курс €→"}});
    EXPECT_EQ(items.itemKind(0), ItemKind::Text);
    EXPECT_EQ(items.itemStyle(0), 1);
    // The euro sign exists in Windows-1251 as 88, but the arrow has no place there and turns into
    // a question mark.
    EXPECT_EQ(items.itemText(0), "\xCA\xF3\xF0\xF1 \x88?");
    EXPECT_EQ(items.fieldName(0), "");
    EXPECT_EQ(items.itemKind(1), ItemKind::Field);
    EXPECT_EQ(items.fieldName(1), "eur");
    EXPECT_EQ(items.itemText(1), "");
}

TEST(AbcReader, StyleNumbersOutsideTheTableReadAsStyleZero) {
    // The table has one style, so 1 is the first number outside it. The others lie just past or at
    // the ends of the 32-bit and 64-bit ranges, where a careless narrowing would give a number
    // that looks valid: the low 32 bits of -9223372036854775808 are 0.
    for (const char* style :
         {"1", "-1", "2147483648", "-2147483649", "18446744073709551615", "-9223372036854775808"}) {
        const Document doc = parseDocument(
            wrap(std::string(R"({"type": "text", "text": "a", "style": )") + style + "}",
                 R"("textStyles": [{"name": "x", "color": "#000000", "background": "#FF0000"}], )"),
            "d");
        const DocumentItems items(doc);
        // Black is the colour of the file's own style 0. The built-in normal style is red, so
        // falling back on that one would show here.
        EXPECT_EQ(items.styleColours(items.itemStyle(0)).text, image::kBlack) << style;
        // Whatever number was kept for the style, writing and reading it again must not change it.
        EXPECT_EQ(parseDocument(serializeDocument(doc), "d"), doc) << style;
    }
}

TEST(AbcReader, NullIsNoColourForEveryColour) {
    const Document doc =
        parseDocument(wrap(R"({"type": "text", "text": "a", "style": 0})",
                           R"("background": null, "textStyles": [{"name": "x", "color": null}], )"),
                      "d");
    EXPECT_EQ(doc.background, image::kNoColour);
    EXPECT_EQ(doc.textStyles[0].color, image::kNoColour);
    // Having no colour must be written in a form that reads back as no colour, not as some
    // default.
    EXPECT_EQ(parseDocument(serializeDocument(doc), "d"), doc);
}

TEST(AbcReader, ParagraphsWithoutItemsAddNothing) {
    const Document doc = parseDocument(
        R"({"format": "lumcraft8-source", "version": 1, "paragraphs": [{"items": []},
            {"items": [{"type": "text", "text": "a"}]}, {"items": []}]})",
        "d");
    // DocumentItems sees a single item, yet all three paragraphs stay in the document, so that
    // saving it does not lose the empty ones.
    EXPECT_EQ(DocumentItems(doc).itemCount(), 1u);
    EXPECT_EQ(doc.paragraphs.size(), 3u);
}

struct BadFile {
    const char* name;
    std::string text;
    // A part of the expected message; the test looks for it anywhere in the text of the error.
    const char* message;
};
LUM_TEST_NAMED_ROWS(BadFile)

// A 16-colour RLE BMP of width x height pixels that holds only the
// end-of-bitmap code: a few bytes that decode to a whole picture.
std::string rleBombBase64(int width, int height) {
    // A real one-pixel file supplies a valid header and palette, so that just the fields patched
    // below differ from what the encoder writes.
    std::vector<std::uint8_t> f = image::encodeBmp4(image::Bitmap(1, 1));
    // Writes v with its low byte first, as BMP headers store numbers: 4096 becomes 00 10 00 00.
    // All four bytes must already exist in f.
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            f[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // Bytes 10 to 13 of a BMP file say where the pixel data starts. Cutting the file there keeps
    // the header and the palette and drops the one pixel.
    const std::uint32_t offset = f[10] | (f[11] << 8) | (f[12] << 16) | (f[13] << 24);
    f.resize(offset);
    // In RLE data a zero byte announces a code, and the 1 after it ends the bitmap.
    f.push_back(0);
    f.push_back(1);
    // The header has the width at 18, the height at 22 and the compression at 30.
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(height));
    put32(30, 2); // RLE4
    return base64Encode(f);
}

std::string pictures(const std::string& data, int count) {
    std::string items;
    for (int i = 0; i < count; ++i) {
        // The comma goes before every item but the first, as JSON allows none at the end.
        items += std::string(i ? "," : "") + R"({"type": "picture", "format": "bmp", "data": ")" +
                 data + "\"}";
    }
    return items;
}

// "0,0,...,0": n numbers.
std::string zeros(std::size_t n) {
    // n digits and the n - 1 commas between them: 3 gives the 5 characters of "0,0,0". n must be
    // at least 1, since 2 * 0 - 1 would wrap to a huge length.
    std::string z(2 * n - 1, ',');
    for (std::size_t i = 0; i < z.size(); i += 2)
        z[i] = '0';
    return z;
}

// A function and not a constant table, because several of the texts are put together at run time
// from the helpers above.
std::vector<BadFile> badFiles() {
    // Whole numbers are judged by how they are written, so 1.0 is refused where 1 would do. 1e30
    // is reported as outside the range instead. A two-entry marker allows -1..1, with -1 for
    // nothing selected. Positions count from 0: the $ of "ab$d" is character 2. Pictures are added
    // up over the document: four of 64 MiB, 256 MiB in all, still pass, and the message names the
    // fifth as items[4].
    return {
        {"NotJson", "{\"format\": ", "doc.abc: not valid JSON"},
        {"NotAnObject", "[1, 2]", "must be an object"},
        {"OtherFormat", R"({"format": "rtf", "version": 1, "paragraphs": []})",
         "not a LumCraft8 source document"},
        // Deeper than the stack could follow if the message showed the value.
        {"DeeplyNestedFormat",
         R"({"format": )" + std::string(200000, '[') + std::string(200000, ']') + "}",
         "not a LumCraft8 source document (format is array)"},
        {"LaterVersion", R"({"format": "lumcraft8-source", "version": 2, "paragraphs": []})",
         "version 2 is not supported"},
        {"VersionWrittenAsFloat",
         R"({"format": "lumcraft8-source", "version": 1.0, "paragraphs": []})",
         "version: 1.0 is not a whole number"},
        // Two bytes of text for each value, at least sixteen once read.
        {"TooManyValues",
         R"({"format": "lumcraft8-source", "version": 1, "paragraphs": [], "x": [)" +
             zeros(kMaxDocumentValues) + "]}",
         "doc.abc: too large for a document"},
        {"NoParagraphs", R"({"format": "lumcraft8-source", "version": 1})",
         "missing \"paragraphs\""},
        {"TextIsNumber", wrap(R"({"type": "text", "text": 5})"),
         "paragraphs[0].items[0].text: must be a string, not number"},
        {"SelectedTooLarge", wrap(R"({"type": "marker", "class": "TFontComboBox", "selected": 2})"),
         "paragraphs[0].items[0].selected: 2 is outside -1..1"},
        {"SelectedBelowMinusOne",
         wrap(R"({"type": "marker", "class": "TFontComboBox", "selected": -2})"), "outside -1..1"},
        {"SelectedFraction",
         wrap(R"({"type": "marker", "class": "TFontComboBox", "selected": 0.5})"),
         "selected: 0.5 is not a whole number"},
        {"SelectedWrittenAsFloat",
         wrap(R"({"type": "marker", "class": "TFontComboBox", "selected": 1.0})"),
         "selected: 1.0 is not a whole number"},
        {"SelectedFloatOutOfRange",
         wrap(R"({"type": "marker", "class": "TFontComboBox", "selected": 1e30})"),
         "selected: 1e+30 is outside -1..1"},
        {"SelectedText", wrap(R"({"type": "marker", "class": "TFontComboBox", "selected": "1"})"),
         "selected: must be a whole number, not string"},
        {"StyleWrittenAsFloat", wrap(R"({"type": "text", "text": "a", "style": 0.0})"),
         "style: 0.0 is not a whole number"},
        {"SelectedHuge",
         wrap(R"({"type": "marker", "class": "TFontComboBox", "selected": 18446744073709551615})"),
         "is outside"},
        {"UnknownMarkerClass", wrap(R"({"type": "marker", "class": "TMemo", "selected": 0})"),
         "\"TMemo\" is not a marker class"},
        {"MarkerAsControl", wrap(R"({"type": "control", "class": "TPauseComboBox"})"),
         "is stored as a marker"},
        {"UnknownItemType", wrap(R"({"type": "table"})"), "unknown item type \"table\""},
        {"FieldWithoutName", wrap(R"({"type": "field", "style": 0})"),
         "paragraphs[0].items[0]: missing \"name\""},
        {"FieldNameNumber", wrap(R"({"type": "field", "name": 5})"),
         "paragraphs[0].items[0].name: must be a string, not number"},
        {"FieldNameEmpty", wrap(R"({"type": "field", "name": ""})"),
         "paragraphs[0].items[0].name: \"\" is not a field name"},
        {"FieldNameCapitals", wrap(R"({"type": "field", "name": "Usd"})"),
         "items[0].name: \"Usd\" is not a field name"},
        {"FieldNameHyphen", wrap(R"({"type": "field", "name": "us-d"})"),
         "items[0].name: \"us-d\" is not a field name"},
        {"FieldNameCyrillic", wrap(R"({"type": "field", "name": "курс"})"), "is not a field name"},
        {"FieldNameOf33Characters",
         wrap(R"({"type": "field", "name": ")" + std::string(33, 'a') + "\"}"),
         "is not a field name"},
        {"FieldStyleText", wrap(R"({"type": "field", "name": "usd", "style": "0"})"),
         "items[0].style: must be a whole number, not string"},
        {"BadBase64", wrap(R"({"type": "picture", "format": "png", "data": "ab$d"})"),
         "bad base64 at character 2"},
        {"BrokenBmp", wrap(R"({"type": "picture", "format": "bmp", "data": "Qk0="})"),
         "items[0].data: BMP:"},
        // Each is a few bytes that would take 64 MiB once decoded.
        {"PicturesTooLargeInAll", wrap(pictures(rleBombBase64(4096, 4096), 5)),
         "items[4].data: the pictures of the document hold more than"},
        {"BrokenPng", wrap(R"({"type": "picture", "format": "png", "data": "iVBORw=="})"),
         "items[0].data: PNG:"},
        {"BadColour", wrap("", R"("background": "red", )"), "background: \"red\" is not a colour"},
        {"NoTextStyles", wrap("", R"("textStyles": [], )"),
         "textStyles: must hold at least style 0"},
        {"StyleWithoutName", wrap("", R"("textStyles": [{"size": 3}], )"),
         "textStyles[0]: missing \"name\""},
        {"FontSizeZero", wrap("", R"("textStyles": [{"name": "a", "size": 0}], )"),
         "textStyles[0].size: 0 is outside"},
        {"BadAlign", wrap("", R"("paragraphStyles": [{"name": "a", "align": "up"}], )"),
         "\"up\" is not left"},
        {"ParagraphStyleOutside",
         R"({"format": "lumcraft8-source", "version": 1, "paragraphs": [{"style": 2, "items": []}]})",
         "paragraphs[0].style: 2 is outside 0..1"},
    };
}

class AbcBadFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(AbcBadFiles, AreRefusedNamingTheFileAndTheFault) {
    try {
        parseDocument(GetParam().text, "doc.abc");
        // Reached when nothing was thrown; without it a document that loads would pass the test.
        FAIL() << "loaded";
    } catch (const DocumentError& e) {
        const std::string m = e.what();
        // rfind with position 0 can match at the very start and nowhere else, so this checks that
        // the message begins with the file name.
        EXPECT_EQ(m.rfind("doc.abc: ", 0), 0u) << m;
        EXPECT_NE(m.find(GetParam().message), std::string::npos) << m;
    }
}

// BadFile carries its own name, which becomes the name of the test. GoogleTest wants these unique
// within the suite, so a new row needs a name not used yet.
INSTANTIATE_TEST_SUITE_P(Documents, AbcBadFiles, ::testing::ValuesIn(badFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// `n` copies of one JSON value, comma-separated.
std::string repeated(const std::string& value, std::size_t n) {
    std::string out;
    // Room for each copy and a comma. The callers ask for counts close to kMaxDocumentValues,
    // where growing step by step would copy the text many times.
    out.reserve(n * (value.size() + 1));
    for (std::size_t i = 0; i < n; ++i)
        out += (i ? "," : "") + value;
    return out;
}

// A document holding `n` copies of a value under a key the reader ignores,
// beside five values of its own (the document, format, version, paragraphs
// and the list of copies).
std::string documentWithValues(const std::string& value, std::size_t n) {
    return R"({"format": "lumcraft8-source", "version": 1, "paragraphs": [], "x": [)" +
           repeated(value, n) + "]}";
}

// Has to match what documentWithValues writes around the copies; the tests on both sides of the
// limit subtract it.
constexpr std::size_t kOwnValues = 5;

// The limit itself is allowed: the copies and the five values around them add up to exactly
// kMaxDocumentValues. Values under an ignored key count like the others.
TEST(AbcReader, ReadsADocumentOfTheMostValues) {
    const Document doc =
        parseDocument(documentWithValues("0", kMaxDocumentValues - kOwnValues), "doc.abc");
    EXPECT_TRUE(doc.paragraphs.empty());
}

// Objects and arrays count as values as numbers do. Piled into one array,
// they are what a reader that builds the document while it counts spends
// its time on, each one more slowly than the last.
class AbcValueBound : public ::testing::TestWithParam<test::Named<std::string>> {};

TEST_P(AbcValueBound, OneValueTooManyIsRefused) {
    try {
        // One copy more than in the test above, which makes kMaxDocumentValues + 1 values. An
        // empty object or array counts as one value, like a number.
        parseDocument(documentWithValues(GetParam().value, kMaxDocumentValues - kOwnValues + 1),
                      "doc.abc");
        FAIL() << "loaded";
    } catch (const DocumentError& e) {
        // The whole message is compared, so it has to be the same for each kind of value.
        EXPECT_STREQ(e.what(), "doc.abc: too large for a document: the largest effect program "
                               "needs less");
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, AbcValueBound,
                         ::testing::Values(test::Named<std::string>{"Numbers", "0"},
                                           test::Named<std::string>{"EmptyObjects", "{}"},
                                           test::Named<std::string>{"EmptyArrays", "[]"}),
                         test::caseName);

TEST(AbcReader, ZeroHeightPictureMakesABadFile) {
    // A BMP header claiming 4 x 0 pixels.
    std::vector<std::uint8_t> f = image::encodeBmp4(image::Bitmap(4, 1));
    // The low byte of the height. It was 1 and the three bytes above it are 0, so clearing it
    // makes the height 0. The fault is found in the picture but must arrive as a DocumentError.
    f[22] = 0;
    try {
        parseDocument(
            wrap(R"({"type": "picture", "format": "bmp", "data": ")" + base64Encode(f) + "\"}"),
            "doc.abc");
        FAIL();
    } catch (const DocumentError& e) {
        EXPECT_NE(std::string(e.what()).find("width or height is 0"), std::string::npos);
    }
}

TEST(AbcFile, SaveAndLoadGiveTheSameDocument) {
    Document doc;
    doc.background = image::rgb(1, 2, 3);
    doc.newParagraph(1);
    // The marker has entries and a width of its own, so the file has to store both; selected 2 is
    // the last of the three entries.
    doc.append(MarkerItem{effectprogram::MarkerKind::Info, 2, {"a", "b", "c"}, 77});
    // Quotes and a line end have to be escaped in JSON, and the Cyrillic letters have to survive
    // as UTF-8.
    doc.append(TextItem{"Привет, \"мир\"\n", doc.textStyleFor(image::kBlack, image::kRed)});
    PictureItem p = PictureItem::fromBitmap(image::Bitmap(3, 8, image::kRed));
    // The size shown is twice that of the 3 x 8 bitmap, so mixing up the two sizes would be
    // noticed.
    p.displayWidth = 6;
    p.displayHeight = 16;
    doc.append(p);
    // Three bytes that are no JPEG picture come back unchanged: this data is kept as it is, unlike
    // the broken BMP and PNG data that badFiles expects to be refused.
    doc.append(PictureItem::fromFile("jpeg", {1, 2, 3}));
    doc.append(ControlItem{"TButton"});
    doc.append(BreakItem{});
    doc.append(FieldItem{"usd_2", 1});
    // A last paragraph without items, which must not be lost on the way.
    doc.newParagraph();
    TempDir dir;
    saveDocument(doc, dir.path() / "a.abc");
    EXPECT_EQ(loadDocument(dir.path() / "a.abc"), doc);
    EXPECT_EQ(std::filesystem::directory_iterator(dir.path())->path().filename(), "a.abc");
}

// A marker is written with its entries and its width only where they differ from the standard
// marker of its kind, each judged apart from the other. Reading fills in what was left out, so the
// document still comes back equal.
TEST(AbcFile, StandardMarkerEntriesAndWidthAreLeftOut) {
    using effectprogram::MarkerKind;
    struct Case {
        const char* name;
        MarkerItem marker;
        bool itemsStored;
        bool widthStored;
    };
    MarkerItem otherWidth = MarkerItem::standard(MarkerKind::Pause, 3);
    otherWidth.width += 1;
    MarkerItem unprefixed = MarkerItem::standard(MarkerKind::Font, 1);
    // The list has the usual length but other texts, so comparing the number of entries would not
    // be enough.
    unprefixed.entries = {"Широкий высокий", "Высокий 6x8"};
    MarkerItem oneLess = MarkerItem::standard(MarkerKind::EffectClear, 0);
    oneLess.entries.pop_back();
    // The last two flags of a row say whether "items" and "width" must appear. In NoEntries the
    // empty list has to be written too: left out, it would read back as the full standard list.
    const Case cases[] = {
        {"Standard", MarkerItem::standard(MarkerKind::EffectClear, 28), false, false},
        {"NothingSelected", MarkerItem::standard(MarkerKind::Info, -1), false, false},
        {"OtherWidth", otherWidth, false, true},
        {"EntriesWithoutPrefix", unprefixed, true, false},
        {"EntryMissing", oneLess, true, false},
        {"NoEntries", MarkerItem{MarkerKind::Speed, -1, {}, 0}, true, true},
    };
    for (const Case& c : cases) {
        Document doc;
        doc.append(c.marker);
        const std::string text = serializeDocument(doc);
        // The paragraph has "items" too; the marker's own keys follow its class.
        const std::size_t marker = text.find("\"class\"");
        // Without this ASSERT a missing class would go unnoticed in the rows that expect no keys,
        // because a search starting at npos finds nothing either.
        ASSERT_NE(marker, std::string::npos);
        EXPECT_EQ(text.find("\"items\"", marker) != std::string::npos, c.itemsStored) << c.name;
        EXPECT_EQ(text.find("\"width\"", marker) != std::string::npos, c.widthStored) << c.name;
        EXPECT_EQ(parseDocument(text, "d"), doc) << c.name;
    }
}

// Makes the write fail for real by limiting how large a file the process may write: 1000 bytes
// against a text of 100000. The old file must keep its contents, and nothing half written may stay
// beside it.
TEST(AbcFile, FailedSaveLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const auto path = dir.path() / "a.abc";
    writeFile(path, "old contents");
    Document doc;
    doc.append(TextItem{std::string(100000, 'x'), 0});
    {
        // Going past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
        // the write return an error that saveDocument can report.
        auto* old = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        rlimit l = saved;
        // Just the soft limit is lowered. An ordinary process could not raise the hard limit
        // again, and every later test would be bound by it.
        l.rlim_cur = 1000;
        ::setrlimit(RLIMIT_FSIZE, &l);
        // An EXPECT, so that the limit and the signal handler are put back even when nothing is
        // thrown.
        EXPECT_THROW(saveDocument(doc, path), DocumentError);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, old);
    }
    EXPECT_EQ(readFile(path), "old contents");
    // One entry in the folder, the old file; a temporary left behind would make it two.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST(AbcFile, LoadErrorsNameTheFile) {
    TempDir dir;
    try {
        loadDocument(dir.path() / "missing.abc");
        FAIL();
    } catch (const DocumentError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.abc: cannot open"), std::string::npos);
    }
    // The path exists but is a folder. That too has to come out as a DocumentError, not as an
    // error of another type.
    EXPECT_THROW(loadDocument(dir.path()), DocumentError);
}

TEST(Base64, RoundTripsAndRefusesBadText) {
    // Lengths 0 to 7 leave each remainder modulo 3 at least twice, so groups with no, one and two
    // padding signs all occur.
    for (std::size_t n = 0; n < 8; ++n) {
        std::vector<std::uint8_t> data;
        for (std::size_t i = 0; i < n; ++i)
            data.push_back(static_cast<std::uint8_t>(i * 77 + 3));
        // The null says that the caller does not want the position of a fault.
        EXPECT_EQ(base64Decode(base64Encode(data), nullptr), data);
    }
    EXPECT_EQ(base64Encode(std::vector<std::uint8_t>{'M', 'a'}), "TWE=");
    // Groups cut short, padding inside a group and text after padding. The space of " TWE" is
    // skipped and does not fill the group up to four.
    for (const char* bad : {"TWE", "T=E=", "TW==E===", "TWE=TWE=", " TWE", "TW=A"})
        EXPECT_FALSE(base64Decode(bad, nullptr)) << bad;
}

struct Base64Case {
    std::string text;
    std::optional<std::string> decoded; // no value: refused
    // Counted from 0 in the text as given, with the skipped spaces and line ends included.
    std::size_t badAt = 0;              // when refused
};

class Base64Text : public ::testing::TestWithParam<test::Named<Base64Case>> {};

TEST_P(Base64Text, IsReadOrRefusedAtTheRealPosition) {
    const Base64Case& c = GetParam().value;
    // A number no case expects, so a refusal that leaves the position unset fails the comparison.
    std::size_t badAt = 12345;
    const auto got = base64Decode(c.text, &badAt);
    if (c.decoded) {
        ASSERT_TRUE(got) << "refused at " << badAt;
        EXPECT_EQ(std::string(got->begin(), got->end()), *c.decoded);
    } else {
        EXPECT_FALSE(got);
        EXPECT_EQ(badAt, c.badAt);
    }
}

// White space may stand anywhere, even inside a group, and text of nothing else decodes to
// nothing. Positions refer to the text before skipping: in "TWFu\nTWFu\nT$E=" two lines of five
// characters and the T come before the $, which makes it 11. Text that is cut short is reported at
// its end, 7 for "TWFu\nTW", and text after padding at its first character, 5 in "TWE=\nTWFu".
INSTANTIATE_TEST_SUITE_P(
    Texts, Base64Text,
    ::testing::Values(
        test::Named<Base64Case>{"wrapped_in_lines", {"TWFu\nTWFu\nTWE=\n", "ManManMa"}},
        test::Named<Base64Case>{"wrapped_with_crlf_mid_group", {"TW\r\nFuTQ==\r\n", "ManM"}},
        test::Named<Base64Case>{"spaces_and_tabs", {" TWFu\tTW E= ", "ManMa"}},
        test::Named<Base64Case>{"only_spaces", {" \n", ""}},
        test::Named<Base64Case>{"bad_character_after_a_line_end",
                                {"TWFu\nTWFu\nT$E=", std::nullopt, 11}},
        test::Named<Base64Case>{"bad_character_first", {"*WFu", std::nullopt, 0}},
        test::Named<Base64Case>{"cut_short", {"TWFu\nTW", std::nullopt, 7}},
        test::Named<Base64Case>{"text_after_padding", {"TWE=\nTWFu", std::nullopt, 5}},
        test::Named<Base64Case>{"padding_too_early", {"T===", std::nullopt, 1}},
        test::Named<Base64Case>{"letter_after_padding", {"TW=A", std::nullopt, 3}}),
    test::caseName);

} // namespace
} // namespace lum::document
