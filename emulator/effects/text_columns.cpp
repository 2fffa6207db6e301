/*
 * Measures the text at the read position or reads it whole into columns, so effects can know its
 * length before drawing and replay it in either direction.
 */
#include "emulator/effects/text_columns.h"

#include "emulator/interpreter/text_reader.h"

namespace lum::effects {

using interpreter::InfoMode;
using interpreter::TextItem;
using interpreter::TextReader;

std::int64_t measureInPlace(interpreter::Machine& m) {
    const std::size_t start = m.position();
    const std::int64_t length = m.measureText();
    m.seekProgram(start);
    return length;
}

std::int64_t measureOrPassEmpty(interpreter::Machine& m) {
    const std::size_t start = m.position();
    const std::int64_t length = m.measureText();
    // An empty text is not rewound, so the caller can return without reading it.
    if (length != 0)
        m.seekProgram(start);
    return length;
}

std::uint8_t dissolveMask(interpreter::Machine& m, int step) {
    // Steps 0 to 6 pass 1, 2, 2, 3, 3, 4, 4; from step 7 the zero mask keeps no old pixel.
    return step < 7 ? m.randomMask((step + 3) / 2) : 0;
}

TextColumns readColumns(interpreter::Machine& m) {
    TextColumns out;
    TextReader text(m, InfoMode::Measured);
    for (TextItem item = text.next(); item.kind != TextItem::Kind::End; item = text.next()) {
        if (item.kind != TextItem::Kind::Column)
            continue;
        out.bytes.push_back(item.value);
        // Taken after next(), one per column, so both lists share an index.
        out.speeds.push_back(m.state().speed);
    }
    return out;
}

} // namespace lum::effects
