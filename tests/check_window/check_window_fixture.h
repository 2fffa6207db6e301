#pragma once

#include "editor/calibration/window/form6.h"
#include "editor/compiler/window/form3.h"
#include "editor/document/document.h"
#include "tests/support/fake_checked_editor.h"
#include "tests/support/named_case.h"
#include "tests/support/test_files.h"

#include <QString>
#include <QTextEdit>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lum::test {

// One message box the window asked for.
struct Prompt {
    QWidget* owner;
    QString caption;
    QString text;
};

// A check window over a fake editor, writing into a temporary folder, with
// its message boxes recorded instead of shown.
struct CheckWindowRig {
    explicit CheckWindowRig(document::Document document, std::filesystem::path output = {})
        : doc(std::move(document)), editor(doc),
          outputFolder(output.empty() ? dir.path() : std::move(output)) {
        form.setErrorPrompt([this](QWidget* owner, const qtui::ErrorMessage& message) {
            prompts.push_back({owner, message.caption, message.text});
        });
        QObject::connect(&form, &compiler::TForm3::checkFinished,
                         [this](bool succeeded) { finished.push_back(succeeded); });
    }

    std::string program() const { return readFile(outputFolder / "cmpres8.dat"); }
    std::string logText() const { return form.RichView1->toPlainText().toStdString(); }
    std::string selectedText() const {
        return form.RichView1->textCursor().selectedText().toStdString();
    }

    TempDir dir;
    document::Document doc; // the editor's items point into it
    FakeCheckedEditor editor;
    std::filesystem::path outputFolder;
    calibration::TForm6 calibration{dir.path()};
    compiler::TForm3 form{editor, calibration, outputFolder};
    std::vector<Prompt> prompts;
    std::vector<bool> finished;
};

// The example documents, one row each, named after the file: the checks
// that compare the window's files with lumtool's or across languages run
// over all of them.
inline std::vector<Named<std::string>> exampleDocuments() {
    std::vector<Named<std::string>> rows;
    for (const auto& entry : std::filesystem::directory_iterator(LUM_EXAMPLES_DIR)) {
        if (entry.path().extension() == ".abc")
            rows.push_back({entry.path().stem().string(), entry.path().filename().string()});
    }
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    return rows;
}

} // namespace lum::test
