/*
 * Turns a document's items into the sign's program and its listing, reporting to the CompilerHost
 * as it goes. Compiler::start opens the two outputs and hands the items in order to a Walk, which
 * writes codes through ProgramWriter and returns an error when it refuses an item. An error or a
 * stop request ends the loop; Walk::finish then still closes the open record and ends the program,
 * and the files are closed after it. The loop and finish share the abort flag, so it has to be set
 * before finish runs. A failed write leaves this path by an exception.
 */
#include "editor/compiler/compiler.h"

#include "common/effectprogram/codes.h"
#include "common/effectprogram/program_writer.h"
#include "common/encoding/cp1251.h"
#include "common/language/translation.h"
#include "common/messages/file_causes.h"
#include "editor/calibration/calibration_value.h"
#include "editor/compiler/check_texts.h"
#include "editor/compiler/output_files.h"
#include "editor/compiler/settings_lookahead.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

namespace lum::compiler {
namespace {

using document::ItemKind;
using effectprogram::CloseReason;
using effectprogram::MarkerKind;
using effectprogram::ProgramWriter;
using effectprogram::RecordState;

// Keeps the low byte of the selection: 256 becomes 0, and -1 becomes 255.
std::uint8_t indexByte(int selected) {
    return static_cast<std::uint8_t>(selected & 0xFF);
}

// One check in progress: the walk and its state.
class Walk {
public:
    Walk(const document::ItemSource& doc, CompilerHost& host, ProgramWriter& out, bool& abort,
         std::uint8_t colourInForce)
        : doc_(doc), host_(host), out_(out), abort_(abort), textColour_(colourInForce) {}

    // Compiles item i. Returns the error it found, if any.
    std::optional<DocumentError> item(std::size_t i);
    void finish();

private:
    std::optional<DocumentError> text(std::size_t i);
    std::optional<DocumentError> picture(std::size_t i);
    std::optional<DocumentError> marker(std::size_t i, MarkerKind kind, int selected);
    // Reports the end of a record only if one is open. It leaves state_ as it was, so a caller
    // that goes on must set the new state itself.
    void closeRecord(CloseReason reason) {
        if (state_ != RecordState::None)
            out_.recordClosed(reason, state_);
    }
    void calibration(Sensor sensor);
    void controlCharacters(std::size_t i, std::string_view chars);

    const document::ItemSource& doc_;
    CompilerHost& host_;
    ProgramWriter& out_;
    // A reference to the compiler's own flag, so that finish() sees what the loop in start() set
    // after this object was made.
    bool& abort_;
    // Built from doc_, so it must stay declared after it: members are initialised in the order of
    // declaration.
    SettingsLookahead lookahead_{doc_};
    RecordState state_ = RecordState::None;
    // Set by an output effect marker and cleared by a clear effect marker. Texts, pictures and
    // information items are refused without it. A pause, speed or font marker may close the record
    // but leaves this set, so content after it is still accepted.
    bool outputEffectChosen_ = false;
    // The player's colour flag, which starts every pass at normal, and the
    // colour of the last text met: they differ only before the first text
    // of a walk that continues a longer document.
    std::uint8_t colour_ = effectprogram::COLOR_NORMAL;
    // Example: a walk that starts with the inverse colour in force has colour_ normal and this
    // inverse. An information item met first then writes the inverse code, while a normal text met
    // first writes none and sets this to normal.
    std::uint8_t textColour_;
    std::size_t controlCharacterItems_ = 0;
    // A warning went to the log: the log then stays in sight.
    bool warned_ = false;
};

// How much of a text a warning quotes.
constexpr std::size_t kQuotedCharacters = 20;

// A check text in the windows' language with %1, %2... replaced by `values`:
// the template is translated, the values never are.
std::string withValues(std::string_view text, std::initializer_list<std::string_view> values) {
    return language::filled(checkText(text), values);
}

std::optional<DocumentError> Walk::item(std::size_t i) {
    switch (doc_.itemKind(i)) {
    case ItemKind::Text:
        return text(i);
    case ItemKind::Picture:
        return picture(i);
    case ItemKind::Control: {
        const document::ControlOfItem control = doc_.controlOfItem(i);
        if (control.marker)
            return marker(i, *control.marker, control.selected);
        return std::nullopt;
    }
    // A field that is still a field here has no value to compile, so it is an error whether or not
    // an effect was chosen.
    case ItemKind::Field:
        return DocumentError::NoFieldValue;
    default:
        return std::nullopt;
    }
}

std::optional<DocumentError> Walk::text(std::size_t i) {
    const std::string_view chars = doc_.itemText(i);
    // Tested before anything else: an empty text needs no output effect and changes neither the
    // colour nor the record state.
    if (chars.empty())
        return std::nullopt;
    if (!outputEffectChosen_)
        return DocumentError::NoOutputEffect;
    // Just two pairs are accepted: red on no background is normal, black on red is inverse.
    // Another pair ends the item before anything is written for it.
    const document::StyleColours colours = doc_.styleColours(doc_.itemStyle(i));
    std::uint8_t code = 0;
    if (colours.text == image::kRed && colours.background == image::kNoColour)
        code = effectprogram::COLOR_NORMAL;
    else if (colours.text == image::kBlack && colours.background == image::kRed)
        code = effectprogram::COLOR_INVERSE;
    else
        return DocumentError::TextColour;
    // The player keeps its colour between items, so a code is written only on a change: normal,
    // normal, inverse from the start gives one code, before the third text.
    if (code != colour_) {
        out_.colour(code);
        colour_ = code;
    }
    textColour_ = code;
    state_ = RecordState::TextPut;
    // Written as they stand, as documents have always compiled; the user is
    // told, since the sign takes such characters as codes.
    if (std::any_of(chars.begin(), chars.end(), [](char c) {
            return effectprogram::isRecordCode(static_cast<std::uint8_t>(c));
        }))
        controlCharacters(i, chars);
    out_.text(chars);
    return std::nullopt;
}

void Walk::controlCharacters(std::size_t i, std::string_view chars) {
    warned_ = true;
    ++controlCharacterItems_;
    // The first 20 such items get a line each, the 21st gets the closing line, and later ones are
    // only counted.
    if (controlCharacterItems_ > kMaxControlCharacterLines + 1)
        return;
    if (controlCharacterItems_ == kMaxControlCharacterLines + 1) {
        host_.appendLogLine(checkText(kMoreControlCharactersLine));
        return;
    }
    // The start of the text, with its control characters shown as "?".
    std::string start(chars.substr(0, kQuotedCharacters));
    for (char& c : start)
        if (static_cast<std::uint8_t>(c) < 0x20)
            c = '?';
    if (chars.size() > kQuotedCharacters)
        start += "...";
    host_.appendLogLine(
        withValues(kControlCharactersLine, {std::to_string(i), encoding::cp1251ToUtf8(start)}));
}

std::optional<DocumentError> Walk::picture(std::size_t i) {
    const image::Bitmap* bitmap = doc_.pictureOfItem(i);
    if (!bitmap)
        return DocumentError::PictureKind;
    if (!outputEffectChosen_)
        return DocumentError::NoOutputEffect;
    // Set before the size checks, so that when one of them refuses the picture, finish() still
    // closes the record as one holding an image.
    state_ = RecordState::ImagePut;
    if (bitmap->height() != 8)
        return DocumentError::PictureHeight;
    // Must come before the header, which takes the width as 16 bits: a larger one would be cut by
    // the cast.
    if (static_cast<std::size_t>(bitmap->width()) > effectprogram::MAX_IMAGE_WIDTH)
        return DocumentError::PictureWidth;
    const int width = bitmap->width();
    out_.imageHeader(static_cast<std::uint16_t>(width));
    // Each column is one byte with the top pixel in the highest bit: red in rows 0 and 7 only
    // gives 0x81. Black leaves its bit clear.
    for (int x = 0; x < width; ++x) {
        std::uint8_t column = 0;
        bool bad = false;
        for (int y = 0; y < 8; ++y) {
            const image::Colour c = bitmap->pixel(x, y);
            if (c == image::kRed) {
                column |= static_cast<std::uint8_t>(0x80 >> y);
            } else if (c != image::kBlack) {
                bad = true;
                break;
            }
        }
        // A column with a bad pixel is still written, with the red pixels found above it, and is
        // marked as the last one, so the writer is told that the image ends there.
        out_.imageColumn(column, bad || x == width - 1);
        if (bad)
            return DocumentError::PictureColour;
    }
    return std::nullopt;
}

std::optional<DocumentError> Walk::marker(std::size_t i, MarkerKind kind, int selected) {
    const std::uint8_t index = indexByte(selected);
    switch (kind) {
    case MarkerKind::Effect:
        outputEffectChosen_ = true;
        // The old record is closed while state_ still tells what it held; only then is the new one
        // opened and marked empty.
        closeRecord(CloseReason::NewEffect);
        out_.outputEffectOpened(index);
        state_ = RecordState::EmptyEffect;
        break;
    case MarkerKind::EffectClear:
        closeRecord(CloseReason::NewClear);
        out_.clearEffectOpened(index);
        state_ = RecordState::EmptyEffect;
        // Content after a clear effect needs a new output effect marker, or it is refused with
        // NoOutputEffect.
        outputEffectChosen_ = false;
        break;
    case MarkerKind::Pause:
    case MarkerKind::Speed:
    case MarkerKind::Font:
        // Whether a setting ends the open record depends on the items after it, which is why the
        // item's number is passed. If it does not, the record stays open and the setting is
        // written inside it.
        if (lookahead_.closesRecord(i)) {
            closeRecord(CloseReason::Setting);
            state_ = RecordState::None;
        }
        out_.setting(effectprogram::markerCode(kind), index);
        break;
    case MarkerKind::Info:
        if (!outputEffectChosen_)
            return DocumentError::NoOutputEffect;
        // Information items have no colour of their own and take that of the last text. The code
        // is written here only if the player is not in that colour yet.
        if (textColour_ != colour_) {
            out_.colour(textColour_);
            colour_ = textColour_;
        }
        state_ = RecordState::TextPut;
        out_.information(index);
        break;
    }
    return std::nullopt;
}

// Runs after a completed, a failed and a stopped walk alike, so the program gets its ending in
// each case. After a write error it may not have run, and start() restores the window itself.
void Walk::finish() {
    if (abort_)
        host_.selectLastLogLine();
    else if (!warned_)
        host_.setWindowForm(WindowForm::Short);
    host_.setStartEnabled(true);
    host_.bringEditorToFront();
    // The order is part of the output: the last record is closed, the program ended, and the
    // pressure and humidity bytes follow.
    closeRecord(CloseReason::DocumentEnd);
    out_.programEnd();
    calibration(Sensor::Pressure);
    calibration(Sensor::Humidity);
}

void Walk::calibration(Sensor sensor) {
    // The text is turned into a byte and the byte back into text, so the field afterwards shows
    // exactly the value that was written.
    const std::uint8_t value = calibration::calibrationByte(host_.calibrationText(sensor));
    host_.setCalibrationText(sensor, calibration::calibrationText(value));
    if (sensor == Sensor::Pressure)
        out_.pressure(value);
    else
        out_.humidity(value);
}

// Another check holds the folder's program file and this one is not to wait.
struct FolderBusy {};

// cmpres8.dat and cmpres.bak in `folder`, emptied once the program file is
// ours. Throws OutputFileError, or FolderBusy.
void openOutputFiles(CompilerHost& host, const std::filesystem::path& folder,
                     std::unique_ptr<OutputFile>& program, std::unique_ptr<OutputFile>& listing) {
    // Both are opened before either is emptied: when one cannot be,
    // neither file is touched.
    auto listingFile = std::make_unique<PosixOutputFile>(folder / kListingFileName);
    // If this throws, the listing file already opened is closed by its unique_ptr, and the
    // caller's pointers stay null.
    auto programFile = std::make_unique<PosixOutputFile>(folder / kProgramFileName);
    // Nothing is emptied before the program is ours; the lock holds until
    // the program file is closed, after the last write to either.
    if (!programFile->tryLock()) {
        // A host that will not wait gets FolderBusy with both files still as they were; otherwise
        // the lock is taken before going on.
        if (!host.waitForOtherCheck())
            throw FolderBusy{};
        programFile->lock();
    }
    listingFile->empty();
    programFile->empty();
    program = std::move(programFile);
    listing = std::move(listingFile);
}

} // namespace

// With no outputs of its own, a host gets the two files in its output folder. A host that
// overrides this supplies both, and start() then takes no lock on the folder.
std::optional<CheckOutputs> CompilerHost::ownOutputs() {
    return std::nullopt;
}

// Without an output effect the fault lies before the item, so the caret goes there; for the other
// errors the item itself is selected.
bool caretBeforeItem(DocumentError error) {
    return error == DocumentError::NoOutputEffect;
}

std::string logLine(DocumentError error, std::string_view field) {
    switch (error) {
    case DocumentError::NoOutputEffect:
        return checkText(kNoOutputEffectLine);
    case DocumentError::TextColour:
        return checkText(kTextColourLine);
    case DocumentError::PictureKind:
        return checkText(kPictureKindLine);
    case DocumentError::PictureHeight:
        return checkText(kPictureHeightLine);
    case DocumentError::PictureColour:
        return checkText(kPictureColourLine);
    case DocumentError::PictureWidth:
        return checkText(kPictureWidthLine);
    case DocumentError::NoFieldValue:
        return withValues(kNoFieldValueLine, {field});
    // Building stops once the limit is passed, so the full size is unknown: the inner call makes
    // "more than" the limit, and the outer puts that where the size stands.
    case DocumentError::ProgramTooLarge:
        return withValues(kProgramTooLargeLine,
                          {withValues(kMoreThan, {std::to_string(kMaxCheckedProgram)})});
    }
    return {};
}

// File problems are shown through the host and returned in the result, not thrown. Each way out
// after the start button is disabled has to enable it again.
CheckResult Compiler::start(const document::ItemSource& doc, std::uint8_t colourInForce) {
    CheckResult result;
    if (!host_.isStartEnabled())
        return result;
    host_.setStartEnabled(false);
    abort_ = false;
    host_.setWindowForm(WindowForm::Tall);
    host_.clearLog();
    host_.appendLogLine(checkText(host_.canStop() ? kStartLine : kStartLineWithoutStop));

    const std::filesystem::path folder = host_.outputFolder();
    std::unique_ptr<OutputFile> listing;
    std::unique_ptr<OutputFile> program;
    try {
        if (std::optional<CheckOutputs> own = host_.ownOutputs()) {
            program = std::move(own->program);
            listing = std::move(own->listing);
        } else {
            openOutputFiles(host_, folder, program, listing);
        }
    } catch (const FolderBusy&) {
        host_.showErrorMessage(checkText(kCheckCaption),
                               withValues(kFolderBusyText, {folder.string()}));
        host_.setStartEnabled(true);
        result.outcome = CheckOutcome::FolderBusy;
        result.fileProblem = "another check writes into " + folder.string();
        return result;
    } catch (const OutputFileError& e) {
        host_.showErrorMessage(checkText(kCheckCaption), checkText(kCannotCreateText));
        listing.reset();
        host_.setStartEnabled(true);
        result.outcome = CheckOutcome::CannotCreate;
        result.fileProblem = e.what();
        return result;
    }

    // Holds references to both files, so it is declared after the pointers that own them and is
    // destroyed before them.
    PairedOutput files(*program, *listing);
    ProgramWriter out(files.programSink(), files.listingSink());
    try {
        out.leadIn();
        const std::size_t n = doc.itemCount();
        Walk walk(doc, host_, out, abort_, colourInForce);
        host_.setProgressMaximum(n);
        // Set before the loop, so a document with no items completes, with just the lead-in and
        // the ending in its program.
        result.outcome = CheckOutcome::Completed;
        for (std::size_t i = 0; i < n; ++i) {
            std::optional<DocumentError> error = walk.item(i);
            // The item's own error comes first; the size is looked at only after an item that
            // compiled, and that item is then the one reported.
            if (!error && files.programBuilt() > kMaxCheckedProgram)
                error = DocumentError::ProgramTooLarge;
            if (error) {
                if (caretBeforeItem(*error))
                    host_.placeCaretBefore(i);
                else
                    host_.selectItem(i);
                host_.focusEditor();
                const std::string field(doc.fieldName(i));
                host_.appendLogLine(logLine(*error, field));
                // Set after the error line is in the log, and before finish(), which selects the
                // last line when it finds this flag.
                abort_ = true;
                result = {CheckOutcome::Failed, error, i, field, {}};
                break;
            }
            files.commitIfLarge();
            // Counts finished items: the last of 3 moves the bar to 3, its maximum, while a faulty
            // item does not move it.
            host_.setProgressPosition(i + 1);
            // Asked after each item, so a stop never cuts one in half. A stop that arrives after
            // the last item still gives Stopped.
            if (host_.processPendingInput())
                abort_ = true;
            if (abort_) {
                result.outcome = CheckOutcome::Stopped;
                break;
            }
        }
        walk.finish();
        files.close();
        // Checked once the files are closed and the size is final. It is only a warning: the
        // outcome stays Completed, but the window is made tall again, since finish() may have
        // shortened it.
        if (result.outcome == CheckOutcome::Completed &&
            files.programSize() > effectprogram::MAX_UPLOAD_SIZE) {
            host_.appendLogLine(
                withValues(kProgramTooLargeLine, {std::to_string(files.programSize())}));
            host_.setWindowForm(WindowForm::Tall);
        }
    } catch (const OutputFileError& e) {
        // The cause in the windows' words; the system's English stays in
        // the result for lumtool.
        host_.reportFailure(
            e.error() != 0
                ? messages::fileMessage(checkText(kWriteFailedText), e.path(), e.error(),
                                        messages::FileAction::Write)
                : messages::fileMessage(checkText(kWriteFailedText), e.path(),
                                        messages::causeOf(0, messages::FileAction::Write)));
        host_.setStartEnabled(true);
        host_.bringEditorToFront();
        host_.setWindowForm(WindowForm::Short);
        // Replaces the whole result: when closing the files fails after a document error, the
        // write failure is what the caller gets.
        result = {CheckOutcome::WriteFailed, std::nullopt, 0, {}, e.what()};
    }
    return result;
}

} // namespace lum::compiler
