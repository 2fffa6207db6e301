#pragma once

#include <vector>

// Places taken in a text that goes on being edited. The check reads a
// snapshot of the document while the user types on; when it points at one of
// the snapshot's items, the item's place is followed through the edits made
// since, so the caret lands where that item now stands.
namespace lum::richtext {

class EditTrail {
public:
    // `removed` characters at `at` were replaced by `added` ones.
    void edited(int at, int removed, int added);
    // Which side of a range a place bounds: text put in right at a range's
    // start goes before it, right at its end after it, so that neither
    // joins the range.
    enum class Side { Start, End };
    // Where a place taken before every noted edit stands now. A place inside
    // a replaced range keeps its offset into the new characters as far as
    // they reach, so a change of format alone moves nothing.
    int follow(int place, Side side) const;
    void clear() { edits_.clear(); }

private:
    struct Edit {
        int at;
        int removed;
        int added;
    };
    std::vector<Edit> edits_;
};

} // namespace lum::richtext
