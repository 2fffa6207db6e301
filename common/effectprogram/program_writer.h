#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Writes an effect program and its listing (cmpres.bak) in step: every item
// goes to both, byte for byte, in the listing's line forms. Lines of the
// listing end with CR LF.
namespace lum::effectprogram {

// Where the bytes go. The listing sink is called once for every byte unit
// ("0xNN") and every line end, so a sink that flushes on each call keeps the
// listing in step with the program even when a later write fails. A sink
// reports a failed write by throwing.
class OutputSink {
public:
    virtual ~OutputSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

// What an open record holds; the numbers are the compiler's own.
enum class RecordState : std::uint8_t {
    None = 0,        // at the top level
    TextPut = 1,     // an output record whose last content was text or information
    EmptyEffect = 2, // a record, output or clear, with nothing put in it yet
    ImagePut = 3,    // an output record whose last content was a picture
};

// Why a record is closed; each reason has its own listing comments.
enum class CloseReason : std::uint8_t {
    NewEffect,   // an output effect marker follows
    NewClear,    // a clear effect marker follows
    Setting,     // a pause, speed or font is placed after the record
    DocumentEnd, // the walk ended with the record open
};

std::string_view closingComment(CloseReason reason, RecordState state);

// "0xNN" with upper-case hex digits.
std::string byteUnit(std::uint8_t b);

class ProgramWriter {
public:
    ProgramWriter(OutputSink& program, OutputSink& listing)
        : program_(program), listing_(listing) {}

    void leadIn();
    void outputEffectOpened(std::uint8_t index);
    void clearEffectOpened(std::uint8_t index);
    void recordClosed(CloseReason reason, RecordState state);
    void colour(std::uint8_t code);
    // The characters of one text item, already in Windows-1251.
    void text(std::string_view cp1251);
    void imageHeader(std::uint16_t width);
    // One column of the picture opened by imageHeader(). `last` ends the
    // column list: the final column, or the one at which a bad pixel stopped
    // the picture.
    void imageColumn(std::uint8_t column, bool last);
    void information(std::uint8_t index);
    // Font, speed or pause: code is EFFECT_FONT, EFFECT_SPEED or EFFECT_PAUSE.
    void setting(std::uint8_t code, std::uint8_t index);
    void programEnd();
    void pressure(std::uint8_t value);
    void humidity(std::uint8_t value);

private:
    void byte(std::uint8_t b);      // program byte and its listing unit
    void note(const char* literal); // listing text only
    void lineEnd();

    OutputSink& program_;
    OutputSink& listing_;
    std::size_t columnsInPicture_ = 0;
};

} // namespace lum::effectprogram
