#include "service/runner/compiled_document.h"

#include "editor/compiler/compiler.h"
#include "editor/compiler/memory_host.h"
#include "editor/document/abc_file.h"
#include "editor/document/document_items.h"
#include "service/runner/program_hash.h"

#include <type_traits>
#include <variant>

namespace lum::service {

CompiledDocument CompileDocument(const std::filesystem::path& path,
                                 const document::FieldValues& values,
                                 const calibration::CalibrationTexts& calibration) {
    CompiledDocument c;
    document::Document doc;
    try {
        doc = document::loadDocument(path);
    } catch (const document::DocumentError& e) {
        c.error = e.what();
        return c;
    }
    for (const document::Paragraph& p : doc.paragraphs)
        for (const document::Item& item : p.items)
            if (const auto* field = std::get_if<document::FieldItem>(&item))
                c.fields.insert(field->name);

    compiler::MemoryHost host(calibration);
    compiler::Compiler check(host);
    const document::DocumentItems items(doc, values);
    const compiler::CheckResult result = check.start(items);
    if (result.outcome != compiler::CheckOutcome::Completed) {
        c.error = path.string() + ": " +
                  (result.error ? "item " + std::to_string(result.item) + ": " +
                                      compiler::logLine(*result.error, result.field)
                                : "the check did not complete");
        return c;
    }
    c.program = host.takeProgram();
    if (c.program.empty()) {
        c.error = path.string() + ": the document holds nothing to show";
        return c;
    }
    c.sha256 = ProgramSha256(c.program);
    return c;
}

} // namespace lum::service
