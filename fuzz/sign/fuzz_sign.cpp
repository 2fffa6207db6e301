// Feeds arbitrary bytes from the line to the virtual sign's receiver, with a
// pause wherever a byte 0xFE follows 0xFE. Every byte must land in exactly
// one transfer (preamble letters, data or stray bytes), a clock record must
// hold six bytes, and a program that ends by its structure must end with its
// end marker and two calibration bytes.
#include "common/effectprogram/codes.h"
#include "editor/link/sign_receiver.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

using lum::link::ReceivedTransfer;

std::size_t Account(const ReceivedTransfer& t) {
    if (t.kind == ReceivedTransfer::Kind::Clock && t.complete && t.data.size() != 6)
        std::abort();
    if (t.kind == ReceivedTransfer::Kind::Program && t.complete &&
        (t.data.size() < 3 || t.data[t.data.size() - 3] != lum::effectprogram::PROGRAM_END))
        std::abort();
    return t.preamble + t.data.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lum::link::SignReceiver receiver;
    std::size_t fed = 0;
    std::size_t accounted = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (i > 0 && data[i] == 0xFE && data[i - 1] == 0xFE) {
            if (auto t = receiver.Pause())
                accounted += Account(*t);
            continue;
        }
        ++fed;
        if (auto t = receiver.Feed(data[i]))
            accounted += Account(*t);
    }
    if (auto t = receiver.Pause())
        accounted += Account(*t);
    if (accounted != fed || receiver.Busy())
        std::abort();
    return 0;
}
