#include "editor/commands/document_messages.h"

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

constexpr std::string_view kCannotOpen = "Не удалось открыть файл";
constexpr std::string_view kCannotSave = "Не удалось сохранить файл";
constexpr std::string_view kDamaged = "документ повреждён";

// A text of the file as a message quotes it: a hostile file may hold a
// class name of megabytes, and a box shows a few dozen characters well.
std::string quotedValue(const std::string& text) {
    constexpr std::size_t kShown = 40; // characters
    std::size_t at = 0;
    std::size_t characters = 0;
    while (at < text.size() && characters < kShown) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
            ++at;
        ++characters;
    }
    return "«" + text.substr(0, at) + (at < text.size() ? "…" : "") + "»";
}

// A number as Russian text writes it: the minus sign, not a hyphen.
std::string number(const std::string& written) {
    return !written.empty() && written[0] == '-' ? "−" + written.substr(1) : written;
}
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
    auto lookUp = [&k](std::initializer_list<Name> names) -> std::string {
        for (const Name& n : names)
            if (k == n.key)
                return n.name;
        return "значение " + quotedValue(k);
    };
    switch (at.part) {
    case Part::Document:
        return lookUp({{"format", "формат"},
                       {"version", "версия"},
                       {"background", "цвет фона"},
                       {"paragraphs", "абзацы"}});
    case Part::TextStyles:
        return lookUp({{"name", "название"},
                       {"font", "шрифт"},
                       {"size", "размер"},
                       {"color", "цвет"},
                       {"background", "цвет фона"},
                       {"bold", "полужирный"},
                       {"italic", "курсив"},
                       {"underline", "подчёркнутый"},
                       {"strikeout", "зачёркнутый"},
                       {"standard", "стандартный"}});
    case Part::ParagraphStyles:
        return lookUp({{"name", "название"}, {"align", "выравнивание"}});
    case Part::Paragraphs:
        break;
    }
    if (at.item < 0)
        return lookUp({{"style", "стиль абзаца"}, {"items", "элементы"}});
    if (k == "items")
        return at.entry < 0 ? "пункты маркера" : "пункт маркера " + std::to_string(at.entry + 1);
    return lookUp({{"type", "вид элемента"},
                   {"text", "текст"},
                   {"style", "стиль текста"},
                   {"class", "класс"},
                   {"selected", "выбранный пункт"},
                   {"width", "ширина"},
                   {"format", "формат рисунка"},
                   {"data", "данные рисунка"},
                   {"displayWidth", "ширина на экране"},
                   {"displayHeight", "высота на экране"},
                   {"name", "имя поля"}});
}

// "абзац 1, элемент 2", counted from 1; with the value's name when the
// sentence that follows does not say it.
std::string placeText(const DocumentPlace& at, bool withField) {
    std::vector<std::string> parts;
    const std::string n = std::to_string(at.index + 1);
    switch (at.part) {
    case Part::Document:
        break;
    case Part::TextStyles:
        parts.push_back(at.index < 0 ? "стили текста" : "стиль текста " + n);
        break;
    case Part::ParagraphStyles:
        parts.push_back(at.index < 0 ? "стили абзацев" : "стиль абзаца " + n);
        break;
    case Part::Paragraphs:
        parts.push_back(at.index < 0 ? "абзацы" : "абзац " + n);
        if (at.item >= 0)
            parts.push_back("элемент " + std::to_string(at.item + 1));
        break;
    }
    if (withField && !at.key.empty())
        parts.push_back(fieldName(at));
    std::string text;
    for (const std::string& p : parts)
        text += (text.empty() ? "" : ", ") + p;
    return text;
}

std::string expectedKind(ValueKind kind) {
    switch (kind) {
    case ValueKind::Object:
        return "объект";
    case ValueKind::Array:
        return "список";
    case ValueKind::String:
        return "строка";
    case ValueKind::Boolean:
        return "true или false";
    case ValueKind::WholeNumber:
        break;
    }
    return "целое число";
}

// The reader names what it found by the JSON kinds.
std::string foundKind(const std::string& jsonKind) {
    if (jsonKind == "null")
        return "пустое значение null";
    if (jsonKind == "object")
        return "объект";
    if (jsonKind == "array")
        return "список";
    if (jsonKind == "string")
        return "строка";
    if (jsonKind == "boolean")
        return "true или false";
    if (jsonKind == "number")
        return "число";
    return quotedValue(jsonKind);
}

std::string pictureDamaged() {
    return imageeditor::pictureProblemCause(image::ImageProblem::Damaged);
}

// In the image editor's words; bytes that are no BMP at all are a damaged
// picture of the document, which only ever holds BMP and PNG.
std::string pictureFault(image::ImageProblem problem) {
    const std::string cause = imageeditor::pictureProblemCause(problem);
    return problem == image::ImageProblem::NotBmp ? pictureDamaged() + ": " + cause : cause;
}

// What is wrong, and whether it says which value it is.
struct Fault {
    std::string text;
    bool namesTheValue;
};

Fault whatIsWrong(const DocumentFault& f) {
    switch (f.content) {
    case ContentProblem::Missing:
        return {"значение не указано", false};
    case ContentProblem::WrongType:
        return {"ожидается " + expectedKind(f.expected) + ", а не " + foundKind(f.found), false};
    case ContentProblem::OutOfRange:
        return {"значение " + number(f.value) + " вне допустимых " + number(f.min) + "…" +
                    number(f.max),
                false};
    case ContentProblem::NotWhole:
        return {"значение " + number(f.value) + " записано не целым числом", false};
    case ContentProblem::NotColour:
        return {quotedValue(f.value) + " — не цвет вида #RRGGBB", false};
    case ContentProblem::UnknownAlign:
        return {"неизвестное выравнивание " + quotedValue(f.value), true};
    case ContentProblem::UnknownMarkerClass:
        return {"неизвестный вид маркера " + quotedValue(f.value), true};
    case ContentProblem::TooManyEntries:
        return {"у маркера больше " + number(f.max) + " пунктов", true};
    case ContentProblem::MarkerAsControl:
        return {"маркер " + quotedValue(f.value) + " записан как другой элемент управления", true};
    case ContentProblem::UnknownItemType:
        return {"неизвестный вид элемента " + quotedValue(f.value), true};
    case ContentProblem::NotFieldName:
        return {quotedValue(f.value) +
                    " — не имя поля (от 1 до 32 знаков: латинские строчные буквы, цифры, _)",
                true};
    case ContentProblem::EmptyStyleTable:
        return {"нет ни одного стиля", true};
    case ContentProblem::BadBase64:
        return {pictureDamaged() + ": данные base64 неверны", true};
    case ContentProblem::BadPicture:
        return {pictureFault(f.picture), true};
    case ContentProblem::TooManyPixels:
        return {"в рисунках документа вместе больше " + number(f.max) + " точек", true};
    }
    return {std::string(kDamaged), true};
}

// The sentence begins with a capital: the places and faults above begin
// with a small Latin or Cyrillic letter (UTF-8: а–п are D0 B0–BF, р–я are
// D1 80–8F).
std::string capitalised(std::string text) {
    if (text.empty())
        return text;
    auto& c0 = reinterpret_cast<unsigned char&>(text[0]);
    if (c0 >= 'a' && c0 <= 'z') {
        c0 = static_cast<unsigned char>(c0 - 'a' + 'A');
    } else if (text.size() > 1) {
        auto& c1 = reinterpret_cast<unsigned char&>(text[1]);
        if (c0 == 0xD0 && c1 >= 0xB0 && c1 <= 0xBF) {
            c1 = static_cast<unsigned char>(c1 - 0x20);
        } else if (c0 == 0xD1 && c1 >= 0x80 && c1 <= 0x8F) {
            c0 = 0xD0;
            c1 = static_cast<unsigned char>(c1 + 0x20);
        }
    }
    return text;
}

} // namespace

std::string contentFaultText(const DocumentFault& fault) {
    const Fault what = whatIsWrong(fault);
    const std::string place = placeText(fault.at, !what.namesTheValue);
    return capitalised(place.empty() ? what.text : place + ": " + what.text);
}

DocumentMessage openFailedMessage(const std::filesystem::path& file,
                                  const document::DocumentError& e) {
    const DocumentFault& f = e.fault();
    switch (f.problem) {
    case DocumentProblem::NotJson:
        return {messages::fileMessage(kCannotOpen, file,
                                      "файл не в формате JSON: строка " + std::to_string(f.line) +
                                          ", столбец " + std::to_string(f.column)),
                e.what()};
    case DocumentProblem::NotADocument:
        return {messages::fileMessage(kCannotOpen, file, "это не документ LumCraft8"), {}};
    case DocumentProblem::NewerVersion:
        return {messages::fileMessage(kCannotOpen, file,
                                      "документ сохранён более новой версией программы"),
                {}};
    case DocumentProblem::TooLarge:
        return {messages::fileMessage(kCannotOpen, file, "файл слишком велик для документа"), {}};
    case DocumentProblem::NotFound:
        return {messages::fileMessage(kCannotOpen, file, "нет такого файла"), {}};
    case DocumentProblem::IsFolder:
        return {messages::fileMessage(kCannotOpen, file, "это папка, а не файл"), {}};
    case DocumentProblem::NotRegularFile:
        return {messages::fileMessage(kCannotOpen, file, "это не обычный файл"), {}};
    case DocumentProblem::CannotRead:
    case DocumentProblem::CannotWrite:
        return {messages::fileMessage(kCannotOpen, file, f.error, FileAction::Read), {}};
    case DocumentProblem::Content:
        break;
    }
    return {messages::fileMessage(kCannotOpen, file, kDamaged, contentFaultText(f) + "."),
            e.what()};
}

DocumentMessage saveFailedMessage(const std::filesystem::path& file,
                                  const document::DocumentError& e) {
    const DocumentFault& f = e.fault();
    if (f.problem == DocumentProblem::CannotWrite)
        return {messages::fileMessage(kCannotSave, file, f.error, FileAction::Write), {}};
    return {messages::fileMessage(kCannotSave, file, "ошибка записи"), e.what()};
}

std::string openOutOfMemoryMessage(const std::filesystem::path& file) {
    return messages::fileMessage(kCannotOpen, file, "недостаточно памяти");
}

std::string saveOutOfMemoryMessage(const std::filesystem::path& file) {
    return messages::fileMessage(kCannotSave, file, "недостаточно памяти");
}

} // namespace lum::editor
