/*
 * Stands in for the editor during a document check and can make the reading of a chosen item fail.
 * FakeCheckedEditor hands out its FaultyItems from beginCheck and records the calls that follow,
 * while FaultyItems passes each question on to the real DocumentItems. A test sets `items.failAt`
 * or `onBegin` beforehand and reads the counters and positions afterwards.
 */
#pragma once

#include "editor/compiler/checked_editor.h"
#include "editor/document/document_items.h"

#include <functional>
#include <optional>
#include <stdexcept>

namespace lum::test {

// The items of a Document, failing on purpose when the walk reaches one.
class FaultyItems final : public document::ItemSource {
public:
    explicit FaultyItems(const document::Document& doc) : items_(doc) {}

    std::optional<std::size_t> failAt; // itemKind() of this item throws

    std::size_t itemCount() const override { return items_.itemCount(); }
    document::ItemKind itemKind(std::size_t item) const override {
        // Throws before the real item is read. Only itemKind fails, so the item's text and style
        // can still be asked for; with `failAt` unset nothing is thrown.
        if (failAt && *failAt == item)
            throw std::runtime_error("item " + std::to_string(item) + " cannot be read");
        return items_.itemKind(item);
    }
    int itemStyle(std::size_t item) const override { return items_.itemStyle(item); }
    std::string_view itemText(std::size_t item) const override { return items_.itemText(item); }
    document::StyleColours styleColours(int style) const override {
        return items_.styleColours(style);
    }
    document::ControlOfItem controlOfItem(std::size_t item) const override {
        return items_.controlOfItem(item);
    }
    const image::Bitmap* pictureOfItem(std::size_t item) const override {
        return items_.pictureOfItem(item);
    }

private:
    document::DocumentItems items_;
};

// An editor over a Document in memory that records what the check asks of it.
class FakeCheckedEditor final : public compiler::CheckedEditor {
public:
    explicit FakeCheckedEditor(const document::Document& doc) : items(doc) {}

    const document::ItemSource& beginCheck() override {
        ++begun;
        // Set before the callback runs, so `onBegin` already finds the editor held, and it stays
        // held if the callback throws.
        held = true;
        if (onBegin)
            onBegin();
        // The reference is to a member, so it is good only as long as this editor lives.
        return items;
    }
    void endCheck() override {
        ++ended;
        held = false;
    }
    void placeCaretBefore(std::size_t item) override { caretBefore = item; }
    void selectItem(std::size_t item) override { selected = item; }
    void focusEditor() override { ++focused; }
    void bringEditorToFront() override { ++broughtToFront; }

    FaultyItems items;
    std::function<void()> onBegin;
    int begun = 0;
    int ended = 0;
    // True between beginCheck and endCheck; still true after a check, it shows that the check did
    // not let go.
    bool held = false;
    // Empty until the first call, which tells "never placed" from "placed before item 0"; later
    // calls overwrite it.
    std::optional<std::size_t> caretBefore;
    std::optional<std::size_t> selected;
    int focused = 0;
    int broughtToFront = 0;
};

} // namespace lum::test
