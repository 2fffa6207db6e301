#pragma once

#include "editor/document/document.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

// Source documents on disk (*.abc): UTF-8 JSON, format "lumcraft8-source",
// version 1. Loading checks everything and either yields the whole document
// or throws; saving never leaves a half-written file in place of the old one.
namespace lum::document {

// A document that cannot be read or written. The message names the file and
// what is wrong with it, ready to be shown to the user.
class DocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Files larger than this are refused before they are read.
inline constexpr std::uintmax_t kMaxDocumentFileSize = 256u * 1024 * 1024;

// The decoded pictures of one document may hold this many pixels in all: a
// compressed picture of a few bytes can stand for millions of pixels, and a
// file may hold thousands of them. Far above what the largest effect program
// can carry.
inline constexpr std::uint64_t kMaxDocumentPixels = 4 * image::kMaxPixels;

// `name` is what messages call the text (usually the file path).
Document parseDocument(std::string_view json, std::string_view name);
std::string serializeDocument(const Document& doc);

Document loadDocument(const std::filesystem::path& path);
// Writes a temporary file beside `path` and renames it over `path`.
void saveDocument(const Document& doc, const std::filesystem::path& path);

} // namespace lum::document
