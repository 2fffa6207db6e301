/*
 * Makes the two output files of a check fail, at creation or part-way through writing, and checks
 * what is left on disk and what the host is told. The OutputFiles tests run whole checks on real
 * files, with a directory in a file's place, a missing folder or a process-wide size limit. The
 * PairedOutput test drives the writer over in-memory files of chosen room. After a failed write
 * the rule is that the bytes listed in cmpres.bak are exactly those in cmpres8.dat.
 */
#include "editor/compiler/check_texts.h"
#include "editor/compiler/compiler.h"
#include "editor/compiler/output_files.h"
#include "editor/document/document_items.h"
#include "tests/compiler/doc_builder.h"
#include "tests/compiler/recording_host.h"
#include "tests/support/test_files.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace lum::test {
namespace {

using compiler::CheckOutcome;

Document longDocument() {
    DocBuilder b;
    // The effect numbers run through 0 to 19 ten times. The count must stay high enough for the
    // listing to pass 20001 bytes, the largest limit used below.
    for (int i = 0; i < 200; ++i)
        b.effect(i % 20).text("Строка " + std::to_string(i)).pause(3).columns({1, 2, 3, 4, 5});
    return b.doc;
}

compiler::CheckResult check(RecordingHost& host, const Document& doc) {
    const document::DocumentItems items(doc);
    compiler::Compiler c(host);
    return c.start(items);
}

TEST(OutputFiles, ProgramThatCannotBeCreatedLeavesBothFilesAsTheyWere) {
    TempDir dir;
    // A directory under the file's name makes opening it for writing fail, even for a user whom
    // file permissions would not stop.
    std::filesystem::create_directory(dir.path() / "cmpres8.dat");
    writeFile(dir.path() / "cmpres.bak", "old listing");
    RecordingHost host(dir.path());
    const auto r = check(host, longDocument());
    EXPECT_EQ(r.outcome, CheckOutcome::CannotCreate);
    EXPECT_NE(r.fileProblem.find("cmpres8.dat"), std::string::npos);
    // Both files are opened before either is emptied: the listing is kept.
    EXPECT_EQ(readFile(dir.path() / "cmpres.bak"), "old listing");
    EXPECT_EQ(host.calls.back(), "enableStart");
    // The message comes before the start button is enabled again, which is the last call.
    EXPECT_EQ(host.calls[host.calls.size() - 2], "messageBox " +
                                                     std::string(compiler::kCheckCaption) + " | " +
                                                     std::string(compiler::kCannotCreateText));
    // The check ended before it first let the host process input.
    EXPECT_EQ(host.yields, 0u);
}

TEST(OutputFiles, ListingThatCannotBeCreatedLeavesTheOldProgram) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "cmpres.bak");
    writeFile(dir.path() / "cmpres8.dat", "old program");
    RecordingHost host(dir.path());
    // An empty document is enough, since the failure comes before any item matters.
    EXPECT_EQ(check(host, Document{}).outcome, CheckOutcome::CannotCreate);
    EXPECT_EQ(readFile(dir.path() / "cmpres8.dat"), "old program");
    EXPECT_EQ(host.log.size(), 1u);
}

TEST(OutputFiles, MissingFolderCannotBeCreated) {
    TempDir dir;
    RecordingHost host(dir.path() / "missing");
    EXPECT_EQ(check(host, Document{}).outcome, CheckOutcome::CannotCreate);
    EXPECT_TRUE(host.startEnabled);
}

// Lets writes fail with EFBIG past `limit` bytes per file, as a full disk would.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit) {
        // The default action of SIGXFSZ ends the process. It has to be ignored before the limit is
        // lowered, so that a write past the limit returns an error instead.
        old_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit l = saved_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without privileges.
        l.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &l);
    }
    // Undoes the steps in reverse: the limit goes first, so the signal is still ignored for as
    // long as the low limit holds.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_);
    }

private:
    rlimit saved_{};
    void (*old_)(int) = nullptr;
};

TEST(OutputFiles, WriteFailingMidwayEndsTheCheckWithMatchingFiles) {
    // The first two limits stop the program file and the third the listing, so both kinds of
    // failure are run.
    for (rlim_t limit : {rlim_t{1000}, rlim_t{4093}, rlim_t{20001}}) {
        SCOPED_TRACE(limit);
        TempDir dir;
        RecordingHost host(dir.path());
        compiler::CheckResult r;
        {
            // The limit holds for every file the process writes, so it is lifted before the
            // results are read and reported.
            FileSizeLimit fsize(limit);
            r = check(host, longDocument());
        }
        EXPECT_EQ(r.outcome, CheckOutcome::WriteFailed);
        const std::string program = readFile(dir.path() / "cmpres8.dat");
        const std::string listing = readFile(dir.path() / "cmpres.bak");
        EXPECT_LE(listing.size(), limit);
        // Without this, two empty files would count as matching.
        EXPECT_FALSE(program.empty());
        EXPECT_EQ(listedBytes(listing), program);
        // Keeps the index below from wrapping round under zero. The last four calls are the
        // failure, then the three compared at the end of the loop.
        ASSERT_GE(host.calls.size(), 4u);
        EXPECT_EQ(host.calls[host.calls.size() - 4].rfind("failure ", 0), 0u);
        // The program fails first while it is the file that crosses the limit.
        const std::string file = limit < 5000 ? "cmpres8.dat" : "cmpres.bak";
        // The cause in the windows' words, not the system's English.
        EXPECT_EQ(host.calls[host.calls.size() - 4],
                  "failure Ошибка записи файла результата проверки исходного текста «" +
                      (dir.path() / file).string() + "»: файл слишком велик.");
        EXPECT_EQ(std::vector<std::string>(host.calls.end() - 3, host.calls.end()),
                  (std::vector<std::string>{"enableStart", "front", "short"}));
    }
}

// A file that takes `room` bytes and then fails.
class FakeFile : public compiler::OutputFile {
public:
    FakeFile(std::string name, std::size_t room) : path_(std::move(name)), room_(room) {}
    const std::filesystem::path& path() const override { return path_; }
    std::size_t write(std::string_view bytes, int& error) override {
        // Takes what still fits. With room 7, content 5 and 4 bytes offered, n is min(4, 7 - 5) =
        // 2 and the error is ENOSPC. The inner min keeps the unsigned subtraction from wrapping.
        const std::size_t n = std::min(bytes.size(), room_ - std::min(room_, content.size()));
        content.append(bytes.substr(0, n));
        if (n < bytes.size())
            error = ENOSPC;
        return n;
    }
    // Shrinking gives the room back, so a later write can succeed again.
    void truncate(std::uint64_t size) override { content.resize(size); }
    int close() override { return 0; }

    std::string content;

private:
    std::filesystem::path path_;
    std::size_t room_;
};

// Writes the same items as a check would and fails on the way.
void writeItems(compiler::PairedOutput& out) {
    // The writer feeds both sinks from the same calls, so program and listing describe the same
    // items.
    effectprogram::ProgramWriter w(out.programSink(), out.listingSink());
    w.leadIn();
    out.commit();
    w.outputEffectOpened(3);
    w.text("Hello, world");
    w.imageHeader(20);
    for (int i = 0; i < 20; ++i)
        w.imageColumn(static_cast<std::uint8_t>(i), i == 19);
    w.setting(0x1F, 2);
    // No further commit comes before close, so a failure can fall before the first commit, between
    // the two, or in the closing bytes.
    out.commit();
    w.recordClosed(effectprogram::CloseReason::DocumentEnd, effectprogram::RecordState::TextPut);
    w.programEnd();
    w.pressure(1);
    w.humidity(2);
    out.close();
}

TEST(PairedOutput, KeepsTheListingInStepWhicheverFileFails) {
    // Runs 8 * 9 = 72 pairs of sizes; only 1000 with 5000 has room for everything.
    for (std::size_t programRoom : {0u, 1u, 2u, 3u, 7u, 20u, 41u, 1000u}) {
        for (std::size_t listingRoom : {0u, 5u, 8u, 9u, 10u, 50u, 123u, 200u, 5000u}) {
            SCOPED_TRACE(std::to_string(programRoom) + " " + std::to_string(listingRoom));
            FakeFile program("p", programRoom);
            FakeFile listing("l", listingRoom);
            compiler::PairedOutput out(program, listing);
            bool failed = false;
            try {
                writeItems(out);
            } catch (const compiler::OutputFileError&) {
                failed = true;
            }
            EXPECT_EQ(failed, programRoom < 1000 || listingRoom < 5000);
            // Compared while out is still alive, so the files must already agree when the
            // exception leaves it, not only after its destructor.
            EXPECT_EQ(listedBytes(listing.content), program.content);
        }
    }
}

} // namespace
} // namespace lum::test
