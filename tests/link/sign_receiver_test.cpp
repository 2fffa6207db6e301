/*
 * Feeds byte streams to SignReceiver, the receiving side of the link, and checks how it cuts them
 * into transfers. Feed returns a transfer at the byte that ends one, and Pause returns what a
 * silence on the line leaves unfinished. Streams are put together from a preamble and data, with
 * the sample program as the image. The last tests cover FarSlowerThanTheLine, which judges a
 * transfer by its bytes and elapsed time.
 */
#include "editor/link/link_protocol.h"
#include "editor/link/sign_receiver.h"
#include "tests/link/sample_program.h"
#include "tests/support/named_case.h"

#include <gtest/gtest.h>
#include <vector>

using namespace lum::link;
using namespace std::chrono_literals;
using Kind = ReceivedTransfer::Kind;

namespace {

std::vector<std::uint8_t> Preamble(std::uint8_t letter, std::size_t n = kPreambleLength) {
    return std::vector<std::uint8_t>(n, letter);
}

std::vector<std::uint8_t> Join(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Feeds the stream, then a pause; collects what comes out.
std::vector<ReceivedTransfer> Receive(const std::vector<std::uint8_t>& stream) {
    // One receiver takes the whole stream, so state left over from one transfer would spoil the
    // next.
    SignReceiver r;
    std::vector<ReceivedTransfer> out;
    for (std::uint8_t b : stream) {
        if (auto t = r.Feed(b))
            out.push_back(*t);
    }
    // A transfer cut short comes out here. If the last byte has already ended one, Pause must
    // return nothing, or the count of transfers would be one too high.
    if (auto t = r.Pause())
        out.push_back(*t);
    return out;
}

TEST(SignReceiver, ProgramEndsByItsStructure) {
    const auto program = lum::test::SampleProgram();
    SignReceiver r;
    std::optional<ReceivedTransfer> done;
    const auto stream = Join({Preamble(0x41), program});
    for (std::size_t i = 0; i < stream.size(); ++i) {
        done = r.Feed(stream[i]);
        // `done` is overwritten at every byte, so the loop has to leave at the first transfer or
        // lose it.
        if (done) {
            // The sample writes its pressure and humidity after the program end, so a receiver
            // that stopped at the end record would be caught here with a smaller index.
            EXPECT_EQ(i, stream.size() - 1) << "ended before the calibration bytes";
            break;
        }
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(done->kind, Kind::Program);
    EXPECT_EQ(done->preamble, kPreambleLength);
    EXPECT_EQ(done->data, program);
    EXPECT_TRUE(done->complete);
    EXPECT_FALSE(r.Busy());
}

TEST(SignReceiver, Streams) {
    const auto program = lum::test::SampleProgram();
    const std::vector<std::uint8_t> clock{0x0B, 0x0B, 0x10, 0x0E, 0x05, 0x09};
    struct Expect {
        Kind kind;
        // The preamble letters counted, which need not be the full number; 0 for stray bytes.
        std::size_t preamble;
        std::vector<std::uint8_t> data;
        bool complete;
    };
    struct Row {
        const char* name;
        std::vector<std::uint8_t> stream;
        std::vector<Expect> transfers;
    };
    // Its kind is still Program, since the preamble letter decides that; only `complete` tells
    // that the layout was not followed to an end.
    const std::vector<std::uint8_t> notAProgram{0x02, 0x01, 0x07, 0x03, 0x00, 0x00};
    // The literal 1921 pins the value of kPreambleLength, which Preamble uses by default. Bytes
    // after a finished transfer begin a new one at once, as the program and clock row shows.
    const Row rows[] = {
        {"clock", Join({Preamble(0x64), clock}), {{Kind::Clock, 1921, clock, true}}},
        {"program then clock without a pause",
         Join({Preamble(0x41), program, Preamble(0x64), clock}),
         {{Kind::Program, 1921, program, true}, {Kind::Clock, 1921, clock, true}}},
        {"short preamble is reported as it came",
         Join({Preamble(0x41, 5), program}),
         {{Kind::Program, 5, program, true}}},
        {"a layout that is no program ends at the pause",
         Join({Preamble(0x41), notAProgram}),
         {{Kind::Program, 1921, notAProgram, false}}},
        {"cut-off program ends at the pause",
         Join({Preamble(0x41), {program.begin(), program.begin() + 10}}),
         {{Kind::Program, 1921, {program.begin(), program.begin() + 10}, false}}},
        {"cut-off clock",
         Join({Preamble(0x64), {0x0B, 0x0B}}),
         {{Kind::Clock, 1921, {0x0B, 0x0B}, false}}},
        {"stray bytes before a transfer",
         Join({{0x11, 0x13}, Preamble(0x64), clock}),
         {{Kind::Stray, 0, {0x11, 0x13}, true}, {Kind::Clock, 1921, clock, true}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto got = Receive(row.stream);
        // Has to stop the test on a mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(got.size(), row.transfers.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].kind, row.transfers[i].kind);
            EXPECT_EQ(got[i].preamble, row.transfers[i].preamble);
            EXPECT_EQ(got[i].data, row.transfers[i].data);
            EXPECT_EQ(got[i].complete, row.transfers[i].complete);
        }
    }
}

struct PaceCase {
    std::size_t bytes;
    std::chrono::milliseconds elapsed;
    bool tooSlow;
};

class TransferPaceAtTheSign : public testing::TestWithParam<lum::test::Named<PaceCase>> {};

// The limit is twice the line time plus a slack of 10 s. For 4800 bytes that is 22 + 10 = 32 s, so
// 31999 ms passes and 32001 ms does not. For two bytes the line time hardly counts and the limit
// is about 10.01 s, which 18 s exceeds.
TEST_P(TransferPaceAtTheSign, OnlyAFarSlowerTransferIsTooSlow) {
    const PaceCase& c = GetParam().value;
    EXPECT_EQ(FarSlowerThanTheLine(c.bytes, c.elapsed), c.tooSlow);
}

// A byte takes 11/4800 s on the line: 4800 bytes take 11 s.
INSTANTIATE_TEST_SUITE_P(
    Pace, TransferPaceAtTheSign,
    testing::Values(lum::test::Named<PaceCase>{"at the line's rate", {4800, 11s, false}},
                    lum::test::Named<PaceCase>{"at half the line's rate", {4800, 22s, false}},
                    lum::test::Named<PaceCase>{"just within twice the line time and the slack",
                                               {4800, 31999ms, false}},
                    lum::test::Named<PaceCase>{"just past it", {4800, 32001ms, true}},
                    lum::test::Named<PaceCase>{"a byte every 9 s, after two", {2, 18s, true}},
                    lum::test::Named<PaceCase>{"a first byte, then silence within the slack",
                                               {1, 10s, false}}),
    lum::test::caseName);

} // namespace
