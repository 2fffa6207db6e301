#include "editor/recovery/recovery_writer.h"

#include <cerrno>
#include <exception>
#include <new>
#include <system_error>
#include <utility>

namespace lum::recovery {

RecoveryWriter::RecoveryWriter(RecoveryCopy copy, CopyText copyText)
    : copyText_(std::move(copyText)), copy_(std::move(copy)), id_(copy_.id()),
      worker_([this](std::stop_token stop) { run(stop); },
              [this] {
                  const std::lock_guard lock(mutex_);
                  ended_ = true;
                  busy_ = false;
                  idle_.notify_all();
              }) {}

// The worker's destructor asks the thread to stop; it carries out what is
// queued, then ends. What the listener threw, if it ended the thread, goes
// with it: the window was told nothing it could act on.
RecoveryWriter::~RecoveryWriter() = default;

void RecoveryWriter::write(document::Document doc, std::filesystem::path documentFile) {
    {
        const std::lock_guard lock(mutex_);
        pending_ = Pending{std::move(doc), std::move(documentFile)};
    }
    wake_.notify_one();
}

void RecoveryWriter::discard() {
    {
        const std::lock_guard lock(mutex_);
        pending_.reset();
        discard_ = true;
    }
    wake_.notify_one();
}

void RecoveryWriter::adopt(RecoveryCopy copy) {
    {
        const std::lock_guard lock(mutex_);
        // What was waiting belongs to the document given up.
        pending_.reset();
        discard_ = false;
        adopted_.emplace(std::move(copy));
    }
    wake_.notify_one();
}

void RecoveryWriter::close() {
    {
        const std::lock_guard lock(mutex_);
        pending_.reset();
        close_ = true;
    }
    wake_.notify_one();
}

void RecoveryWriter::waitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return ended_ || (!busy_ && !hasWork()); });
}

std::string RecoveryWriter::id() {
    const std::lock_guard lock(mutex_);
    return id_;
}

std::optional<RecoveryError> RecoveryWriter::lastFailure() {
    const std::lock_guard lock(mutex_);
    return lastFailure_;
}

void RecoveryWriter::setFailureListener(FailureListener listener) {
    const std::lock_guard lock(mutex_);
    failureListener_ = std::move(listener);
}

void RecoveryWriter::run(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, stop, [this] { return hasWork(); });
        if (!hasWork())
            return; // stopped with nothing left to do
        std::optional<RecoveryCopy> adopted = std::exchange(adopted_, std::nullopt);
        const bool discard = std::exchange(discard_, false);
        std::optional<Pending> pending = std::exchange(pending_, std::nullopt);
        const bool close = std::exchange(close_, false);
        busy_ = true;
        lock.unlock();

        std::optional<RecoveryError> failure;
        if (adopted) {
            copy_.removeAll();
            copy_ = std::move(*adopted);
        }
        if (discard)
            copy_.removeCopy();
        if (pending)
            failure = writeCopy(*pending);
        // Only a change between written and failing is told.
        const bool tell = pending && failure.has_value() != failing_;
        if (pending)
            failing_ = failure.has_value();
        if (close)
            copy_.removeAll();

        lock.lock();
        id_ = copy_.id();
        if (pending)
            lastFailure_ = failure;
        if (tell && failureListener_) {
            const FailureListener listener = failureListener_;
            lock.unlock();
            listener(failure);
            lock.lock();
        }
        busy_ = false;
        idle_.notify_all();
    }
}

// Whatever kept the copy from being written, in the terms a window shows.
std::optional<RecoveryError> RecoveryWriter::writeCopy(const Pending& pending) {
    try {
        copy_.write(copyText_(pending.doc), pending.documentFile);
        return std::nullopt;
    } catch (const RecoveryError& e) {
        return e;
    } catch (const std::bad_alloc&) {
        return RecoveryError(RecoveryProblem::CannotWrite, copy_.copyFile(), ENOMEM);
    } catch (const std::system_error& e) {
        const bool isErrno = e.code().category() == std::generic_category() ||
                             e.code().category() == std::system_category();
        return RecoveryError(RecoveryProblem::CannotWrite, copy_.copyFile(),
                             isErrno ? e.code().value() : 0);
    } catch (...) {
        // Another library's fault: the copy is not written, which is all the
        // window can say.
        return RecoveryError(RecoveryProblem::CannotWrite, copy_.copyFile());
    }
}

} // namespace lum::recovery
