#include "editor/compiler/compile_from.h"

#include "editor/compiler/settings_lookahead.h"

#include <algorithm>
#include <optional>

namespace lum::compiler {

using document::ItemKind;
using effectprogram::MarkerKind;

namespace {

std::optional<MarkerKind> markerOf(const document::ItemSource& doc, std::size_t item) {
    if (doc.itemKind(item) != ItemKind::Control)
        return std::nullopt;
    return doc.controlOfItem(item).marker;
}

bool isEffect(std::optional<MarkerKind> kind) {
    return kind == MarkerKind::Effect || kind == MarkerKind::EffectClear;
}

// The colour code a text style is compiled to; a style the check refuses
// leaves the colour as it was.
std::optional<std::uint8_t> colourOfText(const document::ItemSource& doc, std::size_t item) {
    const document::StyleColours c = doc.styleColours(doc.itemStyle(item));
    if (c.text == image::kRed && c.background == image::kNoColour)
        return effectprogram::COLOR_NORMAL;
    if (c.text == image::kBlack && c.background == image::kRed)
        return effectprogram::COLOR_INVERSE;
    return std::nullopt;
}

} // namespace

SettingsInForce settingsInForce(const document::ItemSource& doc, std::size_t first) {
    SettingsInForce in;
    first = std::min(first, doc.itemCount());

    // Everything after the last content before `first` is still to act.
    std::size_t tailStart = 0;
    for (std::size_t j = first; j-- > 0;) {
        if (lookaheadRole(doc, j) == LookaheadRole::Content) {
            tailStart = j + 1;
            break;
        }
    }
    // A pause there ends what came before: played again, it would hold
    // the strip blank at every start.
    bool tailOpensRecord = false;
    for (std::size_t j = tailStart; j < first; ++j) {
        const auto kind = markerOf(doc, j);
        if (!kind || kind == MarkerKind::Pause)
            continue;
        in.markers.push_back(j);
        tailOpensRecord = tailOpensRecord || isEffect(kind);
    }

    // Before the tail: the font, the speed, and the record the content was
    // put into.
    std::optional<std::size_t> font;
    std::optional<std::size_t> speed;
    std::optional<std::size_t> record;
    bool colourFound = false;
    for (std::size_t j = first; j-- > 0;) {
        if (!colourFound && doc.itemKind(j) == ItemKind::Text && !doc.itemText(j).empty()) {
            colourFound = true;
            in.colour = colourOfText(doc, j).value_or(effectprogram::COLOR_NORMAL);
        }
        if (j >= tailStart)
            continue;
        const auto kind = markerOf(doc, j);
        if (kind == MarkerKind::Font && !font)
            font = j;
        else if (kind == MarkerKind::Speed && !speed)
            speed = j;
        else if (isEffect(kind) && !record)
            record = j;
    }
    if (font)
        in.markers.push_back(*font);
    if (speed)
        in.markers.push_back(*speed);

    // The record goes on only when the items from `first` put content into
    // it before any effect marker opens another.
    bool continuesRecord = false;
    for (std::size_t j = first; j < doc.itemCount(); ++j) {
        const LookaheadRole role = lookaheadRole(doc, j);
        if (role == LookaheadRole::Passed)
            continue;
        continuesRecord = role == LookaheadRole::Content;
        break;
    }
    if (record && !tailOpensRecord && continuesRecord &&
        markerOf(doc, *record) == MarkerKind::Effect)
        in.markers.push_back(*record);

    std::sort(in.markers.begin(), in.markers.end());
    return in;
}

std::size_t firstItemOfParagraph(const document::Document& doc, std::size_t paragraph) {
    std::size_t item = 0;
    for (std::size_t p = 0; p < paragraph && p < doc.paragraphs.size(); ++p)
        item += doc.paragraphs[p].items.size();
    return item;
}

ItemsFrom::ItemsFrom(const document::ItemSource& doc, std::size_t first)
    : doc_(doc), first_(std::min(first, doc.itemCount())) {
    SettingsInForce in = settingsInForce(doc, first_);
    prefix_ = std::move(in.markers);
    colour_ = in.colour;
}

std::size_t ItemsFrom::itemCount() const {
    return prefix_.size() + (doc_.itemCount() - first_);
}

CheckResult compileFrom(const document::ItemSource& doc, std::size_t first, CompilerHost& host) {
    const ItemsFrom items(doc, first);
    Compiler compiler(host);
    CheckResult result = compiler.start(items, items.colourInForce());
    if (result.outcome == CheckOutcome::Failed)
        result.item = items.documentItem(result.item);
    return result;
}

} // namespace lum::compiler
