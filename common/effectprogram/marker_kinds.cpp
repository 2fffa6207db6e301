/*
 * Holds the constant tables behind the six kinds of marker, in which the position of an entry is
 * also its operand byte in the program. One lookup reaches a kind's row by the enum's numeric
 * value, another searches the rows by class name, and the list of prefixed strings is built from
 * the row found. The mapping from a kind to its byte code stands apart from the tables. The order
 * of rows and entries therefore has to be kept.
 */
#include "common/effectprogram/marker_kinds.h"

#include "common/effectprogram/codes.h"
#include "common/language/tr_noop.h"

#include <iterator>

namespace lum::effectprogram {
namespace {

// The order is part of the program format: index 3 means "Сдвигом влево", so a name put in the
// middle would change what the later indexes of existing programs are listed as.
constexpr std::string_view kEffectEntries[] = {
    LUM_TR_NOOP("MarkerKinds", "Слева"),
    LUM_TR_NOOP("MarkerKinds", "Справа"),
    LUM_TR_NOOP("MarkerKinds", "В центре"),
    LUM_TR_NOOP("MarkerKinds", "Сдвигом влево"),
    LUM_TR_NOOP("MarkerKinds", "Сдвигом вправо"),
    LUM_TR_NOOP("MarkerKinds", "Сдвигом вниз"),
    LUM_TR_NOOP("MarkerKinds", "Сдвигом вверх"),
    LUM_TR_NOOP("MarkerKinds", "Сдвигом из центра"),
    LUM_TR_NOOP("MarkerKinds", "Сдвигом в центр"),
    LUM_TR_NOOP("MarkerKinds", "Открывать слева"),
    LUM_TR_NOOP("MarkerKinds", "Открывать справа"),
    LUM_TR_NOOP("MarkerKinds", "Открывать сверху"),
    LUM_TR_NOOP("MarkerKinds", "Открывать снизу"),
    LUM_TR_NOOP("MarkerKinds", "Откр. случ. точками"),
    LUM_TR_NOOP("MarkerKinds", "Откр. случ. столбцами"),
    LUM_TR_NOOP("MarkerKinds", "Откр. случ. линиями"),
    LUM_TR_NOOP("MarkerKinds", "Пепел слева"),
    LUM_TR_NOOP("MarkerKinds", "Пепел справа"),
    LUM_TR_NOOP("MarkerKinds", "Растянуть из центра(гор.)"),
    LUM_TR_NOOP("MarkerKinds", "Случайный"),
};
// The table and its count reach kKinds separately, so a count too large would let an index run
// past the end. The check after each table stops the build instead.
static_assert(std::size(kEffectEntries) == kOutputEffectCount);

// Not in step with the output effects even where the texts match: "Сдвигом влево" is 2 here and 3
// there. An index means nothing without its kind.
constexpr std::string_view kClearEntries[] = {
    LUM_TR_NOOP("MarkerKinds", "Очистить видео буфер"),
    LUM_TR_NOOP("MarkerKinds", "Очистить"),
    LUM_TR_NOOP("MarkerKinds", "Сдвигом влево"),
    LUM_TR_NOOP("MarkerKinds", "Сдвигом вправо"),
    LUM_TR_NOOP("MarkerKinds", "Сдвигом вверх"),
    LUM_TR_NOOP("MarkerKinds", "Сдвигом вниз"),
    LUM_TR_NOOP("MarkerKinds", "Сдвигом в центр"),
    LUM_TR_NOOP("MarkerKinds", "Сдвигом из центра"),
    LUM_TR_NOOP("MarkerKinds", "Верт. сдвиг. в центр"),
    LUM_TR_NOOP("MarkerKinds", "Верт. сдвиг. из центра"),
    LUM_TR_NOOP("MarkerKinds", "Стирать справа"),
    LUM_TR_NOOP("MarkerKinds", "Стирать слева"),
    LUM_TR_NOOP("MarkerKinds", "Стирать сверху"),
    LUM_TR_NOOP("MarkerKinds", "Стирать снизу"),
    LUM_TR_NOOP("MarkerKinds", "Случайными точками"),
    LUM_TR_NOOP("MarkerKinds", "Случайными столбцами"),
    LUM_TR_NOOP("MarkerKinds", "Случайными линиями"),
    LUM_TR_NOOP("MarkerKinds", "Падением точек"),
    LUM_TR_NOOP("MarkerKinds", "Рассыпанием точек"),
    LUM_TR_NOOP("MarkerKinds", "Пепел слева"),
    LUM_TR_NOOP("MarkerKinds", "Пепел справа"),
    LUM_TR_NOOP("MarkerKinds", "Молния слева"),
    LUM_TR_NOOP("MarkerKinds", "Молния справа"),
    LUM_TR_NOOP("MarkerKinds", "*Негатив"),
    LUM_TR_NOOP("MarkerKinds", "*Негатив слева"),
    LUM_TR_NOOP("MarkerKinds", "*Негатив справа"),
    LUM_TR_NOOP("MarkerKinds", "*Зеркальный гор."),
    LUM_TR_NOOP("MarkerKinds", "*Зеркальный верт."),
    LUM_TR_NOOP("MarkerKinds", "Случайный"),
};
static_assert(std::size(kClearEntries) == kClearEffectCount);

// The steps are uneven: indexes 0 to 2 are parts of a second, and from 3 on the seconds are the
// index less 2, so 17 is 15 seconds. The disassembler prints pauseMilliseconds() beside this text,
// so the two must agree.
constexpr std::string_view kPauseEntries[] = {
    LUM_TR_NOOP("MarkerKinds", "0,1 сек."), LUM_TR_NOOP("MarkerKinds", "0,3 сек."),
    LUM_TR_NOOP("MarkerKinds", "0,5 сек."), LUM_TR_NOOP("MarkerKinds", "1 сек."),
    LUM_TR_NOOP("MarkerKinds", "2 сек."),   LUM_TR_NOOP("MarkerKinds", "3 сек."),
    LUM_TR_NOOP("MarkerKinds", "4 сек."),   LUM_TR_NOOP("MarkerKinds", "5 сек."),
    LUM_TR_NOOP("MarkerKinds", "6 сек."),   LUM_TR_NOOP("MarkerKinds", "7 сек."),
    LUM_TR_NOOP("MarkerKinds", "8 сек."),   LUM_TR_NOOP("MarkerKinds", "9 сек."),
    LUM_TR_NOOP("MarkerKinds", "10 сек."),  LUM_TR_NOOP("MarkerKinds", "11 сек."),
    LUM_TR_NOOP("MarkerKinds", "12 сек."),  LUM_TR_NOOP("MarkerKinds", "13 сек."),
    LUM_TR_NOOP("MarkerKinds", "14 сек."),  LUM_TR_NOOP("MarkerKinds", "15 сек."),
};
static_assert(std::size(kPauseEntries) == kPauseCount);

// The text is one more than the index: byte 0 is listed as speed 0 "1", byte 19 as speed 19 "20".
// Plain numbers carry no translation mark.
constexpr std::string_view kSpeedEntries[] = {
    "1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",  "9",  "10",
    "11", "12", "13", "14", "15", "16", "17", "18", "19", "20",
};
static_assert(std::size(kSpeedEntries) == kSpeedCount);

constexpr std::string_view kFontEntries[] = {
    LUM_TR_NOOP("MarkerKinds", "Широкий высокий"),
    LUM_TR_NOOP("MarkerKinds", "Высокий 6x8"),
};
static_assert(std::size(kFontEntries) == kFontCount);

constexpr std::string_view kInfoEntries[] = {
    LUM_TR_NOOP("MarkerKinds", "Время в формате чч:мм"),
    LUM_TR_NOOP("MarkerKinds", "Время в формате чч:мм:сс"),
    LUM_TR_NOOP("MarkerKinds", "Дата в формате мм/дд/гггг"),
    LUM_TR_NOOP("MarkerKinds", "Дата в формате дд-мм-гггг"),
    LUM_TR_NOOP("MarkerKinds", "Дата в формате гггг-мм-дд"),
};
static_assert(std::size(kInfoEntries) == kInfoCount);

// Indexed by MarkerKind. The texts a user sees are marked for the windows'
// translations; documents, programs and listings keep them as they stand.
const MarkerKindInfo kKinds[] = {
    {MarkerKind::Effect, "TEffectComboBox", "EffectCB", LUM_TR_NOOP("MarkerKinds", "Режим вывода"),
     LUM_TR_NOOP("MarkerKinds", "Режим вывода текста"), LUM_TR_NOOP("MarkerKinds", "В."), 129, 0,
     kEffectEntries, kOutputEffectCount},
    {MarkerKind::EffectClear, "TEffectClearComboBox", "EffectClearCB",
     LUM_TR_NOOP("MarkerKinds", "Режим очистки"),
     LUM_TR_NOOP("MarkerKinds", "Режим очистки дисплея"), LUM_TR_NOOP("MarkerKinds", "О."), 129, 2,
     kClearEntries, kClearEffectCount},
    {MarkerKind::Pause, "TPauseComboBox", "PauseCB", LUM_TR_NOOP("MarkerKinds", "Пауза"),
     LUM_TR_NOOP("MarkerKinds", "Пауза"), LUM_TR_NOOP("MarkerKinds", "П."), 65, 3, kPauseEntries,
     kPauseCount},
    {MarkerKind::Speed, "TSpeedComboBox", "SpeedCB", LUM_TR_NOOP("MarkerKinds", "Скорость"),
     LUM_TR_NOOP("MarkerKinds", "Скорость вывода"), LUM_TR_NOOP("MarkerKinds", "С."), 49, 9,
     kSpeedEntries, kSpeedCount},
    {MarkerKind::Font, "TFontComboBox", "fontCB", LUM_TR_NOOP("MarkerKinds", "Шрифт"),
     LUM_TR_NOOP("MarkerKinds", "Шрифт текста"), LUM_TR_NOOP("MarkerKinds", "Ш."), 121, 1,
     kFontEntries, kFontCount},
    {MarkerKind::Info, "TInfoComboBox", "InfoCB", LUM_TR_NOOP("MarkerKinds", "Информация"),
     LUM_TR_NOOP("MarkerKinds", "Вывести дополнительную информацию"),
     LUM_TR_NOOP("MarkerKinds", "И."), 157, 0, kInfoEntries, kInfoCount},
};

} // namespace

// The kind's value is the row number, with no range check, so the rows must stand in the order of
// the enum. The table is static, so the reference stays valid.
const MarkerKindInfo& markerKindInfo(MarkerKind kind) {
    return kKinds[static_cast<std::size_t>(kind)];
}

// Compares exactly, letter case included; an unknown name gives nullopt. The kind comes from the
// row, not its position, so the two must agree or markerKindInfo() would return another row.
std::optional<MarkerKind> markerKindFromClassName(std::string_view className) {
    for (const auto& info : kKinds) {
        if (info.className == className)
            return info.kind;
    }
    return std::nullopt;
}

// Position i of the result is entry i of the table, so a place in this list can serve as the
// operand byte.
std::vector<std::string> prefixedEntries(MarkerKind kind) {
    const auto& info = markerKindInfo(kind);
    std::vector<std::string> out;
    out.reserve(info.entryCount);
    for (std::size_t i = 0; i < info.entryCount; ++i)
        out.push_back(std::string(info.prefix) + std::string(info.entry(i)));
    return out;
}

// A code names its marker only in the proper place: 0x00 for Effect also closes a record, 0x01 for
// EffectClear sets a colour inside one, and 0x03 for Info ends the program at the top level.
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
