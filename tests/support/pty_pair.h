#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A pseudo-terminal pair for tests: the component opens the device end by
// its path, the test reads and writes the far end.
namespace lum::test {

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& DevicePath() const { return path_; }
    // An open descriptor of the device end, for reading back its settings.
    int DeviceFd() const { return slave_; }
    int FarFd() const { return master_; }

    // Sends bytes from the far end to the device end.
    void SendFromFar(const std::string& bytes);

private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

// Reads and drops everything that arrives at the far end, in a thread of its
// own, so that the device end never waits for room.
class DrainedFarEnd {
public:
    explicit DrainedFarEnd(int fd);
    ~DrainedFarEnd();
    DrainedFarEnd(const DrainedFarEnd&) = delete;
    DrainedFarEnd& operator=(const DrainedFarEnd&) = delete;

private:
    int fd_;
    int stopRead_ = -1;
    int stopWrite_ = -1;
    std::thread thread_;
};

// Collects everything that arrives at the far end, in a thread of its own.
class FarEndReader {
public:
    explicit FarEndReader(int fd);
    ~FarEndReader();
    FarEndReader(const FarEndReader&) = delete;
    FarEndReader& operator=(const FarEndReader&) = delete;

    // Waits until at least n bytes have arrived or the time is up; returns
    // everything received so far.
    std::vector<std::uint8_t> WaitFor(std::size_t n, std::chrono::milliseconds timeout);
    std::size_t Count();

private:
    void Run();

    int fd_;
    int stopRead_ = -1;
    int stopWrite_ = -1;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::uint8_t> data_;
    std::thread thread_;
};

} // namespace lum::test
