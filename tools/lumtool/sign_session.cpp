#include "tools/lumtool/sign_session.h"

#include "common/fileio/replace_file.h"
#include "editor/link/link_protocol.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace lum::tool {

namespace {

namespace link = lum::link;
namespace fs = std::filesystem;
namespace fileio = lum::fileio;

// More than any transfer holds: two preambles, the largest program and a
// margin.
constexpr std::size_t kMaxTransferBytes = 2 * link::kPreambleLength + link::kMaxProgramSize + 64;

std::string Hex(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    char buf[4];
    for (std::uint8_t b : bytes) {
        std::snprintf(buf, sizeof buf, "%s%02X", out.empty() ? "" : " ", b);
        out += buf;
    }
    return out;
}

// Replaced whole, so that an emulator reading the folder never sees half a
// program. The sign stores into its folder only: a symbolic link at the
// name, which another user may have planted in a folder open to all, is
// refused, never followed. Returns where it stored, or why it did not.
std::string Store(const fs::path& target, const std::vector<std::uint8_t>& data) {
    try {
        fileio::replaceFile(
            target, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()),
            fileio::ReplaceOptions{.followLinks = false});
    } catch (const std::system_error& e) {
        return "not stored: " + target.string() + ": " + e.what();
    }
    return "stored in " + target.string();
}

// Why a transfer ended without its structure's end.
enum class CutBy { Pause, Stop };

// One summary line per transfer; returns whether it counts as a transfer.
// Only a complete program replaces cmpres8.dat: a cut-off one is kept
// beside it, so the sign goes on with its last complete program as a real
// one would.
bool Report(const link::ReceivedTransfer& t, const fs::path& dir, CutBy cut = CutBy::Pause) {
    using Kind = link::ReceivedTransfer::Kind;
    const std::string preamble = std::to_string(t.preamble) + " x ";
    switch (t.kind) {
    case Kind::Stray:
        std::cout << "ignored " << t.data.size() << " bytes outside a transfer\n";
        return false;
    case Kind::Program: {
        std::cout << "program: " << preamble << "0x41, " << t.data.size() << " bytes";
        if (t.complete) {
            std::cout << ", " << Store(dir / "cmpres8.dat", t.data) << "\n";
            return true;
        }
        std::cout << ", incomplete ("
                  << (cut == CutBy::Pause ? "the data stopped" : "the sign was stopped")
                  << " before the program's end)";
        if (!t.data.empty())
            std::cout << ": " << Store(dir / "cmpres8.partial.dat", t.data);
        std::cout << "; " << (dir / "cmpres8.dat").string() << " keeps the last complete program\n";
        return true;
    }
    case Kind::Clock:
        std::cout << "clock: " << preamble << "0x64, ";
        if (t.complete) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", 2000 + t.data[0],
                          t.data[1], t.data[2], t.data[3], t.data[4], t.data[5]);
            std::cout << buf << " (" << Hex(t.data) << ")\n";
        } else {
            std::cout << "only " << t.data.size() << " of 6 bytes (" << Hex(t.data) << ")\n";
        }
        return true;
    }
    return false;
}

} // namespace

SignSession::SignSession(std::filesystem::path dir, long long count)
    : dir_(std::move(dir)), count_(count) {}

bool SignSession::Feed(std::span<const std::uint8_t> bytes) {
    received_ += bytes.size();
    for (const std::uint8_t b : bytes) {
        if (Done())
            return true;
        if (auto t = receiver_.Feed(b))
            Ended(*t, false);
        else if (++pending_ > kMaxTransferBytes) {
            Pause();
            return false;
        }
    }
    std::cout.flush();
    return true;
}

void SignSession::Pause(bool stopped) {
    if (auto t = receiver_.Pause())
        Ended(*t, stopped);
    std::cout.flush();
}

bool SignSession::TakeCompleted() {
    const bool completed = completed_;
    completed_ = false;
    return completed;
}

bool SignSession::TakeEnded() {
    const bool ended = ended_;
    ended_ = false;
    return ended;
}

void SignSession::Ended(const link::ReceivedTransfer& t, bool stopped) {
    pending_ = 0;
    ended_ = true;
    completed_ = completed_ || (t.complete && t.kind != link::ReceivedTransfer::Kind::Stray);
    if (onEnded_)
        onEnded_();
    if (Report(t, dir_, stopped ? CutBy::Stop : CutBy::Pause) && !stopped)
        ++transfers_;
}

} // namespace lum::tool
