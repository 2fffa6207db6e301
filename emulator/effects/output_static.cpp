// Output effects 0, 1 and 2: the text is placed and shown once.
#include "emulator/effects/families.h"
#include "emulator/effects/text_columns.h"
#include "emulator/interpreter/text_reader.h"

namespace lum::effects {

using interpreter::InfoMode;
using interpreter::TextItem;
using interpreter::TextReader;

namespace {

// Shows the picture so far, then pauses; composing goes on afterwards.
void showAndPause(Machine& m, std::uint8_t code) {
    m.showFrame(19);
    m.pause(code);
}

} // namespace

void showLeft(Machine& m) {
    const auto s = m.screen();
    const std::int64_t w = m.width();
    std::int64_t j = 0;
    TextReader text(m, InfoMode::Render);
    for (TextItem item = text.next(); item.kind != TextItem::Kind::End; item = text.next()) {
        if (item.kind == TextItem::Kind::Pause) {
            showAndPause(m, item.value);
            continue;
        }
        if (j < w)
            s[static_cast<std::size_t>(j)] = item.value;
        ++j;
    }
    m.showFrame(19);
}

void showRight(Machine& m) {
    const auto s = m.screen();
    const std::int64_t w = m.width();
    const std::int64_t length = measureInPlace(m);
    // Only the last W columns of a long text show: c counts down to them.
    std::int64_t j = length <= w ? w - length : 0;
    std::int64_t c = length;
    TextReader text(m, InfoMode::Measured);
    for (TextItem item = text.next(); item.kind != TextItem::Kind::End; item = text.next()) {
        if (item.kind == TextItem::Kind::Pause) {
            showAndPause(m, item.value);
            continue;
        }
        if (length > w && --c >= w)
            continue;
        if (j < w)
            s[static_cast<std::size_t>(j)] = item.value;
        ++j;
    }
    m.showFrame(19);
}

void placeCentred(Machine& m, std::span<std::uint8_t> target, bool showPauses) {
    const std::int64_t w = m.width();
    const std::int64_t length = measureInPlace(m);
    // A long text keeps its middle W columns; an odd excess is cut one more
    // on the left.
    std::int64_t j = length <= w ? w / 2 - length / 2 : 0;
    std::int64_t c = length - (length - w) / 2;
    TextReader text(m, InfoMode::Measured);
    for (TextItem item = text.next(); item.kind != TextItem::Kind::End; item = text.next()) {
        if (item.kind == TextItem::Kind::Pause) {
            if (showPauses)
                showAndPause(m, item.value);
            continue;
        }
        if (length > w && --c >= w)
            continue;
        if (j < w)
            target[static_cast<std::size_t>(j)] = item.value;
        ++j;
    }
}

void showCentred(Machine& m) {
    placeCentred(m, m.screen(), true);
    m.showFrame(19);
}

} // namespace lum::effects
