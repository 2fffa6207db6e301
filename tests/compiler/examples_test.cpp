/*
 * Four builders make documents, and a table pairs each with the name of its stored file. One
 * parameterized test runs per row: it builds, loads, compares, saves a copy and compiles. The
 * stored file is compared both as a document and as bytes, so a change to a builder needs its file
 * regenerated as well.
 */
#include "editor/compiler/compiler.h"
#include "editor/document/abc_file.h"
#include "editor/document/document_items.h"
#include "tests/compiler/doc_builder.h"
#include "tests/compiler/recording_host.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <cstdlib>
#include <gtest/gtest.h>

// The bundled example documents are written by the builders below. With
// LUM_REGENERATE_EXAMPLES=1 in the environment the test writes them anew;
// otherwise it checks that the committed files are what the builders make,
// that they survive a load and a save unchanged, and that they compile
// without error.
namespace lum::test {
namespace {

const std::vector<std::uint8_t> kHeart = {0x60, 0xF0, 0xF8, 0x7C, 0xF8, 0xF0, 0x60};
const std::vector<std::uint8_t> kArrow = {0x18, 0x18, 0x18, 0x18, 0xFF, 0x7E, 0x3C, 0x18};

Document welcome() {
    DocBuilder b;
    b.effect(3).speed(9).text("Добро пожаловать!").pause(4);
    b.paragraph().clear(2).effect(2).columns(kHeart).text(" LumCraft8 ").columns(kHeart).pause(5);
    b.paragraph().clear(13).effect(16).inverse(" Светоряд 8 ").pause(4);
    b.paragraph().clear(21).effect(2).font(1).text("Сейчас ").info(0).pause(5).font(0);
    b.paragraph().clear(28).effect(19).text("До встречи!").pause(3).clear(1);
    return b.doc;
}

Document effectsTour() {
    DocBuilder b;
    for (int effect = 0; effect < 20; ++effect) {
        // Effects are numbered from 0 but labelled from 1, so effect 0 reads "Эффект 1" and effect
        // 19 "Эффект 20".
        b.paragraph().effect(effect).text("Эффект " + std::to_string(effect + 1)).pause(3);
        // With effects 0 to 19 the remainder is the effect number itself; it would wrap only from
        // 29 on.
        b.clear(effect % 29);
    }
    return b.doc;
}

Document clock() {
    DocBuilder b;
    b.effect(2).font(1).info(1).pause(7).clear(5);
    b.paragraph().effect(5).text("Дата: ").info(3).pause(5).clear(11);
    b.paragraph().effect(14).inverse(" ").info(4).inverse(" ").pause(5).clear(17);
    return b.doc;
}

Document pictures() {
    DocBuilder b;
    b.effect(3).speed(14);
    for (int i = 0; i < 4; ++i)
        b.columns(kArrow).text(" ");
    b.pause(3).clear(3);
    b.paragraph().effect(18).columns(kHeart).inverse(" Любовь ").columns(kHeart).pause(6);
    b.clear(26).pause(2).clear(23).pause(2).clear(19);
    return b.doc;
}

struct Example {
    // Joined to LUM_EXAMPLES_DIR to find the file, and cut at its first dot to name the test.
    const char* file;
    // A pointer and not a built Document, so that nothing is built before the test runs.
    Document (*build)();
};

// GoogleTest finds this by argument-dependent lookup and prints the file name for a failing
// parameter. It has to stay in the namespace of Example to be found.
void PrintTo(const Example& e, std::ostream* os) {
    *os << e.file;
}

const Example kExamples[] = {
    {"welcome.abc", welcome},
    {"effects_tour.abc", effectsTour},
    {"clock.abc", clock},
    {"pictures.abc", pictures},
};

class Examples : public ::testing::TestWithParam<Example> {};

TEST_P(Examples, RoundTripAndCompileClean) {
    const std::filesystem::path path = std::filesystem::path(LUM_EXAMPLES_DIR) / GetParam().file;
    const Document built = GetParam().build();
    // Only the presence of the variable counts, so a value of 0 regenerates too. The write comes
    // before the reads below, which then check the fresh file.
    if (std::getenv("LUM_REGENERATE_EXAMPLES"))
        document::saveDocument(built, path);

    const std::string stored = readFile(path);
    const Document loaded = document::loadDocument(path);
    // This comparison catches a builder and a file that differ in content; the next one catches a
    // file whose bytes are not what the serializer writes for that content.
    EXPECT_EQ(loaded, built);
    EXPECT_EQ(document::serializeDocument(loaded), stored);

    // The copy goes to a temporary folder, so the committed file is not written in an ordinary
    // run.
    TempDir dir;
    document::saveDocument(loaded, dir.path() / "copy.abc");
    EXPECT_EQ(readFile(dir.path() / "copy.abc"), stored);
    EXPECT_EQ(document::loadDocument(dir.path() / "copy.abc"), loaded);

    RecordingHost host(dir.path());
    compiler::Compiler check(host);
    // The loaded document is compiled, not the built one, so the check covers what a user opening
    // the file would get.
    const document::DocumentItems items(loaded);
    EXPECT_EQ(check.start(items).outcome, compiler::CheckOutcome::Completed);
    // Counted besides the outcome, so that an extra line logged by a check that still completes
    // fails the test.
    EXPECT_EQ(host.log.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Bundled, Examples, ::testing::ValuesIn(kExamples), [](const auto& info) {
    std::string name = info.param.file;
    // GoogleTest allows only letters, digits and underscores in these names, so "effects_tour.abc"
    // becomes "effects_tour".
    return name.substr(0, name.find('.'));
});

} // namespace
} // namespace lum::test
