// GET /api/signs for 1 000 signs with 50 keep-alive clients at once (the
// 99th percentile of the answers' latency), and the service's resident
// memory while 20 pages poll it as the page does.
#include "service/http/http_server.h"
#include "tests/support/fake_sign_control.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <httplib.h>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace lum::service;
using Clock = std::chrono::steady_clock;

// The signs depend only on their index, so each run serves the same data. Of 1000 signs, 100 have
// a failed upload with an error text, 40 have an upload in progress, and the 20 at multiples of 50
// have both.
std::vector<SignState> manySigns(int count) {
    std::vector<SignState> signs;
    for (int i = 0; i < count; ++i) {
        // Room for "sign-", the ten digits of the largest int and the terminating zero.
        char name[16];
        std::snprintf(name, sizeof name, "sign-%04d", i);
        SignState s;
        s.name = name;
        s.port = std::string("rfc2217://") + name + ":2217";
        s.entryLine = 10 + i % 7;
        s.document = "morning.abc";
        s.since = "2027-01-04T08:00:00";
        s.nextChange = "2027-01-04T12:00:00";
        s.lastUpload = i % 10 == 0 ? "failed" : "ok";
        s.lastUploadAt = "2027-01-04T08:00:05";
        if (i % 10 == 0)
            s.lastError = "the sign does not answer";
        if (i % 25 == 0)
            s.progress = UploadProgress{300, 1200};
        s.programSha256 = std::string(64, 'a');
        signs.push_back(std::move(s));
    }
    return signs;
}

// The fake is filled before the server is built on it. It is also declared first, so the server is
// destroyed while the fake still exists; keep that order.
struct Served {
    Served() {
        fake.SetSigns(manySigns(1000));
        fake.SetValues({{"usd", "92,50"}, {"eur", "99,10"}});
        http::ServerOptions options;
        // Port 0 asks the system for a free port; the clients learn it from port().
        options.address = {"127.0.0.1", 0};
        server = std::make_unique<http::HttpServer>(fake, options);
    }
    testing::FakeSignControl fake;
    std::unique_ptr<http::HttpServer> server;
};

// Finds the VmRSS line in the process's status and skips its six-character label; stol passes over
// the blanks and stops before the unit. Gives 0 when there is no such line.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Each client thread records latencies in a vector of its own, so no lock is needed, and the
// vectors are merged after the join. A thread that meets a failed request just returns; the
// missing samples are noticed after the loop.
void BM_SignsWith50Clients(benchmark::State& state) {
    Served served;
    constexpr int kClients = 50;
    const int each = static_cast<int>(state.range(0));
    std::vector<double> latencies;
    for (auto _ : state) {
        std::vector<std::vector<double>> perClient(kClients);
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c)
            clients.emplace_back([&, c] {
                httplib::Client client("127.0.0.1", served.server->port());
                client.set_keep_alive(true);
                // As a browser asks; the client keeps the bytes as they come.
                client.set_default_headers({{"Accept-Encoding", "gzip, deflate, br"}});
                // Keeps the client's decompression out of the measured latency.
                client.set_decompress(false);
                // The connection is made first: a page polls over one it keeps.
                if (!client.Get("/api/data"))
                    return;
                for (int i = 0; i < each; ++i) {
                    const auto start = Clock::now();
                    const auto r = client.Get("/api/signs");
                    const auto took =
                        std::chrono::duration<double, std::milli>(Clock::now() - start);
                    if (!r || r->status != 200)
                        return;
                    perClient[c].push_back(took.count());
                }
            });
        for (auto& t : clients)
            t.join();
        for (const auto& l : perClient)
            latencies.insert(latencies.end(), l.begin(), l.end());
    }
    // With an argument of 20 and one iteration, 50 * 20 * 1 = 1000 samples must be there; fewer
    // means that some client gave up early.
    if (latencies.size() != static_cast<std::size_t>(kClients * each) * state.iterations()) {
        state.SkipWithError("a request failed");
        return;
    }
    std::sort(latencies.begin(), latencies.end());
    // Percentiles are read by index from the sorted samples: of 1000, the median is element 500
    // and the 99th percentile element 990, with nine samples after it.
    state.counters["p50_ms"] = latencies[latencies.size() / 2];
    state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100];
    state.counters["requests"] = static_cast<double>(latencies.size());
    // The rate is taken over the whole wall time, which includes connecting and the first,
    // uncounted request of each client.
    state.counters["req_per_s"] =
        benchmark::Counter(static_cast<double>(latencies.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SignsWith50Clients)
    ->Arg(20)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// 20 pages, each holding its keep-alive connection and polling the signs
// and the values; the figure is the whole process's resident memory (the
// fake service with 1 000 signs and the clients included).
void BM_ResidentWith20Pages(benchmark::State& state) {
    // Read before the server and its signs exist, as the baseline to compare with.
    const long before = residentKiB();
    Served served;
    constexpr int kPages = 20;
    const int polls = static_cast<int>(state.range(0));
    long during = 0;
    for (auto _ : state) {
        // The clients belong to this scope and not to the threads, so their connections outlast
        // the join and count in the reading below.
        std::vector<std::unique_ptr<httplib::Client>> pages;
        for (int p = 0; p < kPages; ++p) {
            pages.push_back(std::make_unique<httplib::Client>("127.0.0.1", served.server->port()));
            pages.back()->set_keep_alive(true);
        }
        std::vector<std::thread> threads;
        // The index is captured by value because the loop changes it while threads start; each
        // thread uses only its own client.
        for (int p = 0; p < kPages; ++p)
            threads.emplace_back([&, p] {
                for (int i = 0; i < polls; ++i) {
                    pages[p]->Get("/api/signs");
                    pages[p]->Get("/api/data");
                }
            });
        for (auto& t : threads)
            t.join();
        // The connections are still open, as a page's are between polls.
        during = residentKiB();
    }
    state.counters["rss_MiB"] = static_cast<double>(during) / 1024.0;
    state.counters["rss_before_server_MiB"] = static_cast<double>(before) / 1024.0;
}
BENCHMARK(BM_ResidentWith20Pages)
    ->Arg(5)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
