#include "editor/recovery/recovery_texts.h"

#include "common/datetime/date_time.h"
#include "common/encoding/cp1251.h"
#include "common/messages/file_causes.h"
#include "common/messages/shown_name.h"

#include <cstdio>
#include <ctime>

namespace lum::recovery {

namespace {

std::string localTimeText(std::chrono::system_clock::time_point at) {
    const std::time_t t = std::chrono::system_clock::to_time_t(at);
    std::tm local{};
    ::localtime_r(&t, &local);
    return datetime::formatDateTime({{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                                     {local.tm_hour, local.tm_min, local.tm_sec}});
}

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0xA0;
}

} // namespace

std::string firstWords(const document::Document& doc) {
    // One more character than is kept tells whether the text goes on.
    std::u32string text;
    bool space = false;
    for (const document::Paragraph& paragraph : doc.paragraphs) {
        space = !text.empty();
        for (const document::Item& item : paragraph.items) {
            const auto* run = std::get_if<document::TextItem>(&item);
            if (!run)
                continue;
            for (char32_t c : encoding::utf8ToCodePoints(run->text)) {
                if (text.size() > kFirstWordsLength)
                    break;
                if (isSpace(c)) {
                    space = !text.empty();
                    continue;
                }
                if (space)
                    text += U' ';
                space = false;
                text += c;
            }
        }
    }
    if (text.size() > kFirstWordsLength) {
        std::size_t cut = text.rfind(U' ', kFirstWordsLength);
        if (cut == std::u32string::npos || cut == 0)
            cut = kFirstWordsLength;
        text = text.substr(0, cut) + U" …";
    }
    std::string out;
    for (char32_t c : text)
        encoding::appendUtf8(out, c);
    // Bidirectional controls in the text stay visible as in names.
    return messages::shownName(out, 0);
}

std::string sizeText(std::uintmax_t bytes) {
    if (bytes < 1024)
        return std::to_string(bytes) + " Б";
    const char* const units[] = {"КБ", "МБ", "ГБ"};
    double value = static_cast<double>(bytes) / 1024;
    int unit = 0;
    while (value >= 1024 && unit < 2) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string shown = text;
    for (char& c : shown)
        if (c == '.')
            c = ',';
    return shown + " " + units[unit];
}

std::string orphanText(const OrphanCopy& copy) {
    std::string text =
        "«" +
        (copy.documentFile.empty()
             ? std::string(messages::kUnnamed)
             : messages::shownName(copy.documentFile.string(), messages::kQuestionNameLength)) +
        "»";
    if (!copy.firstWords.empty())
        text += " (" + copy.firstWords + ")";
    return text + ", " + localTimeText(copy.writtenAt) + ", " + sizeText(copy.size);
}

std::string failureCause(const RecoveryError& e) {
    using messages::FileAction;
    const std::string place = messages::quoted(e.file());
    switch (e.problem()) {
    case RecoveryProblem::CannotMakeFolder:
        return "не удалось создать папку " + place + ": " +
               messages::causeOf(e.error(), FileAction::Write) + ".";
    case RecoveryProblem::FolderNotPrivate:
        return "папка " + place +
               " принадлежит не этому пользователю или открыта для других пользователей.";
    case RecoveryProblem::CannotLock:
        return "не удалось создать файл блокировки " + place + ": " +
               messages::causeOf(e.error(), FileAction::Write) + ".";
    case RecoveryProblem::NoFreeName:
        return "в папке " + place + " не нашлось свободного имени для копии.";
    case RecoveryProblem::CannotWrite:
        return "не удалось записать файл " + place + ": " +
               messages::causeOf(e.error(), FileAction::Write) + ".";
    case RecoveryProblem::NotAPlainFile:
        return "не удалось записать файл " + place +
               ": на его месте стоит ссылка или не обычный файл.";
    }
    return "не удалось записать файл " + place + ".";
}

std::string unavailableText(const RecoveryError& e) {
    return "Копии несохранённых документов для восстановления после сбоя не будут сохраняться: " +
           failureCause(e);
}

std::string copyFailedText(const RecoveryError& e) {
    return "Копия несохранённого документа для восстановления после сбоя не записана: " +
           failureCause(e);
}

} // namespace lum::recovery
