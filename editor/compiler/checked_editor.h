#pragma once

#include "editor/document/item_source.h"

#include <cstddef>

// What the check window needs of the editor whose document it checks: the
// items, held unchanged while the check runs, and a way to point at the
// faulty item. The editor window implements it; tests use a fake.
namespace lum::compiler {

class CheckedEditor {
public:
    virtual ~CheckedEditor() = default;

    // Freezes the document (the user can no longer change it) and returns
    // its items, valid until endCheck().
    virtual const document::ItemSource& beginCheck() = 0;
    // Lets the user change the document again.
    virtual void endCheck() = 0;

    virtual void placeCaretBefore(std::size_t item) = 0;
    virtual void selectItem(std::size_t item) = 0;
    virtual void focusEditor() = 0;
    virtual void bringEditorToFront() = 0;
};

} // namespace lum::compiler
