#include "editor/richtext/insertion_limits.h"

namespace lum::richtext {
namespace {

// "67 108 864": digits in groups of three, as Russian texts write numbers.
std::string grouped(std::uint64_t n) {
    std::string digits = std::to_string(n);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, " ");
    return digits;
}

const std::string kCannotOpen = ", а такой документ нельзя было бы открыть.";

} // namespace

std::string refusalText(document::DocumentBound bound, const document::DocumentLimits& limits) {
    using document::DocumentBound;
    switch (bound) {
    case DocumentBound::PicturePixels:
        return "Рисунок не вставлен: в нём больше " + grouped(limits.picturePixels) + " точек" +
               kCannotOpen;
    case DocumentBound::DisplaySize:
        return "Рисунок не вставлен: он был бы показан шире или выше " +
               grouped(limits.displaySide) + " точек" + kCannotOpen;
    case DocumentBound::Pixels:
        return "Вставка отменена: в рисунках документа было бы больше " + grouped(limits.pixels) +
               " точек" + kCannotOpen;
    case DocumentBound::FileSize:
        return "Вставка отменена: файл документа был бы больше " +
               grouped(limits.fileBytes / (1024 * 1024)) + " МБ" + kCannotOpen;
    case DocumentBound::Values:
        return "Вставка отменена: в файле документа было бы больше " + grouped(limits.values) +
               " значений" + kCannotOpen;
    }
    return {};
}

} // namespace lum::richtext
