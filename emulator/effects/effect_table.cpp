#include "common/effectprogram/marker_kinds.h"
#include "emulator/effects/effects.h"
#include "emulator/effects/families.h"

#include <iterator>

namespace lum::effects {
namespace {

// One row per index, with the entry the editor shows for it (without the
// marker's prefix "В." or "О."): an effect is found from its menu text
// through its index.

// Output index 19 "Случайный" (random) is drawn by the engine and never
// arrives here.
constexpr Effect kOutput[] = {
    showLeft,               //  0 "Слева"
    showRight,              //  1 "Справа"
    showCentred,            //  2 "В центре"
    runInLeft,              //  3 "Сдвигом влево"
    runInRight,             //  4 "Сдвигом вправо"
    slideInDown,            //  5 "Сдвигом вниз"
    slideInUp,              //  6 "Сдвигом вверх"
    pushOutFromCentre,      //  7 "Сдвигом из центра"
    pushInToCentre,         //  8 "Сдвигом в центр"
    uncoverFromLeft,        //  9 "Открывать слева"
    uncoverFromRight,       // 10 "Открывать справа"
    uncoverFromTop,         // 11 "Открывать сверху"
    uncoverFromBottom,      // 12 "Открывать снизу"
    uncoverByRandomDots,    // 13 "Откр. случ. точками"
    uncoverByRandomColumns, // 14 "Откр. случ. столбцами"
    uncoverByRandomRows,    // 15 "Откр. случ. линиями"
    ashInFromLeft,          // 16 "Пепел слева"
    ashInFromRight,         // 17 "Пепел справа"
    stretchFromCentre,      // 18 "Растянуть из центра(гор.)"
};
static_assert(std::size(kOutput) + 1 == effectprogram::kOutputEffectCount,
              "one output effect for each entry of the output effect marker but the random one");

// Clear index 28 "Случайный" likewise.
constexpr Effect kClear[] = {
    clearBuffer,        //  0 "Очистить видео буфер"
    clearShown,         //  1 "Очистить"
    shiftOutLeft,       //  2 "Сдвигом влево"
    shiftOutRight,      //  3 "Сдвигом вправо"
    shiftOutUp,         //  4 "Сдвигом вверх"
    shiftOutDown,       //  5 "Сдвигом вниз"
    shiftToCentre,      //  6 "Сдвигом в центр"
    shiftFromCentre,    //  7 "Сдвигом из центра"
    shiftToMiddleRow,   //  8 "Верт. сдвиг. в центр"
    shiftFromMiddleRow, //  9 "Верт. сдвиг. из центра"
    wipeFromRight,      // 10 "Стирать справа"
    wipeFromLeft,       // 11 "Стирать слева"
    wipeFromTop,        // 12 "Стирать сверху"
    wipeFromBottom,     // 13 "Стирать снизу"
    randomDots,         // 14 "Случайными точками"
    randomColumns,      // 15 "Случайными столбцами"
    randomRows,         // 16 "Случайными линиями"
    dotsFall,           // 17 "Падением точек"
    dotsFall,           // 18 "Рассыпанием точек": the sign plays it as 17
    ashOutFromLeft,     // 19 "Пепел слева"
    ashOutFromRight,    // 20 "Пепел справа"
    lightningFromLeft,  // 21 "Молния слева"
    lightningFromRight, // 22 "Молния справа"
    negative,           // 23 "*Негатив"
    negativeFromLeft,   // 24 "*Негатив слева"
    negativeFromRight,  // 25 "*Негатив справа"
    mirrorHorizontally, // 26 "*Зеркальный гор."
    mirrorVertically,   // 27 "*Зеркальный верт."
};
static_assert(std::size(kClear) + 1 == effectprogram::kClearEffectCount,
              "one clear effect for each entry of the clear effect marker but the random one");

void runOutput(Machine& m, std::uint8_t index) {
    (index < std::size(kOutput) ? kOutput[index] : showLeft)(m);
}

void runClear(Machine& m, std::uint8_t index) {
    (index < std::size(kClear) ? kClear[index] : clearShown)(m);
}

constexpr interpreter::EffectSet kStandard{runOutput, runClear};

} // namespace

const interpreter::EffectSet& standardEffects() {
    return kStandard;
}

} // namespace lum::effects
