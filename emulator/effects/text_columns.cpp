#include "emulator/effects/text_columns.h"

#include "emulator/interpreter/text_reader.h"

namespace lum::effects {

using interpreter::InfoMode;
using interpreter::TextItem;
using interpreter::TextReader;

TextColumns readColumns(interpreter::Machine& m) {
    TextColumns out;
    TextReader text(m, InfoMode::Measured);
    for (TextItem item = text.next(); item.kind != TextItem::Kind::End; item = text.next()) {
        if (item.kind != TextItem::Kind::Column)
            continue;
        out.bytes.push_back(item.value);
        out.speeds.push_back(m.state().speed);
    }
    return out;
}

} // namespace lum::effects
