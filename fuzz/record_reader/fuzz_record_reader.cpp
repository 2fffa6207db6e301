// Reads arbitrary bytes through the record reader. Every byte must continue
// the item the byte before left open or open a new one after it closed; a
// refused byte leaves the reader refusing for good; the program is finished
// only by its humidity calibration byte, and stays so. The disassembler,
// which reads through the same reader, may find no fault only where the
// reader finished at the last byte without refusing one.
#include "common/effectprogram/disassembler.h"
#include "common/effectprogram/record_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

using lum::effectprogram::ItemKind;
using lum::effectprogram::RecordByte;
using lum::effectprogram::RecordReader;
using Stage = RecordReader::Stage;

void check(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RecordReader reader;
    std::optional<RecordByte> previous;
    bool refused = false;
    for (std::size_t i = 0; i < size; ++i) {
        const Stage before = reader.stage();
        const std::optional<RecordByte> b = reader.take(data[i]);
        if (before == Stage::Refused || before == Stage::Finished) {
            check(!b && reader.stage() == before);
            refused = true;
            continue;
        }
        if (!b) {
            check(reader.stage() == Stage::Refused);
            refused = true;
            continue;
        }
        if (b->first)
            check(!previous || previous->last);
        else
            check(previous && !previous->last && previous->item == b->item);
        check(reader.finished() == (b->item == ItemKind::HumidityCalibration));
        previous = b;
    }
    if (!lum::effectprogram::disassemble({data, size}).fault)
        check(reader.finished() && !refused);
    return 0;
}
