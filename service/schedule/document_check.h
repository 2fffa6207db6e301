#pragma once

#include "editor/calibration/sensor_ini.h"
#include "editor/document/document.h"
#include "editor/document/field_values.h"
#include "service/schedule/schedule.h"
#include "service/schedule/schedule_reader.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The documents of a schedule checked as the sign will get them: each
// compiled in memory with the field values, no file written.
namespace lum::schedule {

// One document compiled. `problem` is empty when the program is whole; else
// it says why there is none: the document cannot be read ("not found"), or
// the check's error with its item ("item 3: no value for field usd").
// `fields` names the field items the document holds, read or not, so that
// the sign service knows which changed values concern it.
struct CompiledDocument {
    std::vector<std::uint8_t> program;
    std::string problem;
    std::set<std::string> fields;
    bool ok() const { return problem.empty(); }
};

// The one compile of a document for a sign, that `lumtool schedule check`
// and the sign service share; the calibration texts are those the sensor
// markers compile with (none: the sign's defaults).
CompiledDocument compileDocument(const std::filesystem::path& document,
                                 const document::FieldValues& values,
                                 const calibration::CalibrationTexts& calibration = {});

// The same for a document made in memory (the service's notices); `name`
// stands for the file in the problem.
CompiledDocument compileDocument(const document::Document& doc, const std::string& name,
                                 const document::FieldValues& values,
                                 const calibration::CalibrationTexts& calibration = {});

// The values of the schedule's [data] file (none without one), or the fault
// that names why it cannot be read.
struct LoadedValues {
    document::FieldValues values;
    std::optional<Fault> fault;
};
LoadedValues loadValues(const Schedule& schedule);

// Each show's document compiled with `values` (each file once); a fault for
// each show whose document does not compile, at its `document` key.
std::vector<Fault> checkDocuments(const Schedule& schedule, const document::FieldValues& values);

} // namespace lum::schedule
