#pragma once

#include "common/worker/worker.h"
#include "editor/document/abc_file.h"
#include "editor/document/document.h"
#include "editor/recovery/recovery_copy.h"

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

// Writes the recovery copy on a thread of its own, so turning the document
// into a file and flushing it to disk never holds up typing. The window hands
// over a snapshot of the document and goes on; a snapshot that arrives while
// another is written replaces any still waiting, since only the newest counts.
//
// The worker owns the RecoveryCopy from construction to destruction; the
// window only queues requests. Requests are carried out in the order given.
// A copy that cannot be written, whatever the writing threw, is a failed
// write, told to the listener; the thread ends early only when the listener
// itself throws, and then requests are dropped and nobody waits for it.
namespace lum::recovery {

class RecoveryWriter {
public:
    // Told, on the writer's thread, when copies stop being written (the
    // first failure after a copy was written, or the first of all) and when
    // one is written again after failures (nothing): a copy that keeps
    // failing is reported once, not at every try.
    using FailureListener = std::function<void(const std::optional<RecoveryError>& failure)>;

    // The text a copy holds for a document: a source file's content (tests
    // put a failing one in its place).
    using CopyText = std::function<std::string(const document::Document& doc)>;

    explicit RecoveryWriter(RecoveryCopy copy, CopyText copyText = document::serializeDocument);
    // Waits for the request in hand. Leaves the copy in place (the next start
    // offers it) unless close() was called first.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    // Replaces the copy with this document of the file `documentFile`.
    void write(document::Document doc, std::filesystem::path documentFile);
    // Removes the copy (the document has no unsaved changes any more).
    void discard();
    // Takes over a copy left by another editor, whose document is now the one
    // edited: this editor's own place is given up.
    void adopt(RecoveryCopy copy);
    // The editor ends normally: every file of its place goes.
    void close();

    // Blocks until every request given so far is carried out.
    void waitIdle();
    // The id of the place in use.
    std::string id();
    // Why the last write failed (kind, errno, file; recovery_texts.h says it
    // in words), nothing while the last one was written.
    std::optional<RecoveryError> lastFailure();
    void setFailureListener(FailureListener listener);

private:
    struct Pending {
        document::Document doc;
        std::filesystem::path documentFile;
    };
    void run(const std::stop_token& stop);
    std::optional<RecoveryError> writeCopy(const Pending& pending);
    bool hasWork() const { return pending_ || discard_ || adopted_ || close_; }

    const CopyText copyText_;

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::condition_variable idle_;
    // Guarded by mutex_.
    std::optional<Pending> pending_;
    bool discard_ = false;
    std::optional<RecoveryCopy> adopted_;
    bool close_ = false;
    bool busy_ = false;
    bool ended_ = false; // the thread has ended
    std::optional<RecoveryError> lastFailure_;
    FailureListener failureListener_;
    // Used by the worker only: the last write failed.
    bool failing_ = false;
    // Used by the worker only, except id() under mutex_ while it is idle.
    RecoveryCopy copy_;
    std::string id_;
    // Last: starts once everything above exists.
    worker::Worker worker_;
};

} // namespace lum::recovery
