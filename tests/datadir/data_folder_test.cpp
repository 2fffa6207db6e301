/*
 * Checks where the program keeps its data. chooseDataFolder is tested as a rule over made-up
 * surroundings, systemLocation and installedLocation tell whether a program folder belongs to an
 * installation, and dataFolder applies the choice to the real environment and creates the folder.
 * The tests that need real files work in temporary folders. Those of dataFolder also set an
 * environment variable, which has to be unset again.
 */
#include "common/datadir/data_folder.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace lum::datadir {
namespace {

struct Choice {
    Surroundings surroundings;
    std::string folder; // empty: no folder can be had
};

using Row = test::Named<Choice>;

class ChooseDataFolder : public testing::TestWithParam<Row> {};

TEST_P(ChooseDataFolder, FollowsTheRule) {
    const Choice& c = GetParam().value;
    if (c.folder.empty())
        EXPECT_THROW(chooseDataFolder(c.surroundings), DataFolderError);
    else
        EXPECT_EQ(chooseDataFolder(c.surroundings), std::filesystem::path(c.folder));
}

// A row gives the variable, the program folder, whether it is writable, XDG_DATA_HOME, HOME and
// whether the program is installed. The order pinned is a non-empty variable, a writable folder
// that is not an installed one, an absolute XDG_DATA_HOME, .local/share under HOME, and else an
// error. Root can write to /usr/bin, but as that folder is installed the data goes to
// /root/.local/share/lumcraft8.
const Row kChoices[] = {
    {"VariableWinsOverAWritableProgramFolder",
     {{"/srv/sign", "/home/u/lum", true, "/x", "/home/u"}, "/srv/sign"}},
    {"VariableWinsOverAnInstalledProgramFolder",
     {{"/srv/sign", "/usr/bin", true, "/x", "/home/u", true}, "/srv/sign"}},
    {"EmptyVariableCountsAsUnset", {{"", "/home/u/lum", true, {}, "/home/u"}, "/home/u/lum"}},
    {"WritableProgramFolder", {{{}, "/home/u/lum", true, "/x", "/home/u"}, "/home/u/lum"}},
    {"WritableInstalledProgramFolderAsRoot",
     {{{}, "/usr/bin", true, {}, "/root", true}, "/root/.local/share/lumcraft8"}},
    {"WritableInstalledProgramFolderWithXdgDataHome",
     {{{}, "/home/u/prefix/bin", true, "/home/u/data", "/home/u", true}, "/home/u/data/lumcraft8"}},
    {"XdgDataHomeWhenTheProgramFolderIsReadOnly",
     {{{}, "/usr/bin", false, "/home/u/data", "/home/u"}, "/home/u/data/lumcraft8"}},
    {"RelativeXdgDataHomeIsIgnored",
     {{{}, "/usr/bin", false, "data", "/home/u"}, "/home/u/.local/share/lumcraft8"}},
    {"HomeWhenXdgDataHomeIsUnset",
     {{{}, "/usr/bin", false, {}, "/home/u"}, "/home/u/.local/share/lumcraft8"}},
    {"NothingLeft", {{{}, "/usr/bin", false, {}, {}}, ""}},
};

INSTANTIATE_TEST_SUITE_P(Surroundings, ChooseDataFolder, testing::ValuesIn(kChoices),
                         test::caseName);

using Location = test::Named<std::pair<std::string, bool>>;

class SystemLocation : public testing::TestWithParam<Location> {};

TEST_P(SystemLocation, IsTheSystemsFoldersForPrograms) {
    EXPECT_EQ(systemLocation(GetParam().value.first), GetParam().value.second);
}

// Paths are judged with their dots resolved and by whole folder names: /home/../usr/bin is
// /usr/bin and counts, /usr/../home/u/bin is /home/u/bin and does not, and /usr2 merely starts
// with the same letters as /usr.
const Location kLocations[] = {
    {"UsrBin", {"/usr/bin", true}},
    {"UsrLocalBin", {"/usr/local/bin", true}},
    {"OptPrefix", {"/opt/lumcraft8/bin", true}},
    {"DotsLeadingIntoUsr", {"/home/../usr/bin", true}},
    {"ANameStartingLikeUsr", {"/usr2/bin", false}},
    {"ANameStartingLikeOpt", {"/optical/bin", false}},
    {"AHomeFolder", {"/home/u/lum", false}},
    {"DotsLeadingOutOfUsr", {"/usr/../home/u/bin", false}},
};

INSTANTIATE_TEST_SUITE_P(Folders, SystemLocation, testing::ValuesIn(kLocations), test::caseName);

// The build tree has share/lumcraft8/pictograms beside bin/ as an installed
// tree has; only the install's marker tells them apart.
TEST(InstalledLocation, IsTheBinFolderBesideTheInstallsMarker) {
    const test::TempDir dir;
    const std::filesystem::path share = dir.path() / "share" / std::string(kDataFolderName);
    std::filesystem::create_directories(share / "pictograms");
    std::filesystem::create_directories(dir.path() / "bin");
    EXPECT_FALSE(installedLocation(dir.path() / "bin"));
    // The marker is an empty file: its presence decides, not its contents.
    test::writeFile(share / std::string(kInstalledMarker), "");
    EXPECT_TRUE(installedLocation(dir.path() / "bin"));
    // share lies beside the same marker as bin does, so here it is the folder's own name that
    // rules it out.
    EXPECT_FALSE(installedLocation(dir.path() / "share"));
}

TEST(DataFolder, VariableFolderIsMadePrivateWhenMissing) {
    const test::TempDir dir;
    // Neither "a" nor "data" exists yet, so the missing parent has to be made too.
    const std::filesystem::path wanted = dir.path() / "a" / "data";
    ::setenv(std::string(kDataDirVariable).c_str(), wanted.c_str(), 1);
    // An EXPECT, because the variable holds for the whole process: an ASSERT leaving the test here
    // would skip the unsetenv and pass the folder on to later tests.
    EXPECT_EQ(dataFolder(), wanted);
    ::unsetenv(std::string(kDataDirVariable).c_str());
    struct stat st {};
    ASSERT_EQ(::stat(wanted.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode holds beside the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(DataFolder, AFileInTheWayIsReported) {
    const test::TempDir dir;
    test::writeFile(dir.path() / "file", "x");
    ::setenv(std::string(kDataDirVariable).c_str(), (dir.path() / "file").c_str(), 1);
    EXPECT_THROW(dataFolder(), DataFolderError);
    // EXPECT_THROW does not hand over the exception, so a second call is made to look inside it.
    try {
        dataFolder();
    } catch (const DataFolderError& e) {
        // The window names the folder and the cause from these.
        EXPECT_EQ(e.problem(), DataFolderProblem::NotAFolder);
        EXPECT_EQ(e.folder(), dir.path() / "file");
    }
    ::unsetenv(std::string(kDataDirVariable).c_str());
}

} // namespace
} // namespace lum::datadir
