/*
 * Follows a field item through the editor: its name is inserted as an item of its own, its value
 * comes from fields.json, and the check compiles that value in its place. The fake prompts supply
 * the name and the edited values, so they must be set before the command that asks for them. The
 * main window tests share one set of windows and a temporary folder; the last test drives the
 * values dialog alone.
 */
#include "editor/area/rich_view_edit.h"
#include "editor/calibration/window/form6.h"
#include "editor/compiler/compiler.h"
#include "editor/compiler/console_host.h"
#include "editor/compiler/window/form3.h"
#include "editor/document/abc_file.h"
#include "editor/document/document_items.h"
#include "editor/window/field_values_dialog.h"
#include "editor/window/form1.h"
#include "tests/editor_window/checked_editor.h"
#include "tests/support/fake_editor_prompts.h"
#include "tests/support/test_files.h"

#include <QAction>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <sstream>

// The wiring of field items in the main window: the insert command, the
// values window, and the check reading the values.
namespace lum::editor {
namespace {

using effectprogram::MarkerKind;

class Form1FieldsTest : public ::testing::Test, protected test::CheckedEditorWindows {
protected:
    void SetUp() override {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // Needs a document whose last paragraph holds an item, since back() on an empty vector is
    // undefined.
    document::Item lastItem() const {
        const document::Document doc = form.rve->toDocument();
        return doc.paragraphs.back().items.back();
    }
};

TEST_F(Form1FieldsTest, InsertFieldPutsTheNameInTheStyleTypedTextTakes) {
    // The names offered by the insert command come from this file's keys; its values do not show
    // up in the prompt.
    lum::test::writeFile(dir.path() / "fields.json", R"({"eur": "1", "usd": "2"})");
    form.setFieldValuesFolder(dir.path());
    QTest::keyClicks(form.rve, "A");
    form.clea(); // black on red from here on
    // Read before the insertion, so the test compares the field with the style in force at that
    // moment and not with one the insertion may have set.
    const int chosen = form.rve->currentTextStyle();
    prompts.fieldName = "usd";
    form.mitInsertField->trigger();
    EXPECT_EQ(prompts.knownFieldNames, (std::vector<std::string>{"eur", "usd"}));
    const document::Item last = lastItem();
    const auto* field = std::get_if<document::FieldItem>(&last);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->name, "usd");
    EXPECT_EQ(field->style, chosen);
    // A field's style is an index into the area's style table, so the colours have to be looked up
    // there.
    const document::TextStyle& style =
        form.rve->textStyles()[static_cast<std::size_t>(field->style)];
    EXPECT_EQ(style.color, image::kBlack);
    EXPECT_EQ(style.background, image::kRed);

    // One undo takes the whole field away and leaves the typed "A" as the last item, which keeps
    // lastItem valid.
    form.rve->undo();
    EXPECT_FALSE(std::holds_alternative<document::FieldItem>(lastItem()));
}

TEST_F(Form1FieldsTest, ANameOutsideTheAlphabetIsRefusedInRussian) {
    // The letters are Cyrillic; the refusal must mention lowercase Latin letters, and nothing may
    // be inserted.
    prompts.fieldName = "Курс";
    form.insertFieldClick();
    ASSERT_EQ(prompts.errors.size(), 1u);
    EXPECT_NE(prompts.errors[0].find("строчных латинских букв"), std::string::npos)
        << prompts.errors[0];
    // An empty document may have no paragraph or one without items. The first test also guards the
    // index in the second.
    EXPECT_TRUE(form.rve->toDocument().paragraphs.empty() ||
                form.rve->toDocument().paragraphs[0].items.empty());
}

TEST_F(Form1FieldsTest, TheValuesWindowWritesFieldsJsonAndTheCheckCompilesThem) {
    form.setFieldValuesFolder(dir.path());
    form.insertAction(MarkerKind::Effect)->trigger();
    prompts.fieldName = "usd";
    form.insertFieldClick();

    form.menuCheckTextClick();
    EXPECT_FALSE(form3.lastCheckSucceeded()); // no value yet

    // Stands for what the user leaves in the values window. The command must both write it to the
    // file and make it the form's current values, which the next two checks tell apart.
    prompts.editedFieldValues = document::FieldValues{{"usd", "92,50"}};
    form.mitFieldValues->trigger();
    EXPECT_EQ(document::loadFieldValues(dir.path() / "fields.json"), *prompts.editedFieldValues);
    EXPECT_EQ(form.fieldValues(), *prompts.editedFieldValues);

    form.menuCheckTextClick();
    EXPECT_TRUE(form3.lastCheckSucceeded());
    // The program of the same document with the value typed in.
    const auto reference = dir.path() / "reference";
    std::filesystem::create_directory(reference);
    document::Document typed = form.rve->toDocument();
    // The field was inserted last, so back() is the field. With it replaced by the plain text
    // "92,50", the program must come out byte for byte the same.
    typed.paragraphs.back().items.back() = document::TextItem{"92,50", 0};
    const document::DocumentItems items(typed);
    std::ostringstream log;
    compiler::ConsoleHost host(log, reference, {"0", "0"});
    ASSERT_EQ(compiler::Compiler(host).start(items).outcome, compiler::CheckOutcome::Completed);
    EXPECT_EQ(lum::test::readFile(dir.path() / "cmpres8.dat"),
              lum::test::readFile(reference / "cmpres8.dat"));
}

TEST_F(Form1FieldsTest, FieldsAreSavedAndOpenedAsFields) {
    prompts.fieldName = "eur";
    form.insertFieldClick();
    const auto saved = dir.path() / "message.abc";
    prompts.saveChoices.push_back(saved);
    ASSERT_TRUE(form.mitSaveClick());
    const document::Document doc = document::loadDocument(saved);
    EXPECT_TRUE(std::holds_alternative<document::FieldItem>(doc.paragraphs.back().items.back()));
    // New empties the area first, so the final comparison can only be met by what openFile read
    // from disk.
    form.mitNewClick();
    ASSERT_TRUE(form.openFile(saved));
    EXPECT_EQ(form.rve->toDocument().paragraphs, doc.paragraphs);
}

TEST(FieldValuesDialog, ShowsTheValuesAndTakesTheTableOnlyWhenEveryRowPasses) {
    TFieldValuesDialog dialog({{"eur", "99,10"}, {"usd", "92,50"}});
    QStringList refusals;
    // Collects refusals in place of a message window, which would wait for a user.
    dialog.errorPrompt = [&](QWidget*, const qtui::ErrorMessage& m) { refusals.append(m.text); };
    ASSERT_EQ(dialog.table->rowCount(), 2);
    EXPECT_EQ(dialog.table->item(1, 0)->text(), QStringLiteral("usd"));
    EXPECT_EQ(dialog.table->item(1, 1)->text(), QStringLiteral("92,50"));

    // Row 1 now repeats the name in row 0. Accepting must refuse it, leave the dialog's result at
    // Rejected and make the repeated row current, so that the user lands on the entry to change.
    dialog.table->item(1, 0)->setText(QStringLiteral("eur"));
    dialog.accept();
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_EQ(refusals[0], QStringLiteral("Поле eur указано дважды."));
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.table->currentRow(), 1);

    dialog.table->item(1, 0)->setText(QStringLiteral("rub"));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // After the rename both rows pass, and the value 92,50 stays with its row under the new name.
    EXPECT_EQ(dialog.values(), (document::FieldValues{{"eur", "99,10"}, {"rub", "92,50"}}));
}

} // namespace
} // namespace lum::editor
