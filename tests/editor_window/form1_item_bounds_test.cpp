/*
 * Saves small documents, opens and checks each in the editor, and compares the files written with
 * those of the console compiler reading the same saved file. The cases differ only in the text
 * items after the opening effect marker. A separate test works on the editing area alone and shows
 * when the borders between loaded items hold and when typing changes an item.
 */
#include "editor/area/rich_view_edit.h"
#include "editor/calibration/window/form6.h"
#include "editor/compiler/compiler.h"
#include "editor/compiler/console_host.h"
#include "editor/compiler/window/form3.h"
#include "editor/document/abc_file.h"
#include "editor/document/document_items.h"
#include "editor/window/form1.h"
#include "tests/support/fake_editor_prompts.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

// A file opened in the editor and checked there gives the files `lumtool
// compile` gives for it: the editing area keeps the file's text items apart
// even where two neighbours share a style.
namespace lum::editor {
namespace {

using effectprogram::MarkerKind;
using namespace document;

// A case is a name for the test report and a function that extends the document, so each row
// states only the items it is about.
struct BoundsCase {
    std::string name;
    std::function<void(Document&)> texts; // appended after an output effect
};
LUM_TEST_NAMED_ROWS(BoundsCase)

const std::vector<BoundsCase> kCases = {
    {"two neighbours of one style",
     [](Document& d) {
         d.append(TextItem{"ab", 0});
         d.append(TextItem{"cd", 0});
     }},
    {"an empty text item between them",
     [](Document& d) {
         d.append(TextItem{"ab", 0});
         // An item without characters leaves nothing visible in the area, yet the files written
         // must still match.
         d.append(TextItem{"", 0});
         d.append(TextItem{"cd", 0});
     }},
    {"a style number the table does not hold",
     [](Document& d) {
         d.append(TextItem{"ab", 0});
         // Index 7 is beyond the style table of this new document; both routes have to treat such
         // a number alike.
         d.append(TextItem{"cd", 7});
     }},
    {"inverse neighbours before a later marker",
     [](Document& d) {
         // The style is looked up or added once and its index used twice, so the neighbours share
         // one style and only their item border separates them.
         const int inverse = d.textStyleFor(image::kBlack, image::kRed);
         d.append(TextItem{"ab", inverse});
         d.append(TextItem{"cd", inverse});
         d.append(MarkerItem::standard(MarkerKind::Pause, 2));
         d.append(TextItem{"ef", 0});
     }},
};

class OpenedAndChecked : public ::testing::TestWithParam<BoundsCase> {
protected:
    // The order matters: form takes prompts, and form6 and form3 take the form. Members are
    // destroyed in reverse, so both windows go before the form they point to.
    lum::test::TempDir dir;
    test::FakePrompts prompts;
    TForm1 form{prompts};
    calibration::TForm6 form6{dir.path(), &form};
    compiler::TForm3 form3{form, form6, dir.path(), &form};
};

TEST_P(OpenedAndChecked, WritesWhatLumtoolCompileWrites) {
    Document doc;
    // Without an output effect in front, the text that follows would make the check fail before
    // any files could be compared.
    doc.append(MarkerItem::standard(MarkerKind::Effect, 0));
    GetParam().texts(doc);
    const auto file = dir.path() / "neighbours.abc";
    saveDocument(doc, file);

    form.setCheckWindow(&form3);
    // Open asks for a path while it runs, so the answer is queued first.
    prompts.openChoices.push_back(file);
    form.mitOpenClick();
    form.menuCheckTextClick();
    ASSERT_TRUE(form3.lastCheckSucceeded());

    // What lumtool compile does with the file.
    const auto reference = dir.path() / "reference";
    std::filesystem::create_directory(reference);
    // Loaded again from disk instead of reusing doc, so both routes start from the same bytes.
    const Document loaded = loadDocument(file);
    const DocumentItems items(loaded);
    std::ostringstream log;
    compiler::ConsoleHost host(log, reference, {"0", "0"});
    ASSERT_EQ(compiler::Compiler(host).start(items).outcome, compiler::CheckOutcome::Completed);
    for (const char* name : {"cmpres8.dat", "cmpres.bak"})
        EXPECT_EQ(lum::test::readFile(dir.path() / name), lum::test::readFile(reference / name))
            << name;
}

INSTANTIATE_TEST_SUITE_P(TextNeighbours, OpenedAndChecked, ::testing::ValuesIn(kCases),
                         lum::test::caseName);

// The kept bounds last only until the user edits there: typed text joins the
// item it is typed into or beside.
TEST(LoadedTextItems, StaySeparateUntilTextIsTypedBesideThem) {
    Document doc;
    doc.append(TextItem{"ab", 0});
    doc.append(TextItem{"cd", 0});
    TRichViewEdit area;
    area.loadDocument(doc);
    // Reads the first paragraph afresh on each call. An item that is not text would make std::get
    // throw and fail the test.
    const auto texts = [&area] {
        std::vector<std::string> out;
        const Document shown = area.toDocument();
        for (const Item& item : shown.paragraphs.at(0).items)
            out.push_back(std::get<TextItem>(item).text);
        return out;
    };
    EXPECT_EQ(texts(), (std::vector<std::string>{"ab", "cd"}));
    QTextCursor c = area.textCursor();
    // Position 1 lies between "a" and "b", so "x" splits no item and gives "axb". The cursor is a
    // copy and takes effect only through setTextCursor.
    c.setPosition(1);
    area.setTextCursor(c);
    QTest::keyClicks(&area, "x");
    EXPECT_EQ(texts(), (std::vector<std::string>{"axb", "cd"}));
    // Position 3 is the border between "axb" and "cd". The letter joins the item before it, giving
    // "axby", and "cd" stays separate.
    c.setPosition(3);
    area.setTextCursor(c);
    QTest::keyClicks(&area, "y");
    EXPECT_EQ(texts(), (std::vector<std::string>{"axby", "cd"}));
}

} // namespace
} // namespace lum::editor
