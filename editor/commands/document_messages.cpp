/*
 * Turns a failed open or save of a document into message text, for some problems with the
 * exception's own wording as a second part. openFailedMessage() words problems of the file as a
 * whole itself and leaves faults in the content to contentFaultText(). That asks whatIsWrong()
 * first, because the answer decides whether placeText() must also name the value, and then joins
 * place and fault into one sentence. Positions in a DocumentPlace count from 0, with a negative
 * number for none, while the messages count from 1.
 */
#include "editor/commands/document_messages.h"

#include "common/language/translation.h"
#include "common/messages/file_causes.h"
#include "editor/imageeditor/picture_messages.h"

#include <initializer_list>
#include <vector>

namespace lum::editor {

namespace {

using document::ContentProblem;
using document::DocumentFault;
using document::DocumentPlace;
using document::DocumentProblem;
using document::ValueKind;
using messages::FileAction;
using Part = DocumentPlace::Part;

// Marked here, translated where a message is built.
constexpr const char* kCannotOpen = LUM_TR_NOOP("DocumentMessages", "Не удалось открыть файл");
constexpr const char* kCannotSave = LUM_TR_NOOP("DocumentMessages", "Не удалось сохранить файл");
constexpr const char* kDamaged = LUM_TR_NOOP("DocumentMessages", "документ повреждён");

// Looks the text up at the moment of the call, in the same context the constants above are marked
// with; a text marked under another context would not be found here.
std::string said(const char* text) {
    return language::translatedText("DocumentMessages", text);
}

// A text of the file as a message quotes it: a hostile file may hold a
// class name of megabytes, and a box shows a few dozen characters well.
std::string quotedValue(const std::string& text) {
    constexpr std::size_t kShown = 40; // characters
    std::size_t at = 0;
    std::size_t characters = 0;
    // `at` counts bytes and `characters` counts UTF-8 characters. Each turn takes one first byte
    // and the continuation bytes (10xxxxxx) behind it, so the cut never falls inside a character
    // of valid UTF-8. Fifty Cyrillic letters are 100 bytes: the loop stops at byte 80 after 40 of
    // them.
    while (at < text.size() && characters < kShown) {
        ++at;
        // The bound is tested before the byte is read, as the last character may end exactly at
        // the end of the text.
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
        ++characters;
    }
    // Bytes left over mean the text was cut, and only then does the ellipsis follow; a text of
    // exactly 40 characters is quoted whole.
    return language::filled(LUM_TR("DocumentMessages", "«%1»"),
                            {text.substr(0, at) + (at < text.size() ? "…" : "")});
}

// A number as Russian text writes it: the minus sign, not a hyphen.
std::string number(const std::string& written) {
    // Only a leading hyphen is exchanged, so -1e-5 becomes −1e-5 with the exponent as it was. The
    // minus sign takes several bytes in UTF-8, which is why the text is rebuilt and not changed in
    // place. An empty text comes back empty.
    return !written.empty() && written[0] == '-' ? "−" + written.substr(1) : written;
}
// Goes through the text overload so that negative integers get the same sign.
std::string number(long long n) {
    return number(std::to_string(n));
}

// The value a key holds, as the user reads it in a message.
std::string fieldName(const DocumentPlace& at) {
    const std::string& k = at.key;
    struct Name {
        const char* key;
        const char* name;
    };
    // Finds the key in the list for its part and translates the name beside it. A key outside the
    // list still gets a name, a general phrase with the key quoted and cut to length, so a new key
    // in the reader doesn't leave a message without its subject.
    auto lookUp = [&k](std::initializer_list<Name> names) -> std::string {
        for (const Name& n : names)
            if (k == n.key)
                return said(n.name);
        return language::filled(LUM_TR("DocumentMessages", "значение %1"), {quotedValue(k)});
    };
    // The part is looked at first because the same key means different things: "format" is the
    // document's format at the top level but the picture's format in an item, and "name" is a
    // style's name in a style table but a field's name in an item.
    switch (at.part) {
    case Part::Document:
        return lookUp({{"format", LUM_TR_NOOP("DocumentMessages", "формат")},
                       {"version", LUM_TR_NOOP("DocumentMessages", "версия")},
                       {"background", LUM_TR_NOOP("DocumentMessages", "цвет фона")},
                       {"paragraphs", LUM_TR_NOOP("DocumentMessages", "абзацы")}});
    case Part::TextStyles:
        return lookUp({{"name", LUM_TR_NOOP("DocumentMessages", "название")},
                       {"font", LUM_TR_NOOP("DocumentMessages", "шрифт")},
                       {"size", LUM_TR_NOOP("DocumentMessages", "размер")},
                       {"color", LUM_TR_NOOP("DocumentMessages", "цвет")},
                       {"background", LUM_TR_NOOP("DocumentMessages", "цвет фона")},
                       {"bold", LUM_TR_NOOP("DocumentMessages", "полужирный")},
                       {"italic", LUM_TR_NOOP("DocumentMessages", "курсив")},
                       {"underline", LUM_TR_NOOP("DocumentMessages", "подчёркнутый")},
                       {"strikeout", LUM_TR_NOOP("DocumentMessages", "зачёркнутый")},
                       {"standard", LUM_TR_NOOP("DocumentMessages", "стандартный")}});
    case Part::ParagraphStyles:
        return lookUp({{"name", LUM_TR_NOOP("DocumentMessages", "название")},
                       {"align", LUM_TR_NOOP("DocumentMessages", "выравнивание")}});
    case Part::Paragraphs:
        // Keys inside paragraphs need the item and entry numbers too, so they are handled after
        // the switch.
        break;
    }
    // Without an item number the key belongs to the paragraph itself, where "items" is its list of
    // elements.
    if (at.item < 0)
        return lookUp({{"style", LUM_TR_NOOP("DocumentMessages", "стиль абзаца")},
                       {"items", LUM_TR_NOOP("DocumentMessages", "элементы")}});
    // Here "items" lies inside an element and means the entries of a marker. Without an entry
    // number the whole list is named; entry 2 is shown as number 3.
    if (k == "items")
        return at.entry < 0 ? LUM_TR("DocumentMessages", "пункты маркера")
                            : language::filled(LUM_TR("DocumentMessages", "пункт маркера %1"),
                                               {std::to_string(at.entry + 1)});
    return lookUp({{"type", LUM_TR_NOOP("DocumentMessages", "вид элемента")},
                   {"text", LUM_TR_NOOP("DocumentMessages", "текст")},
                   {"style", LUM_TR_NOOP("DocumentMessages", "стиль текста")},
                   {"class", LUM_TR_NOOP("DocumentMessages", "класс")},
                   {"selected", LUM_TR_NOOP("DocumentMessages", "выбранный пункт")},
                   {"width", LUM_TR_NOOP("DocumentMessages", "ширина")},
                   {"format", LUM_TR_NOOP("DocumentMessages", "формат рисунка")},
                   {"data", LUM_TR_NOOP("DocumentMessages", "данные рисунка")},
                   {"displayWidth", LUM_TR_NOOP("DocumentMessages", "ширина на экране")},
                   {"displayHeight", LUM_TR_NOOP("DocumentMessages", "высота на экране")},
                   {"name", LUM_TR_NOOP("DocumentMessages", "имя поля")}});
}

// LUM_TR("DocumentMessages", "абзац 1, элемент 2"), counted from 1; with the value's name when the
// sentence that follows does not say it.
std::string placeText(const DocumentPlace& at, bool withField) {
    std::vector<std::string> parts;
    // Worked out for every part but used only where index is not negative; an index of -1 names
    // the whole table or list instead.
    const std::string n = std::to_string(at.index + 1);
    switch (at.part) {
    // The top level has no number to give. If the field name is not added below either, the result
    // is empty and contentFaultText() leaves out the place and its colon.
    case Part::Document:
        break;
    case Part::TextStyles:
        parts.push_back(at.index < 0
                            ? LUM_TR("DocumentMessages", "стили текста")
                            : language::filled(LUM_TR("DocumentMessages", "стиль текста %1"), {n}));
        break;
    case Part::ParagraphStyles:
        parts.push_back(at.index < 0
                            ? LUM_TR("DocumentMessages", "стили абзацев")
                            : language::filled(LUM_TR("DocumentMessages", "стиль абзаца %1"), {n}));
        break;
    case Part::Paragraphs:
        parts.push_back(at.index < 0
                            ? LUM_TR("DocumentMessages", "абзацы")
                            : language::filled(LUM_TR("DocumentMessages", "абзац %1"), {n}));
        // Paragraphs are the one part with a second level, so the item number is read only here.
        if (at.item >= 0)
            parts.push_back(language::filled(LUM_TR("DocumentMessages", "элемент %1"),
                                             {std::to_string(at.item + 1)}));
        break;
    }
    // For index 0, item 1 and key "width" the parts are "абзац 1", "элемент 2" and "ширина" when
    // the field is wanted, and just the first two when it is not.
    if (withField && !at.key.empty())
        parts.push_back(fieldName(at));
    std::string text;
    // The separator goes before each part but the first, so a single part stands without a comma.
    for (const std::string& p : parts)
        text += (text.empty() ? "" : ", ") + p;
    return text;
}

std::string expectedKind(ValueKind kind) {
    switch (kind) {
    case ValueKind::Object:
        return LUM_TR("DocumentMessages", "объект");
    case ValueKind::Array:
        return LUM_TR("DocumentMessages", "список");
    case ValueKind::String:
        return LUM_TR("DocumentMessages", "строка");
    case ValueKind::Boolean:
        return LUM_TR("DocumentMessages", "true или false");
    // WholeNumber is answered by the return below the switch, which also gives the function a
    // result for a value outside the enumerators.
    case ValueKind::WholeNumber:
        break;
    }
    return LUM_TR("DocumentMessages", "целое число");
}

// The reader names what it found by the JSON kinds.
std::string foundKind(const std::string& jsonKind) {
    if (jsonKind == "null")
        return LUM_TR("DocumentMessages", "пустое значение null");
    if (jsonKind == "object")
        return LUM_TR("DocumentMessages", "объект");
    if (jsonKind == "array")
        return LUM_TR("DocumentMessages", "список");
    if (jsonKind == "string")
        return LUM_TR("DocumentMessages", "строка");
    if (jsonKind == "boolean")
        return LUM_TR("DocumentMessages", "true или false");
    if (jsonKind == "number")
        return LUM_TR("DocumentMessages", "число");
    // A kind not listed above is quoted as it came, so the message still says what was found.
    return quotedValue(jsonKind);
}

// Bad base64 and bytes that are no BMP both start their message with this text, so the two read
// alike.
std::string pictureDamaged() {
    return imageeditor::pictureProblemCause(image::ImageProblem::Damaged);
}

// In the image editor's words; bytes that are no BMP at all are a damaged
// picture of the document, which only ever holds BMP and PNG.
std::string pictureFault(image::ImageProblem problem) {
    const std::string cause = imageeditor::pictureProblemCause(problem);
    // For NotBmp the general cause comes first and the precise one after the colon; the other
    // problems are shown in the image editor's words alone.
    return problem == image::ImageProblem::NotBmp
               ? language::filled(LUM_TR("DocumentMessages", "%1: %2"), {pictureDamaged(), cause})
               : cause;
}

// What is wrong, and whether it says which value it is.
struct Fault {
    std::string text;
    // When true, contentFaultText() leaves the field name out of the place, since the sentence
    // already tells what it is about; when false, the name must be there or the reader would not
    // know which value is meant.
    bool namesTheValue;
};

// The switch has no default: a content problem without a case ends at the last return with the
// general "damaged" text.
Fault whatIsWrong(const DocumentFault& f) {
    switch (f.content) {
    case ContentProblem::Missing:
        return {LUM_TR("DocumentMessages", "значение не указано"), false};
    case ContentProblem::WrongType:
        return {language::filled(LUM_TR("DocumentMessages", "ожидается %1, а не %2"),
                                 {expectedKind(f.expected), foundKind(f.found)}),
                false};
    // Numbers go through number() for the minus sign: value -5 with limits 1 and 99 reads
    // "значение −5 вне допустимых 1…99". The text doesn't say which value it is, hence false.
    case ContentProblem::OutOfRange:
        return {language::filled(LUM_TR("DocumentMessages", "значение %1 вне допустимых %2…%3"),
                                 {number(f.value), number(f.min), number(f.max)}),
                false};
    case ContentProblem::NotWhole:
        return {language::filled(LUM_TR("DocumentMessages", "значение %1 записано не целым числом"),
                                 {number(f.value)}),
                false};
    // The value is arbitrary text from the document here, not a number, so it is quoted and cut to
    // length. The same goes for the other cases that use quotedValue().
    case ContentProblem::NotColour:
        return {language::filled(LUM_TR("DocumentMessages", "%1 — не цвет вида #RRGGBB"),
                                 {quotedValue(f.value)}),
                false};
    case ContentProblem::UnknownAlign:
        return {language::filled(LUM_TR("DocumentMessages", "неизвестное выравнивание %1"),
                                 {quotedValue(f.value)}),
                true};
    case ContentProblem::UnknownMarkerClass:
        return {language::filled(LUM_TR("DocumentMessages", "неизвестный вид маркера %1"),
                                 {quotedValue(f.value)}),
                true};
    // Only the upper limit is reported, not how many entries were found.
    case ContentProblem::TooManyEntries:
        return {language::filled(LUM_TR("DocumentMessages", "у маркера больше %1 пунктов"),
                                 {number(f.max)}),
                true};
    case ContentProblem::MarkerAsControl:
        return {language::filled(
                    LUM_TR("DocumentMessages", "маркер %1 записан как другой элемент управления"),
                    {quotedValue(f.value)}),
                true};
    case ContentProblem::UnknownItemType:
        return {language::filled(LUM_TR("DocumentMessages", "неизвестный вид элемента %1"),
                                 {quotedValue(f.value)}),
                true};
    case ContentProblem::NotFieldName:
        return {language::filled(LUM_TR("DocumentMessages", "%1 — не имя поля (от 1 до 32 знаков: "
                                                            "латинские строчные буквы, цифры, _)"),
                                 {quotedValue(f.value)}),
                true};
    case ContentProblem::EmptyStyleTable:
        return {LUM_TR("DocumentMessages", "нет ни одного стиля"), true};
    case ContentProblem::BadBase64:
        return {language::filled(LUM_TR("DocumentMessages", "%1: данные base64 неверны"),
                                 {pictureDamaged()}),
                true};
    case ContentProblem::BadPicture:
        return {pictureFault(f.picture), true};
    case ContentProblem::TooManyPixels:
        return {language::filled(
                    LUM_TR("DocumentMessages", "в рисунках документа вместе больше %1 точек"),
                    {number(f.max)}),
                true};
    }
    // True keeps the field name out, as this text speaks of the document and not of one value.
    return {said(kDamaged), true};
}

// The sentence begins with a capital: the places and faults above begin
// with a small Latin or Cyrillic letter (UTF-8: а–п are D0 B0–BF, р–я are
// D1 80–8F).
std::string capitalised(std::string text) {
    if (text.empty())
        return text;
    // Read as unsigned char because plain char may be signed, and then a byte such as 0xD0 would
    // be negative and never equal the constants below. The reference lets the change go straight
    // into the text.
    auto& c0 = reinterpret_cast<unsigned char&>(text[0]);
    if (c0 >= 'a' && c0 <= 'z') {
        c0 = static_cast<unsigned char>(c0 - 'a' + 'A');
    } else if (text.size() > 1) {
        auto& c1 = reinterpret_cast<unsigned char&>(text[1]);
        // а–п and their capitals share the first byte, 0x20 apart in the second: а is D0 B0 and А
        // is D0 90.
        if (c0 == 0xD0 && c1 >= 0xB0 && c1 <= 0xBF) {
            c1 = static_cast<unsigned char>(c1 - 0x20);
        } else if (c0 == 0xD1 && c1 >= 0x80 && c1 <= 0x8F) {
            // The capitals of р–я lie under the other first byte, so both bytes change: р is D1 80
            // and Р is D0 A0. The length stays the same, so nothing has to be moved. Any other
            // beginning, such as the « of a quoted value, is left as it is.
            c0 = 0xD0;
            c1 = static_cast<unsigned char>(c1 + 0x20);
        }
    }
    return text;
}

} // namespace

// Puts the place before the fault. In the untranslated texts, a width of 0 with limits 1 and 99 in
// the second item of the first paragraph gives "Абзац 1, элемент 2, ширина: значение 0 вне
// допустимых 1…99".
std::string contentFaultText(const DocumentFault& fault) {
    const Fault what = whatIsWrong(fault);
    const std::string place = placeText(fault.at, !what.namesTheValue);
    // The capital is set after joining, because the first letter comes from the place if there is
    // one and from the fault otherwise.
    return capitalised(
        place.empty() ? what.text
                      : language::filled(LUM_TR("DocumentMessages", "%1: %2"), {place, what.text}));
}

// The exception's own text goes along only for bad JSON and for content faults; for the other
// problems the second part stays empty.
DocumentMessage openFailedMessage(const std::filesystem::path& file,
                                  const document::DocumentError& e) {
    const DocumentFault& f = e.fault();
    switch (f.problem) {
    // Line and column are shown as the fault holds them, without the 1 that placeText() adds to
    // its positions.
    case DocumentProblem::NotJson:
        return {messages::fileMessage(
                    said(kCannotOpen), file,
                    language::filled(
                        LUM_TR("DocumentMessages", "файл не в формате JSON: строка %1, столбец %2"),
                        {std::to_string(f.line), std::to_string(f.column)})),
                e.what()};
    case DocumentProblem::NotADocument:
        return {messages::fileMessage(said(kCannotOpen), file,
                                      LUM_TR("DocumentMessages", "это не документ LumCraft8")),
                {}};
    case DocumentProblem::NewerVersion:
        return {messages::fileMessage(
                    said(kCannotOpen), file,
                    LUM_TR("DocumentMessages", "документ сохранён более новой версией программы")),
                {}};
    case DocumentProblem::TooLarge:
        return {
            messages::fileMessage(said(kCannotOpen), file,
                                  LUM_TR("DocumentMessages", "файл слишком велик для документа")),
            {}};
    case DocumentProblem::NotFound:
        return {messages::fileMessage(said(kCannotOpen), file,
                                      LUM_TR("DocumentMessages", "нет такого файла")),
                {}};
    case DocumentProblem::IsFolder:
        return {messages::fileMessage(said(kCannotOpen), file,
                                      LUM_TR("DocumentMessages", "это папка, а не файл")),
                {}};
    case DocumentProblem::NotRegularFile:
        return {messages::fileMessage(said(kCannotOpen), file,
                                      LUM_TR("DocumentMessages", "это не обычный файл")),
                {}};
    // CannotWrite is listed to keep the switch complete. Both are worded as a failed read, since
    // opening is what the user asked for, and take their cause from the error number.
    case DocumentProblem::CannotRead:
    case DocumentProblem::CannotWrite:
        return {messages::fileMessage(said(kCannotOpen), file, f.error, FileAction::Read), {}};
    case DocumentProblem::Content:
        break;
    }
    // Content faults are the only ones with a detail below the cause. contentFaultText() returns
    // its sentence without a full stop, so it is added here.
    return {
        messages::fileMessage(said(kCannotOpen), file, said(kDamaged), contentFaultText(f) + "."),
        e.what()};
}

DocumentMessage saveFailedMessage(const std::filesystem::path& file,
                                  const document::DocumentError& e) {
    // Only CannotWrite is explained by its error number. Any other problem gets a general write
    // error, with the exception's text as the second part so that the actual cause is not lost.
    const DocumentFault& f = e.fault();
    if (f.problem == DocumentProblem::CannotWrite)
        return {messages::fileMessage(said(kCannotSave), file, f.error, FileAction::Write), {}};
    return {
        messages::fileMessage(said(kCannotSave), file, LUM_TR("DocumentMessages", "ошибка записи")),
        e.what()};
}

// Works from the path alone: there is no DocumentFault to read a cause from, so the cause is
// fixed.
std::string openOutOfMemoryMessage(const std::filesystem::path& file) {
    return messages::fileMessage(said(kCannotOpen), file,
                                 LUM_TR("DocumentMessages", "недостаточно памяти"));
}

// The same cause under the heading for saving, so the user can tell which of the two operations
// failed.
std::string saveOutOfMemoryMessage(const std::filesystem::path& file) {
    return messages::fileMessage(said(kCannotSave), file,
                                 LUM_TR("DocumentMessages", "недостаточно памяти"));
}

} // namespace lum::editor
