#pragma once

#include "editor/document/abc_file.h"

#include <filesystem>
#include <string>

// Why a document could not be opened or saved, as the editor's message boxes
// say it: in Russian, naming the file; the reader's own text, where it adds
// the detail of a wrong value, on a line of its own.
namespace lum::editor {

std::string openFailedMessage(const std::filesystem::path& file, const document::DocumentError& e);
std::string saveFailedMessage(const std::filesystem::path& file, const document::DocumentError& e);
// There was not memory enough to hold the document.
std::string openOutOfMemoryMessage(const std::filesystem::path& file);
std::string saveOutOfMemoryMessage(const std::filesystem::path& file);

} // namespace lum::editor
