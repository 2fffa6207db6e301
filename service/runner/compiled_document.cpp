/*
 * Turns the schedule library's compile result into the service's: a program with its hash, or an
 * error and no program. Both overloads hand their result to Checked and differ in whether the
 * document comes from a file or from memory.
 */
#include "service/runner/compiled_document.h"

#include "service/runner/program_hash.h"
#include "service/schedule/document_check.h"

namespace lum::service {

namespace {

CompiledDocument Checked(schedule::CompiledDocument compiled, const std::string& name) {
    CompiledDocument c;
    // Taken before the checks, so a document that fails still reports the fields found in it.
    c.fields = std::move(compiled.fields);
    if (!compiled.ok()) {
        c.error = std::move(compiled.problem);
        return c;
    }
    // A sign given an empty program would show nothing at all: the service
    // keeps what it holds instead.
    if (compiled.program.empty()) {
        c.error = name + ": the document holds nothing to show";
        return c;
    }
    c.program = std::move(compiled.program);
    // Hashes c.program, as compiled.program has been moved from by now.
    c.sha256 = ProgramSha256(c.program);
    return c;
}

} // namespace

CompiledDocument CompileDocument(const std::filesystem::path& path,
                                 const document::FieldValues& values,
                                 const calibration::CalibrationTexts& calibration) {
    return Checked(schedule::compileDocument(path, values, calibration), path.string());
}

CompiledDocument CompileDocument(const document::Document& doc, const std::string& name,
                                 const document::FieldValues& values,
                                 const calibration::CalibrationTexts& calibration) {
    return Checked(schedule::compileDocument(doc, name, values, calibration), name);
}

} // namespace lum::service
