/*
 * Checks one source document and writes the effect program and its listing. run loads the
 * document, the optional field values and the calibration texts, wraps them for the compiler and
 * lets it report through a console host on stderr. Faults in the call or in an input file end with
 * exit 2 before the compiler starts, which leaves exit 1 for errors in the document itself.
 */
#include "editor/calibration/sensor_ini.h"
#include "editor/compiler/compiler.h"
#include "editor/compiler/console_host.h"
#include "editor/document/abc_file.h"
#include "editor/document/document_items.h"
#include "editor/document/field_values.h"
#include "tools/lumtool/command.h"

#include <iostream>

namespace {

using namespace lum;

constexpr std::string_view kUsage =
    "usage: lumtool compile DOC.abc [--out-dir DIR] [--pressure TEXT] [--humidity TEXT]\n"
    "                       [--data FILE]\n"
    "\n"
    "Checks a source document as the editor's check command does and writes the\n"
    "effect program cmpres8.dat and its listing cmpres.bak into DIR (default: the\n"
    "current folder). The check's log lines go to stderr. The calibration texts\n"
    "default to those of DIR/sensor.ini, else \"0\". FILE holds the values of the\n"
    "document's fields, a JSON object of names to texts: {\"usd\": \"92,50\"}; a\n"
    "field with no value is an error in the document.\n"
    "\n"
    "exit status: 0 no error in the document; 1 an error in the document (the last\n"
    "two lines of stderr are \"item N\" and the error's log line); 2 a wrong call, or\n"
    "a file that cannot be read or written.\n";

int run(const std::vector<std::string>& args) {
    const tool::Args a = tool::parseArgs(args, {"--out-dir", "--pressure", "--humidity", "--data"});
    if (a.positional.size() != 1)
        throw tool::UsageError(a.positional.empty() ? "no document given"
                                                    : "only one document at a time");
    // The same folder serves twice: sensor.ini is read from it and the compiler's host is given
    // it.
    const std::string outDir = a.value("--out-dir").value_or(".");
    // An empty name would quietly mean the current folder.
    if (outDir.empty())
        throw tool::UsageError("--out-dir needs a folder name, not an empty text");
    const std::filesystem::path folder = outDir;

    document::Document doc;
    try {
        // A document that can't be loaded gives exit 2, not 1, since no check of its content has
        // taken place.
        doc = document::loadDocument(a.positional[0]);
    } catch (const document::DocumentError& e) {
        std::cerr << "lumtool compile: " << e.what() << "\n";
        return tool::kExitUsage;
    }

    // Stays empty without --data; a document that has fields then fails the check.
    document::FieldValues values;
    if (auto data = a.value("--data")) {
        if (data->empty())
            throw tool::UsageError("--data needs a file name, not an empty text");
        try {
            values = document::loadFieldValues(*data);
        } catch (const document::FieldValuesError& e) {
            std::cerr << "lumtool compile: " << e.what() << "\n";
            return tool::kExitUsage;
        }
    }

    // Read first, so that the options can replace each text on its own: with only --pressure
    // given, the humidity still comes from here.
    calibration::CalibrationTexts texts =
        calibration::readSensorIni(folder / calibration::kSensorIniName);
    // An option given with an empty text counts as given and replaces the text too.
    if (auto p = a.value("--pressure"))
        texts.pressure = *p;
    if (auto h = a.value("--humidity"))
        texts.humidity = *h;

    compiler::ConsoleHost host(std::cerr, folder, texts);
    compiler::Compiler check(host);
    const document::DocumentItems items(doc, values);
    const compiler::CheckResult result = check.start(items);
    // Turns the outcome into the exit code scripts rely on, so a new outcome needs a decision
    // here.
    switch (result.outcome) {
    case compiler::CheckOutcome::Completed:
        return tool::kExitOk;
    case compiler::CheckOutcome::Failed:
        return tool::kExitFailed;
    // The output files are the trouble here, not the document, hence exit 2 with the reason from
    // the result.
    case compiler::CheckOutcome::CannotCreate:
    case compiler::CheckOutcome::FolderBusy:
        std::cerr << "lumtool compile: " << result.fileProblem << "\n";
        return tool::kExitUsage;
    // Other outcomes also give exit 2, without a message from here.
    default:
        return tool::kExitUsage;
    }
}

// Command holds string_views and copies no text, so the texts given here must last as long as the
// program; string literals do.
const tool::CommandRegistrar reg{
    {"compile", "check a source document and write cmpres8.dat and cmpres.bak", kUsage, run}};

} // namespace
