#pragma once

#include "common/worker/worker.h"
#include "service/runner/service_snapshot.h"
#include "service/runner/sign_control.h"

#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>

// The fronts' way into a running service. A request waits in a queue until
// the loop, woken for it, runs it between two steps and answers. What the
// fronts read is the snapshot the loop published after its last turn, so a
// reader never waits for the loop; a running upload's progress is read from
// its transfer as it moves. Subscribers are told by a thread of this class,
// outside every lock of the loop: at once when a turn changed the snapshot,
// and at most kProgressEvery while uploads move.
namespace lum::service {

class SignService;

inline constexpr std::chrono::milliseconds kProgressEvery{250};

class ServiceControl final : public SignControl {
public:
    // `wake` wakes the loop from any thread.
    explicit ServiceControl(std::function<void()> wake);
    // Refuses the requests still waiting; the subscriptions may outlive it.
    ~ServiceControl() override;
    ServiceControl(const ServiceControl&) = delete;
    ServiceControl& operator=(const ServiceControl&) = delete;

    // The loop's side, on its thread: runs the requests that wait, and
    // shows the service as it is after a turn.
    void RunRequests(SignService& service);
    void Publish(const SignService& service);
    // From now on every request is refused as Unavailable, those waiting too:
    // the service stops.
    void Close();

    std::vector<SignState> Signs() const override;
    std::map<std::string, std::string> Values() const override;
    std::string ReloadProblem() const override;
    std::shared_ptr<const std::vector<std::uint8_t>>
    Program(const std::string& sign) const override;
    ControlResult PostNotice(const std::string& sign, const NoticeRequest& notice) override;
    ControlResult SetValue(const std::string& field, const std::string& value) override;
    std::unique_ptr<Subscription> Subscribe(std::function<void()> changed) override;

    struct Subscribers; // shared with the subscriptions

private:
    struct Request {
        std::function<ControlResult(SignService&)> work;
        std::promise<ControlResult> answer;
    };

    ControlResult Ask(std::function<ControlResult(SignService&)> work);
    std::shared_ptr<const ServiceSnapshot> Current() const;
    void Tell(const std::stop_token& stop);

    const std::function<void()> wake_;
    std::mutex requestsMutex_;
    std::deque<std::unique_ptr<Request>> requests_;
    bool closed_ = false;
    mutable std::mutex snapshotMutex_;
    std::shared_ptr<const ServiceSnapshot> snapshot_;
    std::shared_ptr<Subscribers> subscribers_;
    // Last: the thread starts once everything above exists.
    worker::Worker teller_;
};

} // namespace lum::service
