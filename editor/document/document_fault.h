#pragma once

#include "editor/bmp/bitmap.h"

#include <cstddef>
#include <string>
#include <utility>

// Why a document could not be read or written, as values: the kind of fault,
// where in the document it lies and the values involved, so that a window
// says it in its users' words while lumtool keeps the reader's English.
namespace lum::document {

enum class DocumentProblem {
    Content,        // a value is wrong or missing: `content` says how, `at` where
    NotJson,        // at `line`, `column`
    NotADocument,   // JSON, but not of our format
    NewerVersion,   // our format, of a version this program does not read
    TooLarge,       // larger than a document may be
    NotFound,       //
    IsFolder,       //
    NotRegularFile, // a device, a FIFO...
    CannotRead,     // `error` holds errno
    CannotWrite,    // `error` holds errno
};

// Where a value lies in a document, counted from 0 as the file stores it.
struct DocumentPlace {
    enum class Part { Document, TextStyles, ParagraphStyles, Paragraphs };

    Part part = Part::Document;
    int index = -1;  // the text style, paragraph style or paragraph; -1: the list itself
    int item = -1;   // the item of the paragraph; -1: the paragraph itself
    std::string key; // the value's key ("selected"); empty: the object or list itself
    int entry = -1;  // an entry of a marker's list ("items")

    // The same place, at one of its keys (or an entry of that key's list).
    DocumentPlace at(std::string k, int e = -1) const {
        DocumentPlace p = *this;
        p.key = std::move(k);
        p.entry = e;
        return p;
    }
    // As the reader's English names it: "paragraphs[0].items[2].selected".
    std::string path() const;
};

// How a value in a document is wrong.
enum class ContentProblem {
    Missing,            // the value at `at` is not there
    WrongType,          // `expected` belongs there, `found` (a JSON kind) is there
    OutOfRange,         // `value` lies outside `min`..`max`
    NotWhole,           // `value` is a number, but not written as a whole one
    NotColour,          // the text `value` is not "#RRGGBB"
    UnknownAlign,       // the text `value`
    UnknownMarkerClass, // the text `value`
    TooManyEntries,     // a marker lists more than `max` entries
    MarkerAsControl,    // a control of the marker class `value`
    UnknownItemType,    // the text `value`
    NotFieldName,       // the text `value` names no field (1..32 of a-z, 0-9, _)
    EmptyStyleTable,    // a style table without style 0
    BadBase64,          // a picture's data, bad at character `position`
    BadPicture,         // a picture that does not decode: `picture` says why
    TooManyPixels,      // the pictures hold more than `max` pixels in all
};

// The kinds of value a document holds where `WrongType` names one.
enum class ValueKind { Object, Array, String, Boolean, WholeNumber };

struct DocumentFault {
    DocumentFault() = default;
    DocumentFault(DocumentProblem problem) : problem(problem) {}
    // A failure of the system's call, with its errno.
    static DocumentFault system(DocumentProblem problem, int error) {
        DocumentFault f(problem);
        f.error = error;
        return f;
    }
    // A wrong value: the place is filled in by the reader.
    static DocumentFault wrong(ContentProblem content) {
        DocumentFault f(DocumentProblem::Content);
        f.content = content;
        return f;
    }

    DocumentProblem problem = DocumentProblem::Content;
    int line = 0;   // NotJson, counted from 1
    int column = 0; // NotJson, counted from 1
    int error = 0;  // CannotRead, CannotWrite

    // Content
    ContentProblem content = ContentProblem::Missing;
    DocumentPlace at;
    std::string place; // `at` as the reader's English names it
    ValueKind expected = ValueKind::Object;
    std::string found; // the JSON kind found: "null", "number", "string"...
    std::string value; // the value as the file writes it, or its text
    long long min = 0;
    long long max = 0;
    std::size_t position = 0;
    image::ImageProblem picture = image::ImageProblem::Damaged;
};

} // namespace lum::document
