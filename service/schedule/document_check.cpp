/*
 * Compiles documents in memory to learn whether they become a program, and turns what stops them
 * into text. The overload taking a path loads the file and passes it to the overload for a loaded
 * document, which runs the compiler. checkDocuments goes through the path overload and reports
 * what it finds show by show.
 */
#include "service/schedule/document_check.h"

#include "editor/compiler/compiler.h"
#include "editor/compiler/memory_host.h"
#include "editor/document/abc_file.h"
#include "editor/document/document_items.h"

#include <map>
#include <variant>

namespace lum::schedule {

CompiledDocument compileDocument(const std::filesystem::path& document,
                                 const document::FieldValues& values,
                                 const calibration::CalibrationTexts& calibration) {
    document::Document doc;
    try {
        doc = document::loadDocument(document);
    } catch (const document::DocumentError& e) {
        // `fields` stays empty on this path, since there is no document to collect names from.
        CompiledDocument out;
        out.problem = e.what(); // names the file
        return out;
    }
    return compileDocument(doc, document.string(), values, calibration);
}

CompiledDocument compileDocument(const document::Document& doc, const std::string& name,
                                 const document::FieldValues& values,
                                 const calibration::CalibrationTexts& calibration) {
    CompiledDocument out;
    // The names are collected before the check runs, so a document that fails to compile still
    // reports its fields.
    for (const document::Paragraph& p : doc.paragraphs)
        for (const document::Item& item : p.items)
            if (const auto* field = std::get_if<document::FieldItem>(&item))
                out.fields.insert(field->name);
    compiler::MemoryHost host(calibration);
    compiler::Compiler check(host);
    const document::DocumentItems items(doc, values);
    const compiler::CheckResult result = check.start(items);
    if (result.outcome == compiler::CheckOutcome::Completed) {
        out.program = host.takeProgram();
    } else if (result.outcome == compiler::CheckOutcome::Failed && result.error) {
        out.problem = name + ": item " + std::to_string(result.item) + ": " +
                      compiler::logLine(*result.error, result.field);
    } else {
        out.problem = name + ": the check did not complete";
    }
    return out;
}

LoadedValues loadValues(const Schedule& schedule) {
    LoadedValues out;
    if (!schedule.dataPath)
        return out;
    try {
        out.values = document::loadFieldValues(*schedule.dataPath);
    } catch (const document::FieldValuesError& e) {
        // The exception came before the assignment, so `values` is still empty when a fault is
        // set.
        out.fault = Fault{schedule.file, schedule.dataLine, "data.file", e.what()};
    }
    return out;
}

std::vector<Fault> checkDocuments(const Schedule& schedule, const document::FieldValues& values) {
    std::vector<Fault> faults;
    std::map<std::filesystem::path, std::string> problems; // each document checked once
    for (std::size_t i = 0; i < schedule.shows.size(); ++i) {
        const Show& show = schedule.shows[i];
        // An empty text is stored too, so a document that compiles is not compiled again for the
        // next show. Paths are compared as written: two spellings of one file count as two
        // documents.
        auto at = problems.find(show.documentPath);
        if (at == problems.end())
            at = problems
                     .emplace(show.documentPath, compileDocument(show.documentPath, values).problem)
                     .first;
        // Shows are counted from 1 in the message, so index 0 gives "show[1].document". Two shows
        // sharing a bad document each get a fault, at their own line.
        if (!at->second.empty())
            faults.push_back({schedule.file, show.documentLine,
                              "show[" + std::to_string(i + 1) + "].document", at->second});
    }
    return faults;
}

} // namespace lum::schedule
