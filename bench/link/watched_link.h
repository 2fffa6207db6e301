#pragma once
// The link controller as the link window drives it: on one port, the editor's
// check off, its transfer watched the way the window's timer watches it (a
// look at every tick and once when the transfer wakes the window).
#include "editor/link/link_controller.h"
#include "tests/support/recorded_link_prompts.h"

#include <condition_variable>
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>

namespace lum::bench {

class WatchedLink {
public:
    WatchedLink(const std::filesystem::path& dir, const std::string& port)
        : link_({}, dir, prompts_, [this] {
              std::lock_guard lock(mutex_);
              woken_ = true;
              wake_.notify_all();
          }) {
        link_.FormCreate({}, {});
        link_.ComboBox1Change(port);
        link_.SetCheckBeforeUpload(false);
    }

    link::LinkController& controller() { return link_; }

    // Looks at the transfer until it has ended; returns how many looks it took.
    std::size_t watchToTheEnd() {
        std::size_t looks = 0;
        while (link_.TransferRunning()) {
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, link::LinkController::kPollInterval, [this] { return woken_; });
            woken_ = false;
            lock.unlock();
            link_.Poll();
            ++looks;
        }
        return looks;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = false;
    test::RecordedPrompts prompts_;
    link::LinkController link_;
};

} // namespace lum::bench
