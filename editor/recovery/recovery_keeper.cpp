#include "editor/recovery/recovery_keeper.h"

namespace lum::recovery {

void RecoveryKeeper::settled() {
    schedule_.settled();
    writer_.discard();
}

bool RecoveryKeeper::tick() {
    const Clock::time_point now = now_();
    if (!schedule_.isDue(now))
        return false;
    // Loading a file reports changes too; a document without unsaved changes
    // needs no copy.
    if (!doc_.hasUnsavedChanges()) {
        settled();
        return false;
    }
    schedule_.taken(now);
    writer_.write(doc_.snapshot(), doc_.documentFile());
    return true;
}

void RecoveryKeeper::writeNow() {
    schedule_.taken(now_());
    writer_.write(doc_.snapshot(), doc_.documentFile());
}

void RecoveryKeeper::close() {
    schedule_.settled();
    writer_.close();
}

} // namespace lum::recovery
