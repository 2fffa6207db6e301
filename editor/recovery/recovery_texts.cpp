/*
 * Builds the sentences shown about recovery copies, from a document's opening words to the reason
 * a copy failed. orphanText puts together the name, the first words, the local time and the size
 * of one copy left behind. For errors, failureCause picks a sentence by RecoveryProblem, and
 * unavailableText and copyFailedText wrap it in their own. The functions keep no state of their
 * own; patterns are translated at each call.
 */
#include "editor/recovery/recovery_texts.h"

#include "common/datetime/date_time.h"
#include "common/encoding/cp1251.h"
#include "common/language/translation.h"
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
    // tm_year counts from 1900 and tm_mon from 0: 126 and 11 become 2026 and 12.
    return datetime::formatDateTime({{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                                     {local.tm_hour, local.tm_min, local.tm_sec}});
}

bool isSpace(char32_t c) {
    // 0xA0 is the no-break space; it is folded like the others, so it is no obstacle to cutting
    // between words.
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0xA0;
}

} // namespace

std::string firstWords(const document::Document& doc) {
    // One more character than is kept tells whether the text goes on.
    std::u32string text;
    bool space = false;
    for (const document::Paragraph& paragraph : doc.paragraphs) {
        // A paragraph break acts as one pending space. Empty paragraphs only set the flag again,
        // so they add nothing, and before the first character it stays false.
        space = !text.empty();
        for (const document::Item& item : paragraph.items) {
            const auto* run = std::get_if<document::TextItem>(&item);
            if (!run)
                continue;
            for (char32_t c : encoding::utf8ToCodePoints(run->text)) {
                // At 40 characters one more still goes in, two with a pending space, so a longer
                // text ends at 41 or 42. The break leaves only this run; later runs stop at their
                // first character, so the text grows no further.
                if (text.size() > kFirstWordsLength)
                    break;
                if (isSpace(c)) {
                    // A space is only noted here and written before the next visible character.
                    // That makes a run of spaces one and keeps them off both ends of the text.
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
        // The search starts at index 40 itself: a space there means the first 40 characters end
        // with a whole word, and all are kept. A single word longer than that is cut at 40. The
        // ellipsis comes on top of the limit.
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
        return language::filled(LUM_TR("RecoveryTexts", "%1 Б"), {std::to_string(bytes)});
    // The patterns are only marked here; the chosen one is translated at the end, once the unit is
    // known.
    const char* const units[] = {LUM_TR_NOOP("RecoveryTexts", "%1 КБ"),
                                 LUM_TR_NOOP("RecoveryTexts", "%1 МБ"),
                                 LUM_TR_NOOP("RecoveryTexts", "%1 ГБ")};
    double value = static_cast<double>(bytes) / 1024;
    int unit = 0;
    // 1536 bytes start as 1.5 and stay in the first unit; 2097152 start as 2048, are divided once
    // and give 2.0 in the second. The limit on unit keeps the index inside the array, so huge
    // sizes stay in the last unit with a large number.
    while (value >= 1024 && unit < 2) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    //: The decimal separator of a size ("1,5 КБ").
    const std::string separator = LUM_TR("RecoveryTexts", ",");
    std::string shown;
    // The separator is a translated string, not a single char, so the text is rebuilt piece by
    // piece instead of being changed in place.
    for (const char c : std::string_view(text))
        shown += c == '.' ? separator : std::string(1, c);
    return language::filled(language::translatedText("RecoveryTexts", units[unit]), {shown});
}

std::string orphanText(const OrphanCopy& copy) {
    const std::string name =
        copy.documentFile.empty()
            ? std::string(messages::kUnnamed)
            : messages::shownName(copy.documentFile.string(), messages::kQuestionNameLength);
    const std::string when = localTimeText(copy.writtenAt);
    const std::string size = sizeText(copy.size);
    // A copy without text gets a pattern of its own, which avoids an empty pair of brackets.
    if (copy.firstWords.empty())
        return language::filled(LUM_TR("RecoveryTexts", "«%1», %2, %3"), {name, when, size});
    return language::filled(LUM_TR("RecoveryTexts", "«%1» (%2), %3, %4"),
                            {name, copy.firstWords, when, size});
}

std::string failureCause(const RecoveryError& e) {
    using messages::FileAction;
    // Depending on the problem this is a file or the folder: create() passes the folder itself
    // when no free name is found.
    const std::string place = messages::quoted(e.file());
    switch (e.problem()) {
    case RecoveryProblem::CannotMakeFolder:
        return language::filled(LUM_TR("RecoveryTexts", "не удалось создать папку %1: %2."),
                                {place, messages::causeOf(e.error(), FileAction::Write)});
    case RecoveryProblem::FolderNotPrivate:
        return language::filled(LUM_TR("RecoveryTexts",
                                       "папка %1 принадлежит не этому пользователю "
                                       "или открыта для других пользователей."),
                                {place});
    case RecoveryProblem::CannotLock:
        return language::filled(
            LUM_TR("RecoveryTexts", "не удалось создать файл блокировки %1: %2."),
            {place, messages::causeOf(e.error(), FileAction::Write)});
    case RecoveryProblem::NoFreeName:
        return language::filled(
            LUM_TR("RecoveryTexts", "в папке %1 не нашлось свободного имени для копии."), {place});
    case RecoveryProblem::CannotWrite:
        return language::filled(LUM_TR("RecoveryTexts", "не удалось записать файл %1: %2."),
                                {place, messages::causeOf(e.error(), FileAction::Write)});
    case RecoveryProblem::NotAPlainFile:
        return language::filled(LUM_TR("RecoveryTexts", "не удалось записать файл %1: на его месте "
                                                        "стоит ссылка или не обычный файл."),
                                {place});
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new problem lacks its sentence.
    return language::filled(LUM_TR("RecoveryTexts", "не удалось записать файл %1."), {place});
}

std::string unavailableText(const RecoveryError& e) {
    // The cause brings its own full stop and starts in lower case, so it follows the colon and
    // nothing stands after %1.
    return language::filled(LUM_TR("RecoveryTexts", "Копии несохранённых документов для "
                                                    "восстановления после сбоя не будут "
                                                    "сохраняться: %1"),
                            {failureCause(e)});
}

std::string copyFailedText(const RecoveryError& e) {
    return language::filled(LUM_TR("RecoveryTexts", "Копия несохранённого документа для "
                                                    "восстановления после сбоя не записана: %1"),
                            {failureCause(e)});
}

} // namespace lum::recovery
