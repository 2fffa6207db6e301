#include "editor/recovery/recovery_writer.h"

#include "editor/document/abc_file.h"

#include <cerrno>
#include <exception>
#include <new>
#include <utility>

namespace lum::recovery {

RecoveryWriter::RecoveryWriter(RecoveryCopy copy)
    : copy_(std::move(copy)), id_(copy_.id()), worker_([this] { run(); }) {}

RecoveryWriter::~RecoveryWriter() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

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
    idle_.wait(lock, [this] { return !busy_ && !pending_ && !discard_ && !adopted_ && !close_; });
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

void RecoveryWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || pending_ || discard_ || adopted_ || close_; });
        if (!pending_ && !discard_ && !adopted_ && !close_)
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
        if (pending) {
            try {
                copy_.write(document::serializeDocument(pending->doc), pending->documentFile);
            } catch (const RecoveryError& e) {
                failure = e;
            } catch (const std::bad_alloc&) {
                failure.emplace(RecoveryProblem::CannotWrite, copy_.copyFile(), ENOMEM);
            }
        }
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

} // namespace lum::recovery
