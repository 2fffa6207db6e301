/*
 * Turns the text of a pictogram index into checked Pictogram records, or refuses the whole text at
 * the first fault found. readPictogramIndex loads the file under a size limit and hands its bytes
 * to parsePictogramIndex, which cuts them into lines and the lines into fields. These pieces are
 * views into the same text, and only what is kept gets copied into strings. A fault within a line
 * is thrown with that line's number, and the reader catches it to put the path in front.
 */
#include "editor/imageeditor/pictogram_index.h"

#include "common/fileio/read_file.h"
#include "common/language/translation.h"
#include "common/messages/file_causes.h"

#include <algorithm>
#include <set>

namespace lum::imageeditor {
namespace {

// "\r" counts as a blank, so lines ending in CRLF lose it here after being split at "\n". Text of
// blanks alone gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The parts point into `text`, which must outlive them. Empty parts are kept and there is at least
// one part: "a||b" gives "a", "", "b", and an empty text gives one empty part.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        // Without another separator `at` is npos, and substr then takes all that is left as the
        // last part.
        parts.push_back(trimmed(text.substr(0, at)));
        if (at == std::string_view::npos)
            return parts;
        text.remove_prefix(at + 1);
    }
}

// Well-formed UTF-8 without control characters: shortest forms only, no
// surrogates, nothing beyond U+10FFFF.
bool validText(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned c = *p;
        int more = 0;
        unsigned code = 0;
        if (c < 0x80) {
            if (c < 0x20 && c != '\t')
                return false;
            ++p;
            continue;
        }
        // C0 and C1 are left out because they could only begin an overlong form of an ASCII
        // character. Two-byte characters therefore need no range check below.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        // The lead byte and `more` others must all be there; this keeps the loop below from
        // reading past the end of a cut-off character.
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            // Six bits come from each following byte. For D1 91 the lead gives 0x11, and (0x11 <<
            // 6) | 0x11 is 0x451, "ё".
            code = (code << 6) | (p[i] & 0x3F);
        }
        if ((more == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (more == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        p += more + 1;
    }
    return true;
}

// A plain name of a file in the gallery's folder: no folders, nothing
// hidden, nothing a shell or a file system would read otherwise.
bool plainBmpName(std::string_view name) {
    constexpr std::string_view kExtension = ".bmp";
    // The size must exceed the extension's, so ".bmp" alone is refused. The ending is compared
    // exactly: "a.BMP" does not pass.
    if (name.size() <= kExtension.size() || name.size() > 128 || name.front() == '.' ||
        name.substr(name.size() - kExtension.size()) != kExtension)
        return false;
    // Slashes, backslashes, colons and blanks are not in this set, so a name cannot lead into
    // another folder.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
}

// In the words of the gallery's status line, as its other faults.
std::string whyNotRead(const fileio::ReadResult& read) {
    switch (read.problem) {
    case fileio::ReadProblem::NotFound:
        return LUM_TR("PictogramIndex", "нет такого файла");
    case fileio::ReadProblem::IsFolder:
        return LUM_TR("PictogramIndex", "это папка, а не файл");
    case fileio::ReadProblem::NotRegularFile:
        return LUM_TR("PictogramIndex", "это не обычный файл (устройство, канал или сокет)");
    case fileio::ReadProblem::TooLarge:
        return LUM_TR("PictogramIndex", "файл указателя слишком велик");
    case fileio::ReadProblem::None:
    case fileio::ReadProblem::ReadError:
        break;
    }
    // Here the kind of problem says too little, so the words come from the error number the reader
    // kept.
    return messages::causeOf(read.error, messages::FileAction::Read);
}

[[noreturn]] void fault(std::size_t line, const std::string& what) {
    throw PictogramIndexError(
        language::filled(LUM_TR("PictogramIndex", "строка %1: %2"), {std::to_string(line), what}));
}

} // namespace

std::vector<Pictogram> parsePictogramIndex(std::string_view text) {
    // Checked here as well as in the file reader, since this function can be called with text from
    // elsewhere.
    if (text.size() > kMaxIndexBytes)
        throw PictogramIndexError(LUM_TR("PictogramIndex", "файл указателя слишком велик"));
    std::vector<Pictogram> pictograms;
    std::set<std::string, std::less<>> files;
    std::size_t number = 0;
    for (const auto line : split(text, '\n')) {
        // Counted before anything is skipped, so that the number in a message is the line's place
        // in the file, comments and empty lines included.
        ++number;
        // The line is already trimmed, so a "#" after leading blanks starts a comment too.
        if (line.empty() || line.front() == '#')
            continue;
        if (!validText(line))
            fault(number, LUM_TR("PictogramIndex", "текст не в кодировке UTF-8"));
        const auto fields = split(line, '|');
        // The last separator is needed even without tags: "a.bmp|А|A|" has four fields, the fourth
        // empty.
        if (fields.size() != 4)
            fault(number, language::filled(
                              LUM_TR("PictogramIndex", "нужно четыре поля через \"|\", а их %1"),
                              {std::to_string(fields.size())}));
        if (!plainBmpName(fields[0]))
            fault(number,
                  language::filled(LUM_TR("PictogramIndex",
                                          "имя файла \"%1\" не годится: нужны латинские "
                                          "буквы, цифры, \"_\", \"-\" и окончание \".bmp\""),
                                   {fields[0]}));
        if (fields[1].empty() || fields[2].empty())
            fault(number, LUM_TR("PictogramIndex", "у рисунка нет названия"));
        if (!files.insert(std::string(fields[0])).second)
            fault(number,
                  language::filled(LUM_TR("PictogramIndex", "файл \"%1\" назван второй раз"),
                                   {fields[0]}));
        // Tested before the record is added: exactly kMaxPictograms are accepted, and the next one
        // is the fault.
        if (pictograms.size() == kMaxPictograms)
            fault(number, language::filled(LUM_TR("PictogramIndex", "рисунков больше %1"),
                                           {std::to_string(kMaxPictograms)}));
        Pictogram p{std::string(fields[0]), std::string(fields[1]), std::string(fields[2]), {}};
        // Empty tags are dropped, so "a,,b" gives two tags and an empty field gives none.
        for (const auto tag : split(fields[3], ','))
            if (!tag.empty())
                p.tags.emplace_back(tag);
        pictograms.push_back(std::move(p));
    }
    if (pictograms.empty())
        throw PictogramIndexError(LUM_TR("PictogramIndex", "в указателе нет ни одного рисунка"));
    return pictograms;
}

std::vector<Pictogram> readPictogramIndex(const std::filesystem::path& folder) {
    const auto path = folder / kPictogramIndexName;
    const auto read = fileio::readWholeFile(path, kMaxIndexBytes);
    if (!read.ok())
        throw PictogramIndexError("\"" + path.string() + "\": " + whyNotRead(read));
    // Only the parsing is inside the try. The read failure above already names the path and would
    // otherwise get it twice.
    try {
        return parsePictogramIndex(read.bytes);
    } catch (const PictogramIndexError& e) {
        throw PictogramIndexError("\"" + path.string() + "\", " + e.what());
    }
}

} // namespace lum::imageeditor
