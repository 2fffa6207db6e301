#pragma once

#include "common/encoding/hex.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace lum::test {

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lumtest-XXXXXX").string();
        // A failure here would leave the test writing to a null path.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// "02 01 03": the bytes as the tests compare them.
inline std::string hex(const std::string& bytes) {
    return encoding::hexBytes(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), " ");
}

// The bytes the listing's "0xNN" units stand for, in order.
inline std::string listedBytes(const std::string& listing) {
    std::string out;
    for (std::size_t at = listing.find("0x"); at != std::string::npos;
         at = listing.find("0x", at + 1)) {
        if (at + 4 <= listing.size())
            out += static_cast<char>(std::stoi(listing.substr(at + 2, 2), nullptr, 16));
    }
    return out;
}

inline std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = text.find("\r\n", at);
        out.push_back(text.substr(at, end == std::string::npos ? end : end - at));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return out;
}

} // namespace lum::test
