#pragma once

#include "editor/link/transfer_job.h"
#include "service/runner/sign_control.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// What the service shows of itself after a turn of its loop: built by the
// loop, then never changed, so that any thread may read it while the loop
// goes on.
namespace lum::service {

struct SignSnapshot {
    SignState state; // progress left out: it is read live from the upload
    // A program upload that runs; its monitor is read from any thread.
    std::shared_ptr<const link::TransferJob> upload;
    std::shared_ptr<const std::vector<std::uint8_t>> program; // behind state.programSha256
};

struct ServiceSnapshot {
    std::vector<SignSnapshot> signs;
    std::map<std::string, std::string> values;
    std::string reloadProblem;
};

} // namespace lum::service
