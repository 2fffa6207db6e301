#include "service/runner/compiled_document.h"

#include "service/runner/program_hash.h"
#include "service/schedule/document_check.h"

namespace lum::service {

CompiledDocument CompileDocument(const std::filesystem::path& path,
                                 const document::FieldValues& values,
                                 const calibration::CalibrationTexts& calibration) {
    schedule::CompiledDocument compiled = schedule::compileDocument(path, values, calibration);
    CompiledDocument c;
    c.fields = std::move(compiled.fields);
    if (!compiled.ok()) {
        c.error = std::move(compiled.problem);
        return c;
    }
    // A sign given an empty program would show nothing at all: the service
    // keeps what it holds instead.
    if (compiled.program.empty()) {
        c.error = path.string() + ": the document holds nothing to show";
        return c;
    }
    c.program = std::move(compiled.program);
    c.sha256 = ProgramSha256(c.program);
    return c;
}

} // namespace lum::service
