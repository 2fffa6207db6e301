#pragma once

#include "common/effectprogram/codes.h"
#include "editor/compiler/compiler_host.h"
#include "editor/document/item_source.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The check: one forward walk over the items of a source document that
// writes the effect program (cmpres8.dat) and its listing (cmpres.bak), stops
// at the first error in the document and points the editor at it.
namespace lum::compiler {

// Errors a check finds in a document, in the order the log names them.
enum class DocumentError : std::uint8_t {
    NoOutputEffect,  // text, a picture or information before an output effect is chosen
    TextColour,      // a text style that is neither normal nor inverse
    PictureKind,     // a picture that is not a bitmap
    PictureHeight,   // a bitmap not 8 pixels high
    PictureColour,   // a pixel neither pure red nor pure black
    PictureWidth,    // a bitmap wider than the 16-bit width field holds
    NoFieldValue,    // a field with no value at check time
    ProgramTooLarge, // the program passed kMaxCheckedProgram: the check stops there
};

// The largest program a check builds. A program above the sign's memory
// (MAX_UPLOAD_SIZE) up to this size is still written whole, with a warning
// that tells its size, so the user sees how much to cut. Past it the check
// stops at the item that took the program there: the same few items, or
// fields repeated with long values, could otherwise make a program of
// gigabytes in memory and on disk, which no sign could ever take.
inline constexpr std::size_t kMaxCheckedProgram = 2 * effectprogram::MAX_UPLOAD_SIZE;

enum class CheckOutcome : std::uint8_t {
    NotStarted,   // the start button was disabled: a check is running
    Completed,    // the whole document compiled without error
    Failed,       // an error in the document; the files are complete up to it
    Stopped,      // the user stopped the check; the files are complete up to there
    CannotCreate, // an output file could not be created; nothing was written
    WriteFailed,  // a write failed halfway; the files stand as far as they got
    FolderBusy,   // another check writes into the folder; nothing was written
};

struct CheckResult {
    CheckOutcome outcome = CheckOutcome::NotStarted;
    std::optional<DocumentError> error; // set when outcome is Failed
    std::size_t item = 0;               // the faulty item
    std::string field;                  // NoFieldValue: the field's name
    std::string fileProblem; // CannotCreate, WriteFailed, FolderBusy: the file and the cause
};

// The log line of each document error; `field` names the field of
// NoFieldValue.
std::string logLine(DocumentError error, std::string_view field = {});

// Whether the editor shows an error by the caret placed before the faulty
// item (true) or by the item selected.
bool caretBeforeItem(DocumentError error);

class Compiler {
public:
    explicit Compiler(CompilerHost& host) : host_(host) {}

    // Runs one check over `doc`, which must stay unchanged meanwhile. Does
    // nothing while the host's start button is disabled. `colourInForce` is
    // the colour code of the text before the document: information items
    // met before any text are shown in it (a walk that continues from the
    // middle of a longer document, see compileFrom).
    CheckResult start(const document::ItemSource& doc,
                      std::uint8_t colourInForce = effectprogram::COLOR_NORMAL);
    // Ends a running check after the item in hand.
    void stop() { abort_ = true; }

private:
    CompilerHost& host_;
    bool abort_ = false;
};

} // namespace lum::compiler
