#pragma once

#include "common/effectprogram/codes.h"
#include "editor/document/document.h"
#include "editor/document/document_fault.h"

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// Source documents on disk (*.abc): UTF-8 JSON, format "lumcraft8-source",
// version 1. Loading checks everything and either yields the whole document
// or throws; saving never leaves a half-written file in place of the old one.
namespace lum::document {

// A document that cannot be read or written. The message names the file and
// what is wrong with it in English (lumtool shows it as it stands); fault()
// is the same for a window to say in its own words.
class DocumentError : public std::runtime_error {
public:
    explicit DocumentError(const std::string& message, DocumentFault fault = {})
        : std::runtime_error(message), fault_(std::move(fault)) {}
    const DocumentFault& fault() const { return fault_; }

private:
    DocumentFault fault_;
};

// The file to save into is read-only: it is left as it is.
class ReadOnlyDocumentError : public DocumentError {
public:
    using DocumentError::DocumentError;
};

// Bounds of what a document may be, from the largest effect program the sign
// takes (540672 bytes). The costliest way a document spends file bytes on a
// program byte is a picture column: 8 pixels of 8 bytes each in a 16-bit RGBA
// PNG stored without compression, in base64 wrapped into lines, is about 87
// bytes a column, so about 47 MB in all; a text of one-character items as the
// editor saves them needs about 65 bytes a program byte, markers about 45.
// Files larger than this are refused before they are read.
inline constexpr std::size_t kMaxDocumentFileSize = 64u * 1024 * 1024;
// JSON values (each object, array, string, number...) a document may hold:
// a one-character text item is 4 of them for one program byte; twice that
// leaves room for paragraphs, settings and markers that name their entries.
inline constexpr std::size_t kMaxDocumentValues = 8 * effectprogram::MAX_UPLOAD_SIZE;

// The decoded pictures of one document may hold this many pixels in all: a
// compressed picture of a few bytes can stand for millions of pixels, and a
// file may hold thousands of them. Far above what the largest effect program
// can carry.
inline constexpr std::uint64_t kMaxDocumentPixels = 4 * image::kMaxPixels;

// The largest width or height a picture may be shown at.
inline constexpr int kMaxDisplaySide = 1 << 24;

// `name` is what messages call the text (usually the file path).
Document parseDocument(std::string_view json, std::string_view name);
std::string serializeDocument(const Document& doc);

Document loadDocument(const std::filesystem::path& path);
// Writes a temporary file beside `path` and renames it over `path`.
void saveDocument(const Document& doc, const std::filesystem::path& path);

} // namespace lum::document
