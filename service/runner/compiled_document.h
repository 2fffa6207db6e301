#pragma once

#include "editor/calibration/sensor_ini.h"
#include "editor/document/document.h"
#include "editor/document/field_values.h"

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

// A document checked in memory, as `lumtool compile` checks it but without
// writing `cmpres8.dat` anywhere: the program a sign is to hold.
namespace lum::service {

struct CompiledDocument {
    std::vector<std::uint8_t> program;
    std::string sha256;           // of the program (program_hash.h)
    std::set<std::string> fields; // the names of the fields it uses
    std::string error;            // why there is no program; empty when there is one
};

CompiledDocument CompileDocument(const std::filesystem::path& document,
                                 const document::FieldValues& values,
                                 const calibration::CalibrationTexts& calibration);
// A document made in memory; `name` stands for its file in the error.
CompiledDocument CompileDocument(const document::Document& doc, const std::string& name,
                                 const document::FieldValues& values,
                                 const calibration::CalibrationTexts& calibration);

} // namespace lum::service
