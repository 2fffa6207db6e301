/*
 * Keeps the list of left-behind copies with their marks, gathers the ids deleted along the way,
 * and turns the final answer into a decision for the caller to carry out.
 */
#include "editor/recovery/orphan_choice.h"

#include "editor/recovery/recovery_texts.h"

#include <algorithm>

namespace lum::recovery {

OrphanChoice::OrphanChoice(std::vector<OrphanCopy> copies) {
    for (OrphanCopy& copy : copies)
        listed_.push_back({std::move(copy), listed_.empty()});
}

std::string OrphanChoice::text(std::size_t row) const {
    return orphanText(listed_[row].copy);
}

bool OrphanChoice::anyMarked() const {
    return std::any_of(listed_.begin(), listed_.end(), [](const Row& r) { return r.marked; });
}

void OrphanChoice::deleteMarked() {
    // The predicate runs once for each row, so each id is recorded once, before its row goes.
    std::erase_if(listed_, [this](const Row& r) {
        if (r.marked)
            deleted_.push_back(r.copy.id);
        return r.marked;
    });
}

OrphanDecision OrphanChoice::restoreMarked() const {
    // Starts from the deletions already chosen, so restoring does not lose them.
    OrphanDecision decision = keepForLater();
    for (const Row& r : listed_)
        if (r.marked)
            decision.restore.push_back(r.copy.id);
    return decision;
}

OrphanDecision OrphanChoice::keepForLater() const {
    return {{}, deleted_};
}

} // namespace lum::recovery
