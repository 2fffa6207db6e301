#pragma once

#include "editor/document/abc_file.h"

#include <filesystem>
#include <string>

// Why a document could not be opened or saved, as the editor's message boxes
// say it: in Russian, naming the file and, for a wrong value, the paragraph
// and item as the user counts them. The reader's English, which lumtool
// prints, is kept for the box's details.
namespace lum::editor {

// A message box's text, and the technical words behind its details button
// (empty: no details).
struct DocumentMessage {
    std::string text;
    std::string details;
};

DocumentMessage openFailedMessage(const std::filesystem::path& file,
                                  const document::DocumentError& e);
DocumentMessage saveFailedMessage(const std::filesystem::path& file,
                                  const document::DocumentError& e);
// There was not memory enough to hold the document.
std::string openOutOfMemoryMessage(const std::filesystem::path& file);
std::string saveOutOfMemoryMessage(const std::filesystem::path& file);

// What is wrong with a value of a document and where, in one Russian
// sentence without its full stop: "Абзац 1, элемент 1: значение 99 вне
// допустимых −1…19".
std::string contentFaultText(const document::DocumentFault& fault);

} // namespace lum::editor
