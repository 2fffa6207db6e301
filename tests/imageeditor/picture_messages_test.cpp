/*
 * Pins the Russian wording that pictureProblemCause, pictureFileMessage and pictureFileDetails
 * make out of an ImageError. The cause follows from the kind of problem and, for failed reads and
 * writes, from the system's error number as well. The message puts the action and the file name in
 * front of that cause, and the details hand on the reader's own text for some kinds only. The
 * helper kind builds errors with one fixed English text, so it is plain to see where that text
 * comes through.
 */
#include "editor/imageeditor/picture_messages.h"
#include "tests/support/named_case.h"

#include <cerrno>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lum::imageeditor {
namespace {

using image::DeclaredSize;
using image::ImageError;
using image::ImageProblem;

// An error and the complete cause expected for it. The comparison is exact, so a change of wording
// has to be made here too.
struct CauseCase {
    std::string name;
    ImageError error;
    std::string words;
};
LUM_TEST_NAMED_ROWS(CauseCase)

class PictureCause : public testing::TestWithParam<CauseCase> {};

// Every reader's kind reads the same in every window, whatever the
// reader's own (English) message says.
TEST_P(PictureCause, IsTheWindowsWords) {
    EXPECT_EQ(pictureProblemCause(GetParam().error), GetParam().words);
}

// The English text is the same for every kind, so causes that differ can only come from the kind
// and the error number. The number matters to the rows for CannotRead and CannotWrite; the others
// leave it at 0.
ImageError kind(ImageProblem problem, int error = 0) {
    return ImageError("reader's words", problem, error);
}

// CannotRead and CannotWrite choose their words by errno: EACCES on reading gives missing
// permission, ENOENT on writing a missing folder. ENOTSUP has no words of its own and falls back
// to the general read or write error. TooLarge names the size only when the error carries a
// DeclaredSize, and the error from overLimit brings its number, 8192, into the text.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PictureCause,
    testing::Values(
        CauseCase{"damaged", kind(ImageProblem::Damaged), "рисунок повреждён"},
        CauseCase{"not bmp", kind(ImageProblem::NotBmp), "это не файл BMP"},
        CauseCase{"unsupported", kind(ImageProblem::Unsupported),
                  "такой вид рисунка не поддерживается"},
        CauseCase{"too large", kind(ImageProblem::TooLarge), "рисунок слишком велик"},
        CauseCase{"too large with its size", ImageError("big", DeclaredSize{100000, 8}),
                  "рисунок слишком велик: 100000 на 8 точек"},
        CauseCase{"empty", kind(ImageProblem::Empty), "файл пуст"},
        CauseCase{"not found", kind(ImageProblem::NotFound), "нет такого файла"},
        CauseCase{"folder", kind(ImageProblem::IsFolder), "это папка, а не файл"},
        CauseCase{"device", kind(ImageProblem::NotRegularFile),
                  "это не обычный файл (устройство, канал или сокет)"},
        CauseCase{"read only", kind(ImageProblem::ReadOnly),
                  "файл только для чтения, он не перезаписан"},
        CauseCase{"read without permission", kind(ImageProblem::CannotRead, EACCES),
                  "нет прав на чтение"},
        CauseCase{"read from a failing disk", kind(ImageProblem::CannotRead, EIO), "сбой диска"},
        CauseCase{"read error without words of its own", kind(ImageProblem::CannotRead, ENOTSUP),
                  "ошибка чтения"},
        CauseCase{"written onto a full disk", kind(ImageProblem::CannotWrite, ENOSPC),
                  "диск заполнен"},
        CauseCase{"written into a missing folder", kind(ImageProblem::CannotWrite, ENOENT),
                  "нет такой папки"},
        CauseCase{"write error without words of its own", kind(ImageProblem::CannotWrite, ENOTSUP),
                  "ошибка записи"},
        CauseCase{"no image", kind(ImageProblem::NotImage), "это не рисунок известного вида"},
        CauseCase{"unreadable", kind(ImageProblem::Unreadable), "рисунок не читается"},
        CauseCase{"no pixels", kind(ImageProblem::NoPixels), "у рисунка нет точек"},
        CauseCase{"compressed drawing", kind(ImageProblem::BadCompression),
                  "сжатый рисунок не распаковывается"},
        CauseCase{"unfinished drawing", kind(ImageProblem::DrawingUnfinished),
                  "рисунок SVG не дописан до конца"},
        CauseCase{"broken drawing", kind(ImageProblem::DrawingDamaged), "рисунок SVG повреждён"},
        CauseCase{"drawing of too many elements",
                  ImageError::overLimit("many", ImageProblem::DrawingTooComplex, 8192),
                  "рисунок SVG слишком сложен: в нём больше 8192 элементов, а в 8 строках не "
                  "больше 8192 точек"}),
    test::caseName);

// The system's text follows only a cause without words of its own.
TEST(PictureFileMessage, NamesTheFileAndAddsTheSystemsTextOnlyWhereTheWordsLackIt) {
    // ENOSPC has words of its own, so the message ends with the full stop and no second line
    // follows.
    EXPECT_EQ(pictureFileMessage("Не удалось сохранить рисунок", "/d/p.bmp",
                                 kind(ImageProblem::CannotWrite, ENOSPC)),
              "Не удалось сохранить рисунок «/d/p.bmp»: диск заполнен.");
    // Only the start is compared, because the text after the line break is the system's and can
    // differ between platforms and languages.
    EXPECT_THAT(pictureFileMessage("Не удалось открыть рисунок", "/d/p.bmp",
                                   kind(ImageProblem::CannotRead, ENOTSUP)),
                testing::StartsWith("Не удалось открыть рисунок «/d/p.bmp»: ошибка чтения.\n"));
}

// Where detailed is false, the details have to be an empty string and not some general text.
struct DetailsCase {
    std::string name;
    ImageProblem problem;
    bool detailed;
};
LUM_TEST_NAMED_ROWS(DetailsCase)

class PictureDetails : public testing::TestWithParam<DetailsCase> {};

// The reader's words go behind the details button only where the cause
// leaves out what they tell.
TEST_P(PictureDetails, HoldTheReadersWordsWhereTheyTellMore) {
    const std::string details = pictureFileDetails(kind(GetParam().problem));
    EXPECT_EQ(details, GetParam().detailed ? "reader's words" : "");
}

// Damaged, unsupported and unreadable can each have many reasons, which only the reader's text
// tells apart. A missing file is fully told by its cause.
INSTANTIATE_TEST_SUITE_P(Kinds, PictureDetails,
                         testing::Values(DetailsCase{"damaged", ImageProblem::Damaged, true},
                                         DetailsCase{"unsupported", ImageProblem::Unsupported,
                                                     true},
                                         DetailsCase{"unreadable", ImageProblem::Unreadable, true},
                                         DetailsCase{"not found", ImageProblem::NotFound, false},
                                         DetailsCase{"too large", ImageProblem::TooLarge, false}),
                         test::caseName);

} // namespace
} // namespace lum::imageeditor
