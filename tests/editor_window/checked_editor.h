#pragma once

#include "editor/calibration/window/form6.h"
#include "editor/compiler/compiler.h"
#include "editor/compiler/console_host.h"
#include "editor/compiler/window/form3.h"
#include "editor/document/document.h"
#include "editor/document/document_items.h"
#include "editor/window/form1.h"
#include "tests/support/fake_editor_prompts.h"
#include "tests/support/test_files.h"

#include <filesystem>
#include <sstream>
#include <string>

// The main window with its check window, as the editor's tests of the check
// set them up, and the program a check of a document writes.
namespace lum::editor::test {

// The editor and its check window, writing into a folder of the test's own.
struct CheckedEditorWindows {
    CheckedEditorWindows() { form.setCheckWindow(&form3); }

    lum::test::TempDir dir;
    FakePrompts prompts;
    TForm1 form{prompts};
    calibration::TForm6 form6{dir.path(), &form};
    compiler::TForm3 form3{form, form6, dir.path(), &form};
};

// The program file lumtool writes for `doc`, checked into `folder`.
inline std::string programOf(const document::Document& doc, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const document::DocumentItems items(doc);
    std::ostringstream log;
    compiler::ConsoleHost host(log, folder, {"0", "0"});
    compiler::Compiler(host).start(items);
    return lum::test::readFile(folder / "cmpres8.dat");
}

} // namespace lum::editor::test
