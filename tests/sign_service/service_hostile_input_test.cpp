// The service given files that are not what they claim: a values file far
// too large or a FIFO, a schedule or a document that is a link to an endless
// device, a document reached through a link another user planted in a
// shared folder. Each is refused with a line in the log; what was read
// before stays in use, and nothing waits, crashes or takes the memory.
#include "service/runner/schedule_file.h"
#include "service/runner/sign_service.h"
#include "tests/sign_service/fake_sign_link.h"
#include "tests/support/test_files.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lum::service {
namespace {

namespace fs = std::filesystem;
using test::FakeSignLink;
using test::TempDir;
using test::writeFile;

constexpr uid_t kNobody = 65534;

std::string Document(const std::string& items) {
    return R"({"format": "lumcraft8-source", "version": 1, "paragraphs": [{"items": [)"
           R"({"type": "marker", "class": "TEffectComboBox", "selected": 1}, )" +
           items + "]}]}";
}

long PeakKilobytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

class ServiceHostileInputTest : public ::testing::Test {
protected:
    // A schedule in `folder` with one sign "hall" playing `document`, and
    // the values file fields.json.
    void WriteSchedule(const fs::path& folder, const std::string& document) {
        fs::create_directories(folder);
        schedule = folder / "schedule.toml";
        writeFile(schedule, "[signs.hall]\nport = \"/dev/ttyS1\"\n[data]\nfile = \"fields.json\"\n"
                            "[[show]]\ndocument = \"" +
                                document + "\"\nsigns = [\"hall\"]\n");
        values = folder / "fields.json";
        writeFile(values, R"({"usd": "92,50"})");
    }

    bool Begin() {
        state =
            std::make_unique<StateStore>(dir.path() / "state.sqlite", StateStore::Access::Writer);
        ServiceSetup setup;
        setup.scheduleFile = schedule;
        setup.load = LoadScheduleFile;
        setup.state = state.get();
        setup.clock = &clock;
        setup.link = signs.Link();
        setup.log = &log;
        service = std::make_unique<SignService>(setup);
        return service->Start();
    }
    void Settle() {
        for (;;) {
            service->Step();
            if (!service->Busy())
                return;
            ASSERT_TRUE(test::WaitUntil([&] { return !service->Transferring(); }, [] {}));
        }
    }
    TempDir dir;
    fs::path schedule;
    fs::path values;
    SimulatedClock clock{TimeOfLocal({2027, 1, 4, 8, 0, 0})};
    FakeSignLink signs{clock};
    std::ostringstream log;
    std::unique_ptr<StateStore> state;
    std::unique_ptr<SignService> service;
};

TEST_F(ServiceHostileInputTest, AValuesFileOfFiftyMegabytesIsRefusedAndTheOldValuesStay) {
    WriteSchedule(dir.path() / "signs", "price.abc");
    writeFile(dir.path() / "signs" / "price.abc",
              Document(R"({"type": "field", "name": "usd", "style": 0})"));
    ASSERT_TRUE(Begin()) << log.str();
    Settle();
    ASSERT_EQ(signs.Programs().size(), 1u) << log.str();

    // Sparse: it takes no room on the disk, but says 50 MB. After it the
    // service reads everything again as a reload does: the document
    // compiles with the values read before, so the sign is sent nothing new.
    fs::resize_file(values, 50u * 1024 * 1024);
    const long peak = PeakKilobytes();
    service->ValuesChanged();
    service->Reload();
    Settle();
    EXPECT_LT(PeakKilobytes() - peak, 50 * 1024) << "the file was read into memory";
    EXPECT_EQ(signs.Programs().size(), 1u) << log.str();
    EXPECT_NE(log.str().find("fields.json: larger than 1048576 bytes; the values read before stay "
                             "in use"),
              std::string::npos)
        << log.str();
    EXPECT_EQ(log.str().find("no value"), std::string::npos) << log.str();
}

TEST_F(ServiceHostileInputTest, AValuesFileThatIsAFifoIsRefusedWithoutWaitingForAWriter) {
    WriteSchedule(dir.path() / "signs", "price.abc");
    writeFile(dir.path() / "signs" / "price.abc",
              Document(R"({"type": "field", "name": "usd", "style": 0})"));
    ASSERT_TRUE(Begin()) << log.str();
    Settle();
    fs::remove(values);
    ASSERT_EQ(::mkfifo(values.c_str(), 0600), 0);
    service->ValuesChanged();
    service->Reload();
    Settle();
    EXPECT_EQ(signs.Programs().size(), 1u) << log.str();
    EXPECT_NE(log.str().find("fields.json: not a regular file; the values read before stay in use"),
              std::string::npos)
        << log.str();
}

TEST_F(ServiceHostileInputTest, AScheduleThatIsALinkToDevZeroIsRefused) {
    fs::create_directories(dir.path() / "signs");
    schedule = dir.path() / "signs" / "schedule.toml";
    fs::create_symlink("/dev/zero", schedule);
    EXPECT_FALSE(Begin());
    EXPECT_NE(log.str().find("not a regular file"), std::string::npos) << log.str();
    EXPECT_TRUE(signs.Programs().empty());
}

TEST_F(ServiceHostileInputTest, ADocumentThatIsALinkToDevZeroIsNotSent) {
    WriteSchedule(dir.path() / "signs", "zero.abc");
    fs::create_symlink("/dev/zero", dir.path() / "signs" / "zero.abc");
    ASSERT_TRUE(Begin()) << log.str();
    Settle();
    EXPECT_TRUE(signs.Programs().empty());
    EXPECT_NE(log.str().find("zero.abc: not a regular file, not a document; the sign keeps what "
                             "it holds"),
              std::string::npos)
        << log.str();
}

// The schedule lives in a shared folder (sticky, writable by everyone, as
// /tmp) and names "../docs/price.abc"; "docs" there is a link. Another
// user's link is not followed; the service's own is.
class SharedFolderDocumentTest : public ServiceHostileInputTest,
                                 public ::testing::WithParamInterface<bool> {};

TEST_P(SharedFolderDocumentTest, IsReadThroughALinkOnlyWhenTheLinkIsTheServicesOwn) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user takes root";
    const bool linkOfNobody = GetParam();
    const fs::path shared = dir.path() / "shared";
    WriteSchedule(shared / "signs", "../docs/price.abc");
    fs::create_directories(dir.path() / "elsewhere");
    writeFile(dir.path() / "elsewhere" / "price.abc", Document(R"({"type": "text", "text": "A"})"));
    fs::create_symlink(dir.path() / "elsewhere", shared / "docs");
    ASSERT_EQ(::lchown((shared / "docs").c_str(), linkOfNobody ? kNobody : 0, 0), 0);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);

    ASSERT_TRUE(Begin()) << log.str();
    Settle();
    if (linkOfNobody) {
        EXPECT_TRUE(signs.Programs().empty());
        EXPECT_NE(log.str().find("price.abc: cannot read: Permission denied; the sign keeps what "
                                 "it holds"),
                  std::string::npos)
            << log.str();
    } else {
        EXPECT_EQ(signs.Programs().size(), 1u) << log.str();
    }
}

INSTANTIATE_TEST_SUITE_P(Owners, SharedFolderDocumentTest, ::testing::Values(true, false),
                         [](const auto& info) {
                             return std::string(info.param ? "another_users_link"
                                                           : "the_services_own_link");
                         });

} // namespace
} // namespace lum::service
