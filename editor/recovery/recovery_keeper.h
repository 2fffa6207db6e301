#pragma once

#include "editor/document/document.h"
#include "editor/recovery/recovery_schedule.h"
#include "editor/recovery/recovery_writer.h"

#include <filesystem>
#include <functional>

// The editor's side of its recovery copy: told of every change and of the
// moments the document has nothing unsaved, it takes a snapshot when the
// schedule says so and hands it to the writer. The window calls tick() from a
// timer set to due(); the clock is replaceable, so tests move time by hand.
namespace lum::recovery {

// What the keeper needs of the edited document.
class RecoveredDocument {
public:
    virtual ~RecoveredDocument() = default;
    virtual bool hasUnsavedChanges() const = 0;
    virtual document::Document snapshot() const = 0;
    // The file the document belongs to; empty while unnamed.
    virtual std::filesystem::path documentFile() const = 0;
};

class RecoveryKeeper {
public:
    using Now = std::function<Clock::time_point()>;

    RecoveryKeeper(RecoveredDocument& doc, RecoveryCopy copy, Now now = Clock::now)
        : doc_(doc), now_(std::move(now)), writer_(std::move(copy)) {}

    // The document changed.
    void changed() { schedule_.changed(now_()); }
    // The document has no unsaved changes any more: the copy goes.
    void settled();
    // Takes the copy when it is due; returns whether it did.
    bool tick();
    // Takes the copy now, whatever the schedule says (for the benchmark and
    // for a restored document that must keep its copy under the new place).
    void writeNow();
    // When tick() has work; nothing while the copy holds every change.
    std::optional<Clock::time_point> due() const { return schedule_.due(); }

    // A restored copy becomes this editor's own.
    void adopt(RecoveryCopy copy) { writer_.adopt(std::move(copy)); }
    // The editor ends normally.
    void close();

    RecoveryWriter& writer() { return writer_; }

private:
    RecoveredDocument& doc_;
    Now now_;
    RecoverySchedule schedule_;
    RecoveryWriter writer_;
};

} // namespace lum::recovery
