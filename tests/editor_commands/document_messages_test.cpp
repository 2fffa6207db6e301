/*
 * Checks that the faults raised while reading a document come out as exact Russian sentences.
 * Small builders put together JSON documents and BMP bytes with one fault each; `parseDocument`
 * throws a `DocumentError`, and `contentFaultText` turns its fault into the sentence a table row
 * expects. Faults of the file as a whole skip the parser: they are built by hand and go through
 * `openFailedMessage`. The last test joins the two paths, running a parsed fault through the full
 * message and checking the text apart from the details.
 */
#include "editor/commands/document_messages.h"
#include "editor/document/abc_file.h"
#include "editor/document/base64.h"
#include "tests/support/named_case.h"

#include <cerrno>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Every fault the document reader reports, in the words of the editor's
// message box: the place as the user counts it (paragraphs and items from
// 1), what is wrong and the values, in Russian, without the reader's paths.
namespace lum::editor {
namespace {

using document::DocumentError;

// A document whose first paragraph holds `items`; `extra` goes before the
// paragraphs.
std::string documentWith(const std::string& items, const std::string& extra = "") {
    // `extra` is spliced in front of the "paragraphs" key, so a caller that passes one must end it
    // with a comma, as in `"background": "red", `. Empty `items` still give a valid document with
    // one paragraph and no items, which suits the faults that lie outside the paragraphs.
    return R"({"format": "lumcraft8-source", "version": 1, )" + extra +
           R"("paragraphs": [{"items": [)" + items + "]}]}";
}

// The bytes are encoded correctly here whatever they hold, so a picture row fails on the picture
// itself and not on its base64. The row for bad base64 writes its item by hand for that reason.
std::string picture(const std::string& format, const std::vector<std::uint8_t>& bytes) {
    return R"({"type": "picture", "format": ")" + format + R"(", "data": ")" +
           document::base64Encode(bytes) + "\"}";
}

// Writes the low byte first, the order BMP headers use: 24 at offset 28 becomes 0x18, 0x00. The
// buffer must already reach `at + 1`, since nothing here grows it.
void put16(std::vector<std::uint8_t>& b, std::size_t at, unsigned v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
// The same low-byte-first order over four bytes, shifting by 0, 8, 16 and 24 bits: 58 becomes
// 0x3A, 0, 0, 0.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The headers of a BMP file, with a one-colour palette and an end-of-bitmap
// code as its pixels, for RLE8.
std::vector<std::uint8_t> bmp(std::uint32_t headerSize, std::int32_t width, std::int32_t height,
                              unsigned bitsPerPixel, std::uint32_t compression = 0) {
    // The 60 bytes are a 14-byte file header, a 40-byte info header, one 4-byte palette entry and
    // 2 bytes of pixels. The buffer keeps this size even when `headerSize` or the dimensions claim
    // something else, which is how a row states an impossible header or a huge picture without a
    // huge file.
    std::vector<std::uint8_t> b(14 + 40 + 4 + 2, 0);
    b[0] = 'B';
    b[1] = 'M';
    // Offset of the pixel data from the start of the file: 14 + 40 + 4 = 58, just past the
    // palette.
    put32(b, 10, 14 + 40 + 4);
    put32(b, 14, headerSize);
    // The cast keeps the two's complement bits, which is how BMP stores its signed width and
    // height.
    put32(b, 18, static_cast<std::uint32_t>(width));
    put32(b, 22, static_cast<std::uint32_t>(height));
    put16(b, 26, 1);
    put16(b, 28, bitsPerPixel);
    put32(b, 30, compression);
    // Number of palette colours in use. It has to agree with the single palette entry allotted
    // above, or the pixels would not start where offset 10 says.
    put32(b, 46, 1);
    // Byte 58 stays 0 and byte 59 becomes 1; in RLE8 a zero followed by a one ends the bitmap, so
    // no pixel needs to be stored.
    b[14 + 40 + 4 + 1] = 1; // end of bitmap
    return b;
}

// Gives the inside of a JSON list without its brackets: 3 gives "x","x","x". The comma goes before
// each entry but the first, as JSON allows none at the end.
std::string markerEntries(int n) {
    std::string entries;
    for (int i = 0; i < n; ++i)
        entries += std::string(i ? "," : "") + "\"x\"";
    return entries;
}

// One row: a document with a fault, and the whole sentence expected for it. The sentence is
// compared for equality, so its minus signs, quotation marks and ellipsis must be the same
// characters the editor writes.
struct FaultWording {
    std::string name;
    std::string document;
    std::string sentence; // contentFaultText
};
LUM_TEST_NAMED_ROWS(FaultWording)

std::vector<FaultWording> faultWordings() {
    // Each copy claims 4096 × 4096 = 16777216 points in a few dozen bytes. Four copies make
    // exactly 67108864, which is still allowed, so the fifth is the first to pass the total and
    // the sentence names item 5.
    const std::string rle8Bomb = picture("bmp", bmp(40, 4096, 4096, 8, 1));
    // Places in the JSON count from 0 and in the sentences from 1, so the bad entry at index 1 of
    // a marker's items is reported as entry 2. Limits are tried close to the edge where that is
    // cheap: 257 entries against 256, and style 2 against 0…1.
    return {
        {"SelectedOutsideTheEntries",
         documentWith(R"({"type": "marker", "class": "TEffectComboBox", "selected": 99})"),
         "Абзац 1, элемент 1, выбранный пункт: значение 99 вне допустимых −1…19"},
        {"ParagraphsAndItemsCountedFromOne",
         R"({"format": "lumcraft8-source", "version": 1, "paragraphs": [{"items": []},
             {"items": [{"type": "break"}, {"type": "break"},
                        {"type": "marker", "class": "TFontComboBox", "selected": -2}]}]})",
         "Абзац 2, элемент 3, выбранный пункт: значение −2 вне допустимых −1…1"},
        {"ParagraphStyleOutsideTheTable",
         R"({"format": "lumcraft8-source", "version": 1, "paragraphs": [{"style": 2, "items": []}]})",
         "Абзац 1, стиль абзаца: значение 2 вне допустимых 0…1"},
        {"UnknownMarkerClass",
         documentWith(R"({"type": "marker", "class": "TFooComboBox", "selected": 0})"),
         "Абзац 1, элемент 1: неизвестный вид маркера «TFooComboBox»"},
        {"LongValueCut",
         documentWith(R"({"type": "marker", "class": ")" + std::string(100, 'Z') +
                      R"(", "selected": 0})"),
         "Абзац 1, элемент 1: неизвестный вид маркера «" + std::string(40, 'Z') + "…»"},
        {"MissingValue", documentWith(R"({"type": "marker", "class": "TFontComboBox"})"),
         "Абзац 1, элемент 1, выбранный пункт: значение не указано"},
        {"MissingParagraphs", R"({"format": "lumcraft8-source", "version": 1})",
         "Абзацы: значение не указано"},
        {"TextStyleWithoutName", documentWith("", R"("textStyles": [{"size": 3}], )"),
         "Стиль текста 1, название: значение не указано"},
        {"NotAnObject", "[1, 2]", "Ожидается объект, а не список"},
        {"TextIsANumber", documentWith(R"({"type": "text", "text": 5})"),
         "Абзац 1, элемент 1, текст: ожидается строка, а не число"},
        {"SelectedIsText",
         documentWith(R"({"type": "marker", "class": "TFontComboBox", "selected": "1"})"),
         "Абзац 1, элемент 1, выбранный пункт: ожидается целое число, а не строка"},
        {"BoldIsNull", documentWith("", R"("textStyles": [{"name": "a", "bold": null}], )"),
         "Стиль текста 1, полужирный: ожидается true или false, а не пустое значение null"},
        {"ItemsAreAnObject", R"({"format": "lumcraft8-source", "version": 1,
                                 "paragraphs": [{"items": {}}]})",
         "Абзац 1, элементы: ожидается список, а не объект"},
        {"MarkerEntryNotText",
         documentWith(R"({"type": "marker", "class": "TFontComboBox", "items": ["a", 1],
                          "selected": 0})"),
         "Абзац 1, элемент 1, пункт маркера 2: ожидается строка, а не число"},
        {"SelectedFraction",
         documentWith(R"({"type": "marker", "class": "TFontComboBox", "selected": 0.5})"),
         "Абзац 1, элемент 1, выбранный пункт: значение 0.5 записано не целым числом"},
        {"NotAColour", documentWith("", R"("background": "red", )"),
         "Цвет фона: «red» — не цвет вида #RRGGBB"},
        {"UnknownAlign", documentWith("", R"("paragraphStyles": [{"name": "a", "align": "up"}], )"),
         "Стиль абзаца 1: неизвестное выравнивание «up»"},
        {"TooManyMarkerEntries",
         documentWith(R"({"type": "marker", "class": "TFontComboBox", "selected": 0, "items": [)" +
                      markerEntries(257) + "]}"),
         "Абзац 1, элемент 1: у маркера больше 256 пунктов"},
        {"MarkerStoredAsControl", documentWith(R"({"type": "control", "class": "TPauseComboBox"})"),
         "Абзац 1, элемент 1: маркер «TPauseComboBox» записан как другой элемент управления"},
        {"UnknownItemType", documentWith(R"({"type": "table"})"),
         "Абзац 1, элемент 1: неизвестный вид элемента «table»"},
        {"NotAFieldName", documentWith(R"({"type": "field", "name": "Usd"})"),
         "Абзац 1, элемент 1: «Usd» — не имя поля (от 1 до 32 знаков: латинские строчные "
         "буквы, цифры, _)"},
        {"EmptyTextStyles", documentWith("", R"("textStyles": [], )"),
         "Стили текста: нет ни одного стиля"},
        {"EmptyParagraphStyles", documentWith("", R"("paragraphStyles": [], )"),
         "Стили абзацев: нет ни одного стиля"},
        {"BadBase64", documentWith(R"({"type": "picture", "format": "png", "data": "ab$d"})"),
         "Абзац 1, элемент 1: рисунок повреждён: данные base64 неверны"},
        {"BmpHeaderOfAnUnknownSize", documentWith(picture("bmp", bmp(2021161080, 1, 1, 24))),
         "Абзац 1, элемент 1: рисунок повреждён"},
        {"BmpThatIsNot", documentWith(picture("bmp", {'G', 'I', 'F', '8', '9', 'a'})),
         "Абзац 1, элемент 1: рисунок повреждён: это не файл BMP"},
        {"BmpOf16Bits", documentWith(picture("bmp", bmp(40, 1, 1, 16))),
         "Абзац 1, элемент 1: такой вид рисунка не поддерживается"},
        {"BmpTooLarge", documentWith(picture("bmp", bmp(40, 100000, 100000, 24))),
         "Абзац 1, элемент 1: рисунок слишком велик"},
        {"BrokenPng", documentWith(picture("png", {0x89, 'P', 'N', 'G'})),
         "Абзац 1, элемент 1: рисунок повреждён"},
        {"PicturesTooLargeInAll",
         documentWith(rle8Bomb + "," + rle8Bomb + "," + rle8Bomb + "," + rle8Bomb + "," + rle8Bomb),
         "Абзац 1, элемент 5: в рисунках документа вместе больше 67108864 точек"},
    };
}

class DocumentFaultWording : public ::testing::TestWithParam<FaultWording> {};

// A document that loads is a failure too, hence the FAIL after the call. Only `DocumentError` is
// caught here, so an exception of another type fails the test as well. On a mismatch the reader's
// own text is printed, which shows what fault was really raised.
TEST_P(DocumentFaultWording, SaysThePlaceAndTheValuesInRussian) {
    try {
        document::parseDocument(GetParam().document, "doc.abc");
        FAIL() << "loaded";
    } catch (const DocumentError& e) {
        EXPECT_EQ(contentFaultText(e.fault()), GetParam().sentence) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, DocumentFaultWording, ::testing::ValuesIn(faultWordings()),
                         test::caseName);

// The faults of the file as a whole: each has Russian words of its own.
struct FileFaultWording {
    std::string name;
    // Handed to the message as it is, with no file read, so a row can state a fault that would be
    // awkward to bring about on disk.
    document::DocumentFault fault;
    std::string cause; // after the file's name
};
LUM_TEST_NAMED_ROWS(FileFaultWording)

document::DocumentFault notJson() {
    document::DocumentFault f(document::DocumentProblem::NotJson);
    f.line = 2;
    f.column = 7;
    return f;
}

class FileFaultWordings : public ::testing::TestWithParam<FileFaultWording> {};

TEST_P(FileFaultWordings, SayTheCauseInRussian) {
    // The error's own text is just "x". As the whole message is compared, the test also shows that
    // this text does not leak into what the user reads, and that the file name comes from the
    // first argument.
    const DocumentMessage m =
        openFailedMessage("/tmp/doc.abc", DocumentError("x", GetParam().fault));
    EXPECT_EQ(m.text, "Не удалось открыть файл «/tmp/doc.abc»: " + GetParam().cause);
}

using document::DocumentProblem;
// Each cause ends with its full stop, since the message ends there. The CannotRead row carries
// EACCES because its words depend on the system's error code: here it gives "нет прав на чтение."
INSTANTIATE_TEST_SUITE_P(
    Faults, FileFaultWordings,
    ::testing::Values(
        FileFaultWording{"NotJson", notJson(), "файл не в формате JSON: строка 2, столбец 7."},
        FileFaultWording{
            "NotADocument", {DocumentProblem::NotADocument}, "это не документ LumCraft8."},
        FileFaultWording{"NewerVersion",
                         {DocumentProblem::NewerVersion},
                         "документ сохранён более новой версией программы."},
        FileFaultWording{
            "TooLarge", {DocumentProblem::TooLarge}, "файл слишком велик для документа."},
        FileFaultWording{"NotFound", {DocumentProblem::NotFound}, "нет такого файла."},
        FileFaultWording{"IsFolder", {DocumentProblem::IsFolder}, "это папка, а не файл."},
        FileFaultWording{
            "NotRegularFile", {DocumentProblem::NotRegularFile}, "это не обычный файл."},
        FileFaultWording{"CannotRead",
                         document::DocumentFault::system(DocumentProblem::CannotRead, EACCES),
                         "нет прав на чтение."}),
    test::caseName);

TEST(DocumentMessages, AWrongValueIsSaidInRussianWithTheReadersWordsAsDetails) {
    try {
        document::parseDocument(
            documentWith(R"({"type": "marker", "class": "TEffectComboBox", "selected": 99})"),
            "/tmp/doc.abc");
        FAIL() << "loaded";
    } catch (const DocumentError& e) {
        const DocumentMessage m = openFailedMessage("/tmp/doc.abc", e);
        // The text has two lines: the general cause, then the sentence from `contentFaultText`
        // with a full stop added, which the rows above do not have.
        EXPECT_EQ(m.text, "Не удалось открыть файл «/tmp/doc.abc»: документ повреждён.\n"
                          "Абзац 1, элемент 1, выбранный пункт: значение 99 вне допустимых "
                          "−1…19.");
        // The details keep the reader's English, with the file's path, places counted from 0 and a
        // plain hyphen as the minus sign: `paragraphs[0].items[0]` here is paragraph 1, item 1 in
        // the text.
        EXPECT_EQ(m.details, "/tmp/doc.abc: paragraphs[0].items[0].selected: 99 is outside -1..19");
    }
}

} // namespace
} // namespace lum::editor
