// Output effects 3 and 4: the text runs in from one edge, a column a frame.
#include "emulator/effects/families.h"
#include "emulator/effects/text_columns.h"
#include "emulator/interpreter/text_reader.h"

#include <cstring>

namespace lum::effects {

using interpreter::InfoMode;
using interpreter::TextItem;
using interpreter::TextReader;

void runInLeft(Machine& m) {
    const auto s = m.screen();
    const auto w = static_cast<std::size_t>(m.width());
    TextReader text(m, InfoMode::Render);
    for (TextItem item = text.next(); item.kind != TextItem::Kind::End; item = text.next()) {
        if (item.kind == TextItem::Kind::Pause) {
            m.pause(item.value);
            continue;
        }
        std::memmove(s.data(), s.data() + 1, w - 1);
        s[w - 1] = item.value;
        m.showFrame(m.state().speed);
    }
}

// The sign reads the text once per frame and inserts its L-th, then its
// (L-1)-th column and so on, each with the speed in force where that column
// stands. Reading the columns once gives the same frames.
void runInRight(Machine& m) {
    const auto s = m.screen();
    const auto w = static_cast<std::size_t>(m.width());
    const std::int64_t length = measureOrPassEmpty(m);
    if (length == 0)
        return;
    const TextColumns text = readColumns(m);
    for (std::int64_t k = length; k > 0; --k) {
        if (!text.has(k))
            continue;
        std::memmove(s.data() + 1, s.data(), w - 1);
        s[0] = text.at(k);
        m.showFrame(text.speeds[static_cast<std::size_t>(k - 1)]);
    }
}

} // namespace lum::effects
