/*
 * Checks the program hash and the SQLite store in which the service keeps what each sign holds.
 * Writers and readers are opened side by side on one file in a temporary directory, so that each
 * test sees what a separate connection would see. The tests cover reopening, batches, the rule of
 * a single writer, a missing file and a writer process killed during its work.
 */
#include "service/runner/program_hash.h"
#include "service/runner/state_store.h"
#include "tests/support/test_files.h"
#include "tests/support/wait_until.h"

#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace lum::service {
namespace {

using test::TempDir;

TEST(ProgramHash, IsTheSha256OfTheBytes) {
    const std::string abc = "abc";
    // The length of 3 leaves out the string's closing zero byte, which would change the hash.
    EXPECT_EQ(ProgramSha256(std::span(reinterpret_cast<const std::uint8_t*>(abc.data()), 3)),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(StateStore, KeepsWhatEachSignHoldsAcrossOpenings) {
    TempDir dir;
    const auto file = dir.path() / "state.sqlite";
    {
        StateStore store(file, StateStore::Access::Writer);
        store.Received("hall", "/dev/ttyS0", "morning.abc", "aa", 10, "2027-01-04T08:00:00");
        // A failure after a receipt adds to the row: the hash and `since` checked below are still
        // those of 08:00.
        store.Failed("hall", "/dev/ttyS0", "no such port", "2027-01-04T09:00:00");
        store.Failed("window", "socket://x:1", "refused", "2027-01-04T09:00:01");
    }
    StateStore reader(file, StateStore::Access::Reader);
    const auto all = reader.All();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].sign, "hall");
    EXPECT_EQ(all[0].programSha256, "aa");
    EXPECT_EQ(all[0].since, "2027-01-04T08:00:00");
    EXPECT_EQ(all[0].lastFailure, "no such port");
    EXPECT_EQ(all[0].failuresInRow, 1);
    EXPECT_EQ(all[1].sign, "window");
    // A sign that has only ever failed has a row, but with an empty hash, as no program is known
    // to be on it.
    EXPECT_EQ(all[1].programSha256, "");
}

// A batch's changes show together once committed, and not at all when it is
// dropped without (a step that threw half way).
TEST(StateStore, ABatchWritesItsChangesTogetherOrNotAtAll) {
    TempDir dir;
    const auto file = dir.path() / "state.sqlite";
    StateStore store(file, StateStore::Access::Writer);
    StateStore reader(file, StateStore::Access::Reader);
    {
        StateStore::Batch batch(store);
        store.Received("hall", "/dev/ttyS0", "morning.abc", "aa", 10, "2027-01-04T08:00:00");
        store.ClockSet("window", "socket://x:1", "2027-01-04T08:00:01");
        // The reader has its own connection, so it sees nothing of the open batch, while the
        // commit shows both rows at once.
        EXPECT_TRUE(reader.All().empty());
        batch.Commit();
    }
    EXPECT_EQ(reader.All().size(), 2u);
    {
        StateStore::Batch dropped(store);
        store.Failed("hall", "/dev/ttyS0", "no such port", "2027-01-04T09:00:00");
    }
    EXPECT_EQ(reader.Find("hall")->lastFailure, "");
    // The same write again, now outside a batch, is visible at once. It also shows that the
    // dropped batch left the store usable.
    store.Failed("hall", "/dev/ttyS0", "no such port", "2027-01-04T09:00:00");
    EXPECT_EQ(reader.Find("hall")->lastFailure, "no such port");
}

TEST(StateStore, ASecondWriterIsRefusedWhileTheFirstHasTheState) {
    TempDir dir;
    const auto file = dir.path() / "state.sqlite";
    StateStore first(file, StateStore::Access::Writer);
    try {
        StateStore second(file, StateStore::Access::Writer);
        ADD_FAILURE() << "a second writer was let in";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("another service writes to it"), std::string::npos);
    }
    // The hold keeps out other writers only; readers still open the file.
    StateStore reader(file, StateStore::Access::Reader);
    EXPECT_TRUE(reader.All().empty());
}

TEST(StateStore, AReaderOfAMissingFileFailsWithoutMakingIt) {
    TempDir dir;
    // Opening SQLite in its usual create mode would leave an empty database behind, hence the
    // check that no file appeared.
    EXPECT_THROW(StateStore(dir.path() / "none.sqlite", StateStore::Access::Reader), SqliteError);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.sqlite"));
}

// A writer killed in the middle of its writes leaves a state that reads, and
// every row as one write left it: the columns written together agree.
TEST(StateStore, AWriterKilledWhileWritingLeavesAReadableState) {
    TempDir dir;
    const auto file = dir.path() / "state.sqlite";
    // The temporary store closes at the end of this statement, which frees the writer's place for
    // the child. It also leaves a `hall` row of size 0, so that Find in the wait below has a row
    // to return.
    StateStore(file, StateStore::Access::Writer).Received("hall", "p", "d", "0", 0, "0");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child never leaves this loop by itself, so it does not run on into the parent's checks;
    // it ends by the signal.
    if (child == 0) {
        StateStore store(file, StateStore::Access::Writer);
        for (long long i = 1;; ++i) {
            const std::string n = std::to_string(i);
            // Every column takes its value from the same `i`, so a row mixing two writes would
            // show as a mismatch: at i = 51 the size is 51, the hash "51" and the document
            // "doc51".
            store.Received("hall", "p", "doc" + n, n, i, n);
            store.Failed("sign" + std::to_string(i % 7), "p", n, n);
        }
    }
    StateStore reader(file, StateStore::Access::Reader);
    // Waits until the child is well into its writes, so that the kill falls among them and not
    // before the first.
    ASSERT_TRUE(test::WaitUntil([&] { return reader.Find("hall")->programSize > 50; }, [] {}));
    kill(child, SIGKILL);
    int status = 0;
    // Waits for the child to be gone, since the writer opened next would be refused while the
    // child still had the state.
    waitpid(child, &status, 0);

    StateStore after(file, StateStore::Access::Writer);
    const auto hall = after.Find("hall");
    ASSERT_TRUE(hall);
    EXPECT_GT(hall->programSize, 50);
    EXPECT_EQ(hall->programSha256, std::to_string(hall->programSize));
    EXPECT_EQ(hall->document, "doc" + hall->since);
    for (const SignRecord& r : after.All())
        EXPECT_EQ(r.lastFailure, r.failedAt) << r.sign;
}

} // namespace
} // namespace lum::service
