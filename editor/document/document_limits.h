#pragma once

#include "editor/document/abc_file.h"
#include "editor/document/document.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The bounds within which the loader opens a document, and what a document
// takes of them, so that what the editor lets into a document it can open
// again once saved.
namespace lum::document {

struct DocumentLimits {
    std::uint64_t fileBytes = kMaxDocumentFileSize;
    std::uint64_t values = kMaxDocumentValues;
    std::uint64_t pixels = kMaxDocumentPixels;
    std::uint64_t picturePixels = image::kMaxPixels; // of one picture
    std::uint64_t displaySide = kMaxDisplaySide;     // a picture shown
};

// What a document takes, measured on the text it is saved as.
struct DocumentMeasure {
    std::uint64_t fileBytes = 0;
    std::uint64_t values = 0;
    std::uint64_t pixels = 0;
    std::uint64_t largestPicture = 0;
    std::uint64_t largestDisplaySide = 0;

    // Two documents put together take at most this: the saved form of the
    // whole holds one header and one style table less than the two.
    DocumentMeasure operator+(const DocumentMeasure& o) const {
        return {fileBytes + o.fileBytes, values + o.values, pixels + o.pixels,
                std::max(largestPicture, o.largestPicture),
                std::max(largestDisplaySide, o.largestDisplaySide)};
    }
};

enum class DocumentBound { FileSize, Values, Pixels, PicturePixels, DisplaySize };

DocumentMeasure measureDocument(const Document& doc);

// The first bound a document of that measure passes; none when the loader
// opens it.
std::optional<DocumentBound> boundPassed(const DocumentMeasure& m,
                                         const DocumentLimits& limits = {});

// The JSON values of a text (each object, array, string, number...) as the
// loader counts them, without building any; counting stops at the first
// value past `limit`.
struct JsonValueCount {
    std::uint64_t values = 0;
    bool tooMany = false;
    std::optional<std::string> error; // the text is not JSON: why
    std::size_t errorAt = 0;          // and after how many bytes read
};
JsonValueCount countJsonValues(std::string_view text, std::uint64_t limit);

} // namespace lum::document
