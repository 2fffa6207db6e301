#pragma once

#include "editor/document/item_source.h"

#include <cstddef>

// What the check window needs of the editor whose document it checks: the
// items as they stood when the check began, held unchanged while it runs,
// and a way to point at the faulty item. The editor window implements it;
// tests use a fake.
namespace lum::compiler {

class CheckedEditor {
public:
    virtual ~CheckedEditor() = default;

    // The document's items as they stand now, valid until endCheck(). The
    // user may go on editing meanwhile: what the check reads stays as it was.
    virtual const document::ItemSource& beginCheck() = 0;
    virtual void endCheck() = 0;

    // Point at item i of what beginCheck() returned, wherever the user's
    // edits since have moved it.
    virtual void placeCaretBefore(std::size_t item) = 0;
    virtual void selectItem(std::size_t item) = 0;
    virtual void focusEditor() = 0;
    virtual void bringEditorToFront() = 0;
};

} // namespace lum::compiler
