/*
 * Passes work and state between the service and the threads of its callers. Requests go in through
 * Ask, which queues them, wakes the service and blocks until RunRequests or Close answers. State
 * comes out through Publish, which replaces an immutable snapshot that readers take by shared
 * pointer. A separate teller thread calls the subscribers when the snapshot or the progress of an
 * upload changes. Requests, snapshot and subscriber list each have their own mutex, and neither
 * work nor subscribers are called with one of these held.
 */
#include "service/runner/service_control.h"

#include "service/runner/sign_service.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <tuple>

namespace lum::service {

namespace {

// One subscriber. Its call is made under `calling`, so that ending the
// subscription waits for a call running on another thread; recursive, so
// that a subscriber may end its subscription from inside its own call.
struct Subscriber {
    std::recursive_mutex calling;
    std::function<void()> changed;
    bool active = true; // under `calling`
};

bool SameNotice(const std::optional<NoticeState>& a, const std::optional<NoticeState>& b) {
    if (!a || !b)
        return !a && !b;
    return std::tie(a->text, a->effect, a->until) == std::tie(b->text, b->effect, b->until);
}

// Progress is left out: it is read live.
bool SameState(const SignState& a, const SignState& b) {
    return std::tie(a.name, a.port, a.entryLine, a.document, a.since, a.nextChange, a.lastUpload,
                    a.lastUploadAt, a.lastError, a.programSha256) ==
               std::tie(b.name, b.port, b.entryLine, b.document, b.since, b.nextChange,
                        b.lastUpload, b.lastUploadAt, b.lastError, b.programSha256) &&
           SameNotice(a.notice, b.notice);
}

// Signs are compared by position, so a new order counts as a change. Uploads are compared as
// handles: a new upload is a change even when the states are equal, while progress within a
// running one is not.
bool SameSnapshot(const ServiceSnapshot& a, const ServiceSnapshot& b) {
    if (a.reloadProblem != b.reloadProblem || a.values != b.values ||
        a.signs.size() != b.signs.size())
        return false;
    for (std::size_t i = 0; i < a.signs.size(); ++i)
        if (!SameState(a.signs[i].state, b.signs[i].state) ||
            a.signs[i].upload != b.signs[i].upload)
            return false;
    return true;
}

bool Uploading(const SignSnapshot& s) {
    return s.upload && !s.upload->Finished();
}

const ControlResult kStopping{ControlError::Unavailable, "the service stops"};

} // namespace

// Held by shared pointer in the control and in each subscription, so a subscription may outlive
// the control. mutex guards changed, nextId and list.
struct ServiceControl::Subscribers {
    std::mutex mutex;
    std::condition_variable_any wakeUp;
    bool changed = false; // the snapshot changed since the subscribers were last told
    std::uint64_t nextId = 0;
    std::map<std::uint64_t, std::shared_ptr<Subscriber>> list;
};

namespace {

class ControlSubscription final : public Subscription {
public:
    ControlSubscription(std::shared_ptr<ServiceControl::Subscribers> subscribers, std::uint64_t id,
                        std::shared_ptr<Subscriber> subscriber)
        : subscribers_(std::move(subscribers)), id_(id), subscriber_(std::move(subscriber)) {}
    // Taken off the list first, so the teller's next round leaves it out; a round already under
    // way may still hold it, and active stops that one. The two locks are not held together: a
    // subscriber's call runs under calling and may itself take the list's mutex, by subscribing
    // for example.
    ~ControlSubscription() override {
        {
            std::lock_guard lock(subscribers_->mutex);
            subscribers_->list.erase(id_);
        }
        std::lock_guard lock(subscriber_->calling);
        subscriber_->active = false;
    }

private:
    std::shared_ptr<ServiceControl::Subscribers> subscribers_;
    std::uint64_t id_;
    std::shared_ptr<Subscriber> subscriber_;
};

} // namespace

ServiceControl::ServiceControl(std::function<void()> wake)
    : wake_(std::move(wake)), snapshot_(std::make_shared<const ServiceSnapshot>()),
      subscribers_(std::make_shared<Subscribers>()),
      teller_([this](std::stop_token stop) { Tell(stop); }) {}

// Closing first answers callers still blocked in Ask. The stop request then ends the teller's
// wait, and the join waits for a subscriber's call in progress, so a subscriber must not destroy
// the control from its own call.
ServiceControl::~ServiceControl() {
    Close();
    teller_.requestStop();
    teller_.join();
}

ControlResult ServiceControl::Ask(std::function<ControlResult(SignService&)> work) {
    auto request = std::make_unique<Request>();
    request->work = std::move(work);
    std::future<ControlResult> answer = request->answer.get_future();
    {
        // closed_ is read and the request queued under one lock, so no request can enter after
        // Close has emptied the queue and be left without an answer.
        std::lock_guard lock(requestsMutex_);
        if (closed_)
            return kStopping;
        requests_.push_back(std::move(request));
    }
    wake_();
    // Blocks, so the thread that runs RunRequests must not come here: it would wait for itself.
    return answer.get();
}

void ServiceControl::RunRequests(SignService& service) {
    std::deque<std::unique_ptr<Request>> requests;
    {
        std::lock_guard lock(requestsMutex_);
        // Swapped out so that the work runs unlocked; a request that comes in meanwhile stays
        // queued for the next call.
        requests.swap(requests_);
    }
    for (auto& request : requests) {
        try {
            request->answer.set_value(request->work(service));
        } catch (const std::exception& e) {
            request->answer.set_value({ControlError::Unavailable, e.what()});
        }
    }
}

void ServiceControl::Close() {
    std::deque<std::unique_ptr<Request>> requests;
    {
        std::lock_guard lock(requestsMutex_);
        closed_ = true;
        requests.swap(requests_);
    }
    for (auto& request : requests)
        request->answer.set_value(kStopping);
}

void ServiceControl::Publish(const SignService& service) {
    auto next = std::make_shared<const ServiceSnapshot>(service.Snapshot());
    std::shared_ptr<const ServiceSnapshot> before = Current();
    if (SameSnapshot(*before, *next))
        return;
    {
        std::lock_guard lock(snapshotMutex_);
        snapshot_.swap(next);
    }
    {
        // Flagged only after the swap, so a teller that sees the flag finds the new snapshot.
        // Several changes before it wakes become one round of calls.
        std::lock_guard lock(subscribers_->mutex);
        subscribers_->changed = true;
    }
    subscribers_->wakeUp.notify_one();
    // `next` holds the former snapshot: freed here, outside every lock.
}

std::shared_ptr<const ServiceSnapshot> ServiceControl::Current() const {
    std::lock_guard lock(snapshotMutex_);
    return snapshot_;
}

// The teller's thread: waits for a changed snapshot, or while uploads run
// looks at their progress every kProgressEvery; then calls the subscribers
// with no lock of the service held.
void ServiceControl::Tell(const std::stop_token& stop) {
    std::size_t progressSeen = 0;
    bool uploading = false;
    for (;;) {
        bool changed = false;
        {
            std::unique_lock lock(subscribers_->mutex);
            auto told = [&] { return subscribers_->changed; };
            // Progress of an upload sets no flag and so wakes nobody; it has to be polled.
            if (uploading)
                subscribers_->wakeUp.wait_for(lock, stop, kProgressEvery, told);
            else
                subscribers_->wakeUp.wait(lock, stop, told);
            if (stop.stop_requested())
                return;
            changed = std::exchange(subscribers_->changed, false);
        }
        const std::shared_ptr<const ServiceSnapshot> now = Current();
        std::size_t progress = 0;
        uploading = false;
        for (const SignSnapshot& s : now->signs)
            if (Uploading(s)) {
                uploading = true;
                // The added one makes a running upload count even with nothing sent: its start
                // moves the sum from 0 to 1, and the end of the last upload brings it back to 0,
                // so both are told.
                progress += s.upload->Monitor().Look().sent + 1;
            }
        changed = changed || progress != progressSeen;
        progressSeen = progress;
        if (!changed)
            continue;
        // Copied so that subscribers can subscribe or unsubscribe from their calls; the shared
        // pointers keep each function alive while it runs.
        std::vector<std::shared_ptr<Subscriber>> list;
        {
            std::lock_guard lock(subscribers_->mutex);
            for (const auto& [id, subscriber] : subscribers_->list)
                list.push_back(subscriber);
        }
        for (const auto& subscriber : list) {
            std::lock_guard lock(subscriber->calling);
            if (subscriber->active)
                subscriber->changed();
        }
    }
}

std::vector<SignState> ServiceControl::Signs() const {
    const std::shared_ptr<const ServiceSnapshot> now = Current();
    std::vector<SignState> signs;
    signs.reserve(now->signs.size());
    for (const SignSnapshot& s : now->signs) {
        signs.push_back(s.state);
        if (Uploading(s)) {
            const link::TransferSnapshot look = s.upload->Monitor().Look();
            signs.back().progress = UploadProgress{look.sent, look.total};
        }
    }
    return signs;
}

std::map<std::string, std::string> ServiceControl::Values() const {
    return Current()->values;
}

std::string ServiceControl::ReloadProblem() const {
    return Current()->reloadProblem;
}

std::shared_ptr<const std::vector<std::uint8_t>>
ServiceControl::Program(const std::string& sign) const {
    const std::shared_ptr<const ServiceSnapshot> now = Current();
    // An unknown sign gives null. The result shares ownership, so the bytes can outlive the
    // snapshot they came from.
    for (const SignSnapshot& s : now->signs)
        if (s.state.name == sign)
            return s.program;
    return nullptr;
}

ControlResult ServiceControl::PostNotice(const std::string& sign, const NoticeRequest& notice) {
    // Capturing by reference works because Ask returns only once the work has run or been refused.
    return Ask([&](SignService& service) { return service.PostNotice(sign, notice); });
}

ControlResult ServiceControl::SetValue(const std::string& field, const std::string& value) {
    return Ask([&](SignService& service) { return service.SetValue(field, value); });
}

std::unique_ptr<Subscription> ServiceControl::Subscribe(std::function<void()> changed) {
    auto subscriber = std::make_shared<Subscriber>();
    subscriber->changed = std::move(changed);
    // changed is not called at once: a caller that needs the present state has to read it itself.
    std::lock_guard lock(subscribers_->mutex);
    const std::uint64_t id = subscribers_->nextId++;
    subscribers_->list.emplace(id, subscriber);
    return std::make_unique<ControlSubscription>(subscribers_, id, std::move(subscriber));
}

} // namespace lum::service
