#include "common/effectprogram/marker_kinds.h"

#include "common/effectprogram/codes.h"

#include <iterator>

namespace lum::effectprogram {
namespace {

constexpr std::string_view kEffectEntries[] = {
    "Слева",
    "Справа",
    "В центре",
    "Сдвигом влево",
    "Сдвигом вправо",
    "Сдвигом вниз",
    "Сдвигом вверх",
    "Сдвигом из центра",
    "Сдвигом в центр",
    "Открывать слева",
    "Открывать справа",
    "Открывать сверху",
    "Открывать снизу",
    "Откр. случ. точками",
    "Откр. случ. столбцами",
    "Откр. случ. линиями",
    "Пепел слева",
    "Пепел справа",
    "Растянуть из центра(гор.)",
    "Случайный",
};
static_assert(std::size(kEffectEntries) == kOutputEffectCount);

constexpr std::string_view kClearEntries[] = {
    "Очистить видео буфер",   "Очистить",           "Сдвигом влево",
    "Сдвигом вправо",         "Сдвигом вверх",      "Сдвигом вниз",
    "Сдвигом в центр",        "Сдвигом из центра",  "Верт. сдвиг. в центр",
    "Верт. сдвиг. из центра", "Стирать справа",     "Стирать слева",
    "Стирать сверху",         "Стирать снизу",      "Случайными точками",
    "Случайными столбцами",   "Случайными линиями", "Падением точек",
    "Рассыпанием точек",      "Пепел слева",        "Пепел справа",
    "Молния слева",           "Молния справа",      "*Негатив",
    "*Негатив слева",         "*Негатив справа",    "*Зеркальный гор.",
    "*Зеркальный верт.",      "Случайный",
};
static_assert(std::size(kClearEntries) == kClearEffectCount);

constexpr std::string_view kPauseEntries[] = {
    "0,1 сек.", "0,3 сек.", "0,5 сек.", "1 сек.",  "2 сек.",  "3 сек.",
    "4 сек.",   "5 сек.",   "6 сек.",   "7 сек.",  "8 сек.",  "9 сек.",
    "10 сек.",  "11 сек.",  "12 сек.",  "13 сек.", "14 сек.", "15 сек.",
};
static_assert(std::size(kPauseEntries) == kPauseCount);

constexpr std::string_view kSpeedEntries[] = {
    "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
    "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
};
static_assert(std::size(kSpeedEntries) == kSpeedCount);

constexpr std::string_view kFontEntries[] = {
    "Широкий высокий",
    "Высокий 6x8",
};
static_assert(std::size(kFontEntries) == kFontCount);

constexpr std::string_view kInfoEntries[] = {
    "Время в формате чч:мм",     "Время в формате чч:мм:сс",  "Дата в формате мм/дд/гггг",
    "Дата в формате дд-мм-гггг", "Дата в формате гггг-мм-дд",
};
static_assert(std::size(kInfoEntries) == kInfoCount);

// Indexed by MarkerKind.
const MarkerKindInfo kKinds[] = {
    {MarkerKind::Effect, "TEffectComboBox", "EffectCB", "Режим вывода", "Режим вывода текста", "В.",
     129, 0, kEffectEntries, kOutputEffectCount},
    {MarkerKind::EffectClear, "TEffectClearComboBox", "EffectClearCB", "Режим очистки",
     "Режим очистки дисплея", "О.", 129, 2, kClearEntries, kClearEffectCount},
    {MarkerKind::Pause, "TPauseComboBox", "PauseCB", "Пауза", "Пауза", "П.", 65, 3, kPauseEntries,
     kPauseCount},
    {MarkerKind::Speed, "TSpeedComboBox", "SpeedCB", "Скорость", "Скорость вывода", "С.", 49, 9,
     kSpeedEntries, kSpeedCount},
    {MarkerKind::Font, "TFontComboBox", "fontCB", "Шрифт", "Шрифт текста", "Ш.", 121, 1,
     kFontEntries, kFontCount},
    {MarkerKind::Info, "TInfoComboBox", "InfoCB", "Информация", "Вывести дополнительную информацию",
     "И.", 157, 0, kInfoEntries, kInfoCount},
};

} // namespace

const MarkerKindInfo& markerKindInfo(MarkerKind kind) {
    return kKinds[static_cast<std::size_t>(kind)];
}

std::optional<MarkerKind> markerKindFromClassName(std::string_view className) {
    for (const auto& info : kKinds) {
        if (info.className == className)
            return info.kind;
    }
    return std::nullopt;
}

std::vector<std::string> prefixedEntries(MarkerKind kind) {
    const auto& info = markerKindInfo(kind);
    std::vector<std::string> out;
    out.reserve(info.entryCount);
    for (std::size_t i = 0; i < info.entryCount; ++i)
        out.push_back(std::string(info.prefix) + std::string(info.entry(i)));
    return out;
}

std::uint8_t markerCode(MarkerKind kind) {
    switch (kind) {
    case MarkerKind::Effect:
        return EFFECT_PLACE;
    case MarkerKind::EffectClear:
        return EFFECT_CLEAR;
    case MarkerKind::Pause:
        return EFFECT_PAUSE;
    case MarkerKind::Speed:
        return EFFECT_SPEED;
    case MarkerKind::Font:
        return EFFECT_FONT;
    case MarkerKind::Info:
        return EFFECT_DATETIME;
    }
    return EFFECT_END;
}

} // namespace lum::effectprogram
