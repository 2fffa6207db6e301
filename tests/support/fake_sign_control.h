/*
 * Plays the part of the sign service for the code in front of it, keeping everything in memory
 * behind one mutex. Setters called by the test and SetValue go through Change, which alters the
 * data under the lock and then tells the subscribers. Requests are checked against the signs and
 * values set so far, unless the test has chosen a refusal, and the accepted ones are recorded for
 * the test to read. Getters return copies, or a shared pointer to a program that no longer
 * changes.
 */
#pragma once

#include "service/runner/sign_control.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// A sign service for the tests of its fronts: signs and values set by the
// test, notices and values recorded as asked for, an answer the test may
// choose, and subscribers told of every change the test makes.
namespace lum::service::testing {

class FakeSignControl : public SignControl {
public:
    struct PostedNotice {
        std::string sign;
        NoticeRequest notice;
    };

    // What the test sets; each tells the subscribers.
    void SetSigns(std::vector<SignState> signs) {
        Change([&] { signs_ = std::move(signs); });
    }
    void SetValues(std::map<std::string, std::string> values) {
        Change([&] { values_ = std::move(values); });
    }
    void SetReloadProblem(std::string problem) {
        Change([&] { reloadProblem_ = std::move(problem); });
    }
    // Puts a new vector in place rather than altering the old one, so a caller still holding the
    // former pointer keeps a whole program. This does not go through Change, so subscribers are
    // not told.
    void SetProgram(const std::string& sign, std::vector<std::uint8_t> program) {
        std::lock_guard lock(mutex_);
        programs_[sign] = std::make_shared<const std::vector<std::uint8_t>>(std::move(program));
    }
    // The answer to the next requests; None: accepted (and recorded).
    void AnswerWith(ControlResult result) {
        // The answer stays until it is replaced; requests do not use it up. Setting a default
        // ControlResult makes them accepted again.
        std::lock_guard lock(mutex_);
        answer_ = std::move(result);
    }

    std::vector<PostedNotice> Notices() const {
        std::lock_guard lock(mutex_);
        return notices_;
    }
    std::vector<std::pair<std::string, std::string>> SetValueCalls() const {
        std::lock_guard lock(mutex_);
        return setValues_;
    }

    std::vector<SignState> Signs() const override {
        std::lock_guard lock(mutex_);
        return signs_;
    }
    std::map<std::string, std::string> Values() const override {
        std::lock_guard lock(mutex_);
        return values_;
    }
    std::string ReloadProblem() const override {
        std::lock_guard lock(mutex_);
        return reloadProblem_;
    }
    std::shared_ptr<const std::vector<std::uint8_t>>
    Program(const std::string& sign) const override {
        std::lock_guard lock(mutex_);
        const auto it = programs_.find(sign);
        return it == programs_.end() ? nullptr : it->second;
    }

    ControlResult PostNotice(const std::string& sign, const NoticeRequest& notice) override {
        std::lock_guard lock(mutex_);
        // A chosen refusal comes before the check of the sign's name, and the notice is not
        // recorded.
        if (!answer_)
            return answer_;
        if (std::none_of(signs_.begin(), signs_.end(),
                         [&](const SignState& s) { return s.name == sign; }))
            return {ControlError::UnknownSign, "no sign " + sign + " in the schedule"};
        notices_.push_back({sign, notice});
        return {};
    }
    // The returns inside leave only the lambda, so the outcome is carried out in `result`. Change
    // tells the subscribers after a refusal as well.
    ControlResult SetValue(const std::string& field, const std::string& value) override {
        ControlResult result;
        Change([&] {
            if (!answer_) {
                result = answer_;
                return;
            }
            // Only fields already given through SetValues can be set; a new name is refused and
            // does not create an entry.
            if (!values_.contains(field)) {
                result = {ControlError::UnknownField, "no field " + field};
                return;
            }
            values_[field] = value;
            setValues_.emplace_back(field, value);
        });
        return result;
    }

    // The subscription lasts as long as the returned object. That object refers back to this
    // control, so it must be destroyed first.
    std::unique_ptr<Subscription> Subscribe(std::function<void()> changed) override {
        std::lock_guard lock(mutex_);
        const int id = ++lastId_;
        subscribers_[id] = std::move(changed);
        return std::make_unique<Unsubscriber>(*this, id);
    }

private:
    class Unsubscriber : public Subscription {
    public:
        Unsubscriber(FakeSignControl& control, int id) : control_(control), id_(id) {}
        ~Unsubscriber() override {
            std::lock_guard lock(control_.mutex_);
            control_.subscribers_.erase(id_);
        }

    private:
        FakeSignControl& control_;
        int id_;
    };

    // The callbacks are copied under the lock and called after it is released. A callback will
    // often ask for Signs or Values, which take the same mutex, and std::mutex cannot be locked
    // twice by one thread. The copies also let a callback add or drop subscriptions without
    // disturbing the loop.
    template <typename F> void Change(F&& f) {
        std::vector<std::function<void()>> tell;
        {
            std::lock_guard lock(mutex_);
            f();
            for (const auto& [id, s] : subscribers_)
                tell.push_back(s);
        }
        for (const auto& s : tell)
            s();
    }

    // Mutable so that the const getters can lock it.
    mutable std::mutex mutex_;
    std::vector<SignState> signs_;
    std::map<std::string, std::string> values_;
    std::string reloadProblem_;
    std::map<std::string, std::shared_ptr<const std::vector<std::uint8_t>>> programs_;
    ControlResult answer_;
    std::vector<PostedNotice> notices_;
    std::vector<std::pair<std::string, std::string>> setValues_;
    std::map<int, std::function<void()>> subscribers_;
    // Raised before use, so ids start at 1 and are not reused; dropping an old subscription cannot
    // remove a newer one.
    int lastId_ = 0;
};

} // namespace lum::service::testing
