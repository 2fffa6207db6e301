/*
 * Builds the message for a refused insertion: the bound selects a text and the limit that belongs
 * to it, and the limit, its digits grouped, takes the place of %1.
 */
#include "editor/richtext/insertion_limits.h"

#include "common/language/translation.h"

namespace lum::richtext {
namespace {

// "67 108 864": digits in groups of three, as Russian texts write numbers.
std::string grouped(std::uint64_t n) {
    std::string digits = std::to_string(n);
    // Works from the right, so that an inserted space does not shift the positions still to come:
    // 67108864 gets one at 5, then one at 2. Stopping at three digits or fewer keeps a space from
    // the front of a number such as 100.
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, " ");
    return digits;
}

} // namespace

std::string refusalText(document::DocumentBound bound, const document::DocumentLimits& limits) {
    using document::DocumentBound;
    // The text is looked up with %1 still in it and filled in afterwards, so one translation
    // serves every value of the limit.
    const auto said = [](const char* text, std::uint64_t limit) {
        return language::filled(language::translatedText("InsertionLimits", text),
                                {grouped(limit)});
    };
    switch (bound) {
    case DocumentBound::PicturePixels:
        return said(LUM_TR_NOOP("InsertionLimits",
                                "Рисунок не вставлен: в нём больше %1 точек, а такой документ "
                                "нельзя было бы открыть."),
                    limits.picturePixels);
    case DocumentBound::DisplaySize:
        return said(LUM_TR_NOOP("InsertionLimits",
                                "Рисунок не вставлен: он был бы показан шире или выше %1 точек, а "
                                "такой документ нельзя было бы открыть."),
                    limits.displaySide);
    case DocumentBound::Pixels:
        return said(LUM_TR_NOOP("InsertionLimits",
                                "Вставка отменена: в рисунках документа было бы больше %1 точек, "
                                "а такой документ нельзя было бы открыть."),
                    limits.pixels);
    case DocumentBound::FileSize:
        // The limit is held in bytes but the text speaks of MB, and the division rounds down:
        // 67108864 bytes read as 64, one byte less as 63.
        return said(LUM_TR_NOOP("InsertionLimits",
                                "Вставка отменена: файл документа был бы больше %1 МБ, а такой "
                                "документ нельзя было бы открыть."),
                    limits.fileBytes / (1024 * 1024));
    case DocumentBound::Values:
        return said(LUM_TR_NOOP("InsertionLimits",
                                "Вставка отменена: в файле документа было бы больше %1 значений, "
                                "а такой документ нельзя было бы открыть."),
                    limits.values);
    }
    // Reached only by a value that has no case above; the caller then gets an empty text.
    return {};
}

} // namespace lum::richtext
