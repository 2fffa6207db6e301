// The ways an editor ends, each in a process of its own: what the next start
// finds in the recovery folder.
#include "editor/document/abc_file.h"
#include "editor/recovery/recovery_keeper.h"
#include "tests/recovery/fake_document.h"
#include "tests/recovery/take_orphans.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lum::recovery {
namespace {

namespace fs = std::filesystem;

enum class Ending {
    KilledWhileModified, // SIGKILL with unsaved changes in the copy
    ClosedWithNo,        // closed normally, "Нет" to saving
    SavedThenKilled,     // saved, then SIGKILL
    Running,             // still running with unsaved changes
};

// An editor in a child process: types `text`, lets the copy be written, then
// ends as told (or waits to be killed). Returns its pid once it is there.
pid_t startEditor(const fs::path& folder, const std::string& text, Ending ending) {
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid != 0) {
        ::close(ready[1]);
        char c = 0;
        const bool ok = ::read(ready[0], &c, 1) == 1;
        ::close(ready[0]);
        return ok ? pid : -1;
    }
    ::close(ready[0]);
    {
        Clock::time_point now{};
        fakes::FakeDocument doc;
        RecoveryKeeper keeper(doc, RecoveryCopy::create(folder), [&now] { return now; });
        doc.modified = true;
        doc.doc = fakes::richDocument(text);
        doc.file = folder.parent_path() / (text + ".abc");
        keeper.changed();
        now += kLatest;
        keeper.tick();
        keeper.writer().waitIdle();
        if (ending == Ending::SavedThenKilled) {
            doc.modified = false;
            keeper.settled();
        } else if (ending == Ending::ClosedWithNo) {
            keeper.close();
        }
        keeper.writer().waitIdle();
        (void)::write(ready[1], "r", 1);
        if (ending == Ending::ClosedWithNo)
            ::_exit(0);
        for (;;)
            ::pause();
    }
}

void kill9(pid_t pid) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

struct EndingCase {
    std::string name;
    std::vector<Ending> editors; // editor i types "text<i>"
    std::vector<int> offered;    // the editors whose documents the next start offers
};
LUM_TEST_NAMED_ROWS(EndingCase)

class EditorEndingsTest : public ::testing::TestWithParam<EndingCase> {};

TEST_P(EditorEndingsTest, TheNextStartOffersExactlyTheLostDocuments) {
    lum::test::TempDir temp;
    const fs::path folder = recoveryFolder(temp.path());
    std::vector<pid_t> running;
    for (std::size_t i = 0; i < GetParam().editors.size(); ++i) {
        const Ending ending = GetParam().editors[i];
        const pid_t pid = startEditor(folder, "text" + std::to_string(i), ending);
        ASSERT_GT(pid, 0);
        if (ending == Ending::ClosedWithNo)
            ::waitpid(pid, nullptr, 0);
        else if (ending == Ending::Running)
            running.push_back(pid);
        else
            kill9(pid);
    }
    std::vector<std::pair<fs::path, std::string>> livingCopies;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".abc")
            livingCopies.emplace_back(entry.path(), lum::test::readFile(entry.path()));

    std::vector<RecoveryCopy> orphans = fakes::takeAllOrphans(folder);
    std::vector<int> offered;
    for (const RecoveryCopy& copy : orphans) {
        const document::Document restored = document::loadDocument(copy.copyFile());
        const std::string text =
            std::get<document::TextItem>(restored.paragraphs.at(0).items.at(1)).text;
        offered.push_back(std::stoi(text.substr(4)));
        EXPECT_EQ(restored, fakes::richDocument(text));
        EXPECT_EQ(copy.documentFile(), temp.path() / (text + ".abc"));
    }
    std::sort(offered.begin(), offered.end());
    EXPECT_EQ(offered, GetParam().offered);

    // Taking the orphans touched no running editor's copy.
    for (RecoveryCopy& copy : orphans)
        copy.removeAll();
    std::size_t untouched = 0;
    for (const auto& [file, bytes] : livingCopies)
        untouched += fs::exists(file) && lum::test::readFile(file) == bytes;
    EXPECT_EQ(untouched, running.size());
    for (pid_t pid : running)
        kill9(pid);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorEndingsTest,
    ::testing::Values(EndingCase{"killed while modified", {Ending::KilledWhileModified}, {0}},
                      EndingCase{"closed normally with No", {Ending::ClosedWithNo}, {}},
                      EndingCase{"saved then killed", {Ending::SavedThenKilled}, {}},
                      EndingCase{"two editors of which one is killed",
                                 {Ending::Running, Ending::KilledWhileModified},
                                 {1}},
                      EndingCase{"two editors both killed",
                                 {Ending::KilledWhileModified, Ending::KilledWhileModified},
                                 {0, 1}}),
    lum::test::caseName);

} // namespace
} // namespace lum::recovery
