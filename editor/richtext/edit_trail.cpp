/*
 * Keeps edits in the order they were made and moves an older place through them one by one, as
 * each edit's position counts in the text its predecessors left.
 */
#include "editor/richtext/edit_trail.h"

#include <algorithm>

namespace lum::richtext {

void EditTrail::edited(int at, int removed, int added) {
    if (removed == 0 && added == 0)
        return;
    edits_.push_back({at, std::max(removed, 0), std::max(added, 0)});
}

int EditTrail::follow(int place, Side side) const {
    for (const Edit& e : edits_) {
        const bool insertedRightAtStart = side == Side::Start && place == e.at && e.removed == 0;
        if (place < e.at || (place == e.at && !insertedRightAtStart))
            continue;
        // With 5 characters at 10 replaced by 2, place 15 becomes 12, and place 13 is cut back to
        // 12.
        if (place >= e.at + e.removed)
            place += e.added - e.removed;
        else
            place = e.at + std::min(place - e.at, e.added);
    }
    return place;
}

} // namespace lum::richtext
