/*
 * Keeps the list fronts register in and starts them in that order, skipping those whose factory
 * returns null.
 */
#include "tools/lumtool/service_fronts.h"

namespace lum::tool {

std::vector<FrontFactory>& serviceFronts() {
    static std::vector<FrontFactory> fronts;
    return fronts;
}

std::vector<std::unique_ptr<ServiceFront>> startFronts(const FrontSettings& settings,
                                                       service::SignControl& control) {
    std::vector<std::unique_ptr<ServiceFront>> running;
    // If a factory throws, unwinding destroys the fronts already in running, which stops them.
    for (FrontFactory make : serviceFronts())
        if (auto front = make(settings, control))
            running.push_back(std::move(front));
    return running;
}

} // namespace lum::tool
