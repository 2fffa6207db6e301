#include "editor/document/abc_file.h"
#include "editor/recovery/recovery_writer.h"
#include "tests/recovery/fake_document.h"
#include "tests/support/test_files.h"

#include <atomic>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lum::recovery {
namespace {

namespace fs = std::filesystem;

// Something the writing of a copy may throw that is neither a RecoveryError
// nor a lack of memory: another library's own type.
struct ForeignFault {};

// The text of a copy that fails as the test says, else the real one.
struct TextThatFails {
    std::atomic<int> failures = 0;

    RecoveryWriter::CopyText text() {
        return [this](const document::Document& doc) -> std::string {
            if (failures > 0) {
                --failures;
                throw ForeignFault{};
            }
            return document::serializeDocument(doc);
        };
    }
};

TEST(RecoveryWriter, AnUnexpectedFaultIsAFailedWriteAndTheWriterGoesOn) {
    lum::test::TempDir temp;
    TextThatFails failing;
    failing.failures = 1;
    RecoveryWriter writer(RecoveryCopy::create(temp.path()), failing.text());
    std::vector<std::string> told;
    writer.setFailureListener([&told](const std::optional<RecoveryError>& failure) {
        told.push_back(failure ? "failed" : "written");
    });
    const fs::path copyFile = temp.path() / (writer.id() + ".abc");

    writer.write(fakes::richDocument("a"), {});
    writer.waitIdle();
    EXPECT_TRUE(writer.lastFailure().has_value());
    EXPECT_FALSE(fs::exists(copyFile));

    writer.write(fakes::richDocument("ab"), {});
    writer.waitIdle();
    EXPECT_FALSE(writer.lastFailure().has_value());
    EXPECT_EQ(told, (std::vector<std::string>{"failed", "written"}));
    const document::Document copied = document::loadDocument(copyFile);
    EXPECT_EQ(std::get<document::TextItem>(copied.paragraphs.at(0).items.at(1)).text, "ab");
}

TEST(RecoveryWriter, AListenerThatThrowsEndsOnlyTheWriting) {
    // The writer's thread is gone, but nobody waiting for it waits for ever
    // and the editor goes on.
    lum::test::TempDir temp;
    TextThatFails failing;
    failing.failures = 1;
    RecoveryWriter writer(RecoveryCopy::create(temp.path()), failing.text());
    writer.setFailureListener([](const std::optional<RecoveryError>&) { throw ForeignFault{}; });
    writer.write(fakes::richDocument("a"), {});
    writer.waitIdle();
    writer.write(fakes::richDocument("ab"), {});
    writer.waitIdle();
    EXPECT_TRUE(writer.lastFailure().has_value());
}

} // namespace
} // namespace lum::recovery
