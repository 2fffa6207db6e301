/*
 * Drives the image editor window as a user would, with mouse events, buttons, menu items and
 * shortcut keys, and checks the widgets, the picture and the files that result. The fixture
 * answers the window's questions from its own fields and logs them, so no modal dialog stops a
 * test. Sizes follow from the scale: a picture pixel is 8 screen pixels in the work image, with
 * one more for the last grid line, and 2 in the preview. The tests at the end cover the file
 * dialogs and their preview without the window.
 */
#include "common/qtui/qstring.h"
#include "editor/bmp/bmp_codec.h"
#include "editor/imageeditor/image_editor_texts.h"
#include "editor/imageeditor/picture_files.h"
#include "editor/imageeditor/picture_source_texts.h"
#include "editor/imageeditor/window/form2.h"
#include "editor/imageeditor/window/work_image.h"
#include "tests/imageeditor/fake_target.h"
#include "tests/support/test_files.h"
#include "tests/support/wait_until.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lum::imageeditor {
namespace {

using image::kBlack;
using image::kRed;
using testing::HasSubstr;

// Sends the event directly and returns once it is handled, so results can be checked on the next
// line. The held buttons are the state after the event: a press includes its own button, a release
// no longer does, and a move passes NoButton as the button that changed.
void mouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
           Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    mouse(widget, QEvent::MouseButtonPress, at, button, button);
    mouse(widget, QEvent::MouseButtonRelease, at, button, Qt::NoButton);
}

// Reads the colour from the frame's palette and not from painted pixels, so the frame need not be
// shown.
QColor swatchColour(const QFrame* frame) {
    return frame->palette().color(QPalette::Window);
}

// Sets up a window whose prompts take their answers from answer, openChoice and saveChoice at the
// time of the call. The questions are logged in the order asked, which lets a test check both
// their number and their order.
class Form2Test : public testing::Test {
protected:
    Form2Test() {
        auto& p = form.prompts();
        p.saveQuestion = [this](const editor::SaveQuestion&) {
            asked.push_back("save?");
            return answer;
        };
        p.openDialog = [this] { return openChoice; };
        p.saveDialog = [this] {
            asked.push_back("save dialog");
            return saveChoice;
        };
        p.errorPrompt = [this](QWidget*, const qtui::ErrorMessage& m) {
            // Caption and text are joined so that a test can search one string for either.
            errors.push_back(m.caption.toStdString() + " | " + m.text.toStdString());
        };
    }
    ~Form2Test() override {
        // Let the window close without questions.
        form.editor().grid().clearModified();
    }

    std::string status() const { return form.StatusPanel0->text().toStdString(); }
    std::string caption() const { return form.windowTitle().toStdString(); }
    // The point is in screen pixels of the work image: {1, 1} falls in cell 0,0 and {85, 60} in
    // cell 10,7, as each cell takes 8.
    void drawAt(QPoint at) { click(form.WorkImage, at); }

    test::TempDir dir;
    test::FakeTarget target;
    TForm2 form{target};
    // Cancel by default, so a test that does not set an answer keeps its drawing.
    SaveAnswer answer = SaveAnswer::Cancel;
    std::optional<std::filesystem::path> openChoice;
    std::optional<std::filesystem::path> saveChoice;
    std::vector<std::string> asked;
    std::vector<std::string> errors;
};

TEST_F(Form2Test, StartsWithAnEightByEightBlackPictureAndItsGrid) {
    EXPECT_EQ(form.height(), 304);
    EXPECT_EQ(form.WidthTextEdit->value(), 8);
    // 8 cells of 8 pixels and the closing grid line make 65; the preview shows 8 pixels twice
    // enlarged, 16.
    EXPECT_EQ(form.WorkImage->size(), QSize(65, 65));
    EXPECT_EQ(form.PreviewImage->size(), QSize(16, 16));
    EXPECT_EQ(form.ScrollBox2->height(), 52);
    EXPECT_EQ(form.ScrollBox1->height(), 102);
    // x = 8 lies on the line between the first two cells, x = 3 inside the first.
    EXPECT_EQ(form.WorkImage->grab().toImage().pixelColor(8, 3), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(form.WorkImage->grab().toImage().pixelColor(3, 3), QColor(Qt::black));
    EXPECT_THAT(caption(), testing::StartsWith("Unnamed - Графический редактор"));
    EXPECT_EQ(status(), "");
}

TEST_F(Form2Test, WidthBoxRangeAndNewSizes) {
    EXPECT_EQ(form.WidthTextEdit->minimum(), 1);
    EXPECT_EQ(form.WidthTextEdit->maximum(), 1024);
    form.WidthTextEdit->setValue(1);
    EXPECT_EQ(form.WorkImage->size(), QSize(65, 65)) << "the box alone changes nothing";
    form.btnNew->click();
    // One column gives 1 * 8 + 1 = 9, and below the widest one the box allows gives 1024 * 8 + 1 =
    // 8193.
    EXPECT_EQ(form.WorkImage->size(), QSize(9, 65));
    EXPECT_EQ(form.PreviewImage->size(), QSize(2, 16));
    form.WidthTextEdit->setValue(1024);
    form.N2->trigger();
    EXPECT_EQ(form.WorkImage->size(), QSize(8193, 65));
}

TEST_F(Form2Test, StrokesPaintTheGridThePreviewAndShowModified) {
    // x = 8 is the first pixel of column 1 and x = 20 falls in column 2, so the drag paints both.
    // The last move, at x = 30 in column 3, comes after the release and must paint nothing.
    mouse(form.WorkImage, QEvent::MouseButtonPress, {8, 0}, Qt::LeftButton, Qt::LeftButton);
    mouse(form.WorkImage, QEvent::MouseMove, {20, 1}, Qt::NoButton, Qt::LeftButton);
    mouse(form.WorkImage, QEvent::MouseButtonRelease, {20, 1}, Qt::LeftButton, Qt::NoButton);
    mouse(form.WorkImage, QEvent::MouseMove, {30, 1}, Qt::NoButton, Qt::NoButton);
    // A reference to the grid's picture, so the checks after the later clicks see the changed
    // pixels.
    const auto& picture = form.editor().grid().picture();
    EXPECT_EQ(picture.pixel(1, 0), kRed);
    EXPECT_EQ(picture.pixel(2, 0), kRed);
    EXPECT_EQ(picture.pixel(3, 0), kBlack);
    EXPECT_EQ(status(), "Modified");
    EXPECT_EQ(form.WorkImage->grab().toImage().pixelColor(12, 4), QColor(Qt::red));
    // Preview pixel 3,1 halves to picture pixel 1,0.
    EXPECT_EQ(form.PreviewImage->grab().toImage().pixelColor(3, 1), QColor(Qt::red));

    // The right button paints in the back colour, black at first, and so wipes out the red pixel.
    // The middle button below does nothing to column 4.
    click(form.WorkImage, {9, 1}, Qt::RightButton);
    EXPECT_EQ(picture.pixel(1, 0), kBlack);
    click(form.WorkImage, {33, 1}, Qt::MiddleButton);
    EXPECT_EQ(picture.pixel(4, 0), kBlack);
}

TEST_F(Form2Test, PaletteSquaresSetTheSwatches) {
    // The left button picks the drawing colour and the right button the back colour.
    click(form.blackPanel, {4, 4}, Qt::LeftButton);
    click(form.redPanel, {4, 4}, Qt::RightButton);
    EXPECT_EQ(swatchColour(form.SelectedColor), QColor(Qt::black));
    EXPECT_EQ(swatchColour(form.BackColor), QColor(Qt::red));
    // With the starting colours this click would paint red, so a black pixel shows that the new
    // colour is in use.
    drawAt({1, 1});
    EXPECT_EQ(form.editor().grid().picture().pixel(0, 0), kBlack);
}

TEST_F(Form2Test, InsertShowsThePictureThreeTimesEnlarged) {
    form.WidthTextEdit->setValue(20);
    form.btnNew->click();
    drawAt({1, 1});
    form.btnInsert->click();
    ASSERT_EQ(target.inserted.size(), 1u);
    // 20 columns and 8 rows, each three times enlarged, give 60 by 24.
    EXPECT_EQ(target.inserted[0].displayWidth, 60);
    EXPECT_EQ(target.inserted[0].displayHeight, 24);
    EXPECT_EQ(target.inserted[0].picture, form.editor().grid().picture());
    // Inserting is not saving: the drawing still counts as modified.
    EXPECT_EQ(status(), "Modified");
    EXPECT_EQ(form.N9->shortcut(), QKeySequence(Qt::Key_Insert));
}

TEST_F(Form2Test, PreviewDragCarriesThePictureAsABmpFile) {
    drawAt({1, 1});
    std::unique_ptr<QMimeData> dragged;
    // Takes the place of the real drag, which would wait for the mouse, and keeps the data so that
    // it can be examined.
    form.startDrag = [&](std::unique_ptr<QMimeData> data) { dragged = std::move(data); };
    click(form.PreviewImage, {1, 1}, Qt::RightButton);
    EXPECT_EQ(dragged, nullptr) << "only the left button drags";
    click(form.PreviewImage, {1, 1});
    ASSERT_NE(dragged, nullptr);
    const QByteArray bytes = dragged->data(qtui::toQString(kPictureMimeType));
    // Decoding the bytes compares pixels, so the test does not depend on how the BMP is laid out.
    const auto picture = image::decodeBmp(std::span(
        reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
    EXPECT_EQ(picture, form.editor().grid().picture());
}

TEST_F(Form2Test, ShowingTakesOverThePictureAtTheCaret) {
    image::Bitmap atCaret(30, 8, kBlack);
    // One red pixel in the last column and row shows that the picture was taken over to its far
    // corner.
    atCaret.setPixel(29, 7, kRed);
    target.atCaret = atCaret;
    form.show();
    EXPECT_EQ(form.editor().grid().picture(), atCaret);
    EXPECT_EQ(form.WidthTextEdit->value(), 30);
    EXPECT_EQ(form.WorkImage->size(), QSize(241, 65));
    EXPECT_EQ(form.PreviewImage->size(), QSize(60, 16));
    form.close();
}

TEST_F(Form2Test, ClosingAsksAboutTheDrawingAndHidesOnlyWhenAllowed) {
    form.show();
    drawAt({1, 1});
    answer = SaveAnswer::Cancel;
    // close returns false when the window refuses to close, here because the question was
    // cancelled.
    EXPECT_FALSE(form.close());
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(status(), "Modified");
    answer = SaveAnswer::No;
    // A click on a disabled button does nothing, so this tells a disabled button from a close that
    // was refused.
    EXPECT_TRUE(form.btnClose->isEnabled());
    form.btnClose->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(status(), "");
    EXPECT_EQ(asked, (std::vector<std::string>{"save?", "save?"}));
}

TEST_F(Form2Test, FailedSaveShowsAMessageAndKeepsModified) {
    drawAt({1, 1});
    // The folder does not exist, so the dialog succeeds and the writing after it fails.
    saveChoice = dir.path() / "missing" / "p.bmp";
    form.btnSave->click();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("Ошибка - Unnamed - Графический редактор"));
    EXPECT_THAT(errors[0], HasSubstr("p.bmp"));
    EXPECT_EQ(status(), "Modified");
    EXPECT_THAT(caption(), testing::StartsWith("Unnamed"));
}

TEST_F(Form2Test, SaveAsThenOpenShowsTheFileName) {
    drawAt({1, 1});
    saveChoice = dir.path() / "mine.bmp";
    form.SpeedButton1->click();
    EXPECT_THAT(caption(), testing::StartsWith("mine.bmp - Графический редактор"));
    EXPECT_EQ(status(), "");

    // Wider than the width box can show: the picture keeps its 1500 columns and the work image is
    // 1500 * 8 + 1 = 12001 wide, while the box stops at its maximum of 1024.
    image::Bitmap wide(1500, 8, kBlack);
    wide.setPixel(1499, 0, kRed);
    writePictureFile(dir.path() / "wide.bmp", wide);
    openChoice = dir.path() / "wide.bmp";
    form.btnLoad->click();
    EXPECT_EQ(form.editor().grid().pictureWidth(), 1500);
    EXPECT_EQ(form.WidthTextEdit->value(), 1024);
    EXPECT_EQ(form.WorkImage->width(), 12001);
    EXPECT_THAT(caption(), testing::StartsWith("wide.bmp - Графический редактор"));
}

TEST_F(Form2Test, SavedFilesReadInQtWithTheSamePixels) {
    // BMP rows are padded to a multiple of four bytes; 11 is no such multiple, so wrong padding
    // would shift the pixels.
    form.WidthTextEdit->setValue(11);
    form.btnNew->click();
    drawAt({1, 1});
    // Paints the last column and row, cell 10,7. Together with cell 0,0 it shows a picture stored
    // upside down or mirrored.
    drawAt({85, 60});
    saveChoice = dir.path() / "qt.bmp";
    form.N5->trigger();
    // Qt's own reader checks the file independently of the editor's codec.
    const QImage image(QString::fromStdString((dir.path() / "qt.bmp").string()));
    ASSERT_EQ(image.size(), QSize(11, 8));
    const auto& picture = form.editor().grid().picture();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 11; ++x) {
            const QColor expected = picture.pixel(x, y) == kRed ? Qt::red : Qt::black;
            EXPECT_EQ(image.pixelColor(x, y), expected) << x << "," << y;
        }
    }
}

TEST_F(Form2Test, ShortcutKeysRunTheirCommands) {
    form.show();
    // Shortcuts work only in the active window, and activation arrives some time after show, so
    // keys sent at once could be lost.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    drawAt({1, 1});
    QTest::keyClick(&form, Qt::Key_Insert);
    EXPECT_EQ(target.inserted.size(), 1u);
    answer = SaveAnswer::Cancel;
    QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(asked, std::vector<std::string>{"save?"});
    // The picture has no file name yet, so saving asks for one; the empty choice cancels that and
    // the drawing stays modified.
    saveChoice = std::nullopt;
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(asked, (std::vector<std::string>{"save?", "save dialog"}));
    // Without this, closing would ask about the drawing again.
    form.editor().grid().clearModified();
    form.close();
}

// The caption and the status panel follow the editor, whoever changes it:
// here no command of the window runs, so none can have refreshed them.
TEST_F(Form2Test, CaptionAndStatusFollowTheEditorWithoutACommand) {
    form.editor().grid().mouseDown(MouseButton::Left, 1, 1);
    form.editor().grid().mouseUp();
    EXPECT_EQ(status(), "Modified");

    saveChoice = dir.path() / "followed.bmp";
    // With no name yet, save goes through the save dialog function and takes saveChoice from it.
    ASSERT_TRUE(form.editor().save());
    EXPECT_EQ(status(), "");
    EXPECT_THAT(caption(), testing::StartsWith("followed.bmp - Графический редактор"));

    form.editor().grid().setWidthBox(12);
    // Nothing is unsaved after the save above, so no question comes up, which the default answer
    // Cancel would turn into a refusal.
    ASSERT_TRUE(form.editor().newPicture());
    EXPECT_THAT(caption(), testing::StartsWith("Unnamed - Графический редактор"));
    // 12 * 8 + 1 = 97.
    EXPECT_EQ(form.WorkImage->size(), QSize(97, 65));
    EXPECT_EQ(form.WidthTextEdit->value(), 12);
}

TEST_F(Form2Test, AsksInTheImageEditorsWords) {
    drawAt({1, 1});
    // Hides the fixture's list of the same name. The new function refers to this local string and
    // must not be called once the test body has ended.
    std::string asked;
    form.prompts().saveQuestion = [&](const editor::SaveQuestion& question) {
        asked = std::string(question.caption) + ": " + std::string(question.text);
        return SaveAnswer::Cancel;
    };
    form.btnNew->click();
    EXPECT_EQ(asked, "Изображение было изменено: Сохранить в файл?");
}

TEST_F(Form2Test, MenuHasTheShortcuts) {
    EXPECT_EQ(form.N2->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(form.N3->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(form.N4->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(form.N2->text(), "&Новый");
    EXPECT_EQ(form.N7->text(), "З&акрыть");
}

// Qt's file dialogs remember the width of their places in the user's Qt
// settings, written by every dialog as it goes (other programs' too, even one
// never shown) and read by each new dialog, which then splits its width
// between places and list by it. Here they are kept in a folder of the test's
// own, so that no other program changes them between two dialogs.
class OwnQtSettings {
public:
    OwnQtSettings() {
        // The path holds for the whole process, but only for settings objects made afterwards, so
        // the guard has to exist before the first dialog.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(folder_.path().string()));
    }
    ~OwnQtSettings() {
        // Puts back the usual place of user settings, so later tests do not look in the temporary
        // folder.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }
    OwnQtSettings(const OwnQtSettings&) = delete;
    OwnQtSettings& operator=(const OwnQtSettings&) = delete;

private:
    lum::test::TempDir folder_;
};

// The preview pane sits beside the file list without taking its room: the
// list is as wide as in a plain file dialog opened beside it (with the same
// remembered places), so its columns are not cut off.
TEST(PictureFileDialog, TheListKeepsTheRoomOfAPlainFileDialog) {
    // Declared first so that it is destroyed last, after the dialogs have written their settings.
    const OwnQtSettings settings;
    lum::test::TempDir folder;
    // Opens a dialog on the shared folder and returns its detailed file list, which Qt names
    // "treeView", or null if there is none. Both dialogs go through it, so they differ only in
    // their preparation.
    auto show = [&](QFileDialog& dialog) {
        dialog.setDirectory(QString::fromStdString(folder.path().string()));
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        return dialog.findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    };
    for (const auto mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
        // Both made before either goes and leaves its places' width behind.
        QFileDialog plain;
        // A native dialog has no Qt widgets inside, so there would be no list to measure.
        plain.setOption(QFileDialog::DontUseNativeDialog);
        plain.setAcceptMode(mode);
        QFileDialog dialog;
        preparePictureDialog(dialog, mode);
        const auto* plainList = show(plain);
        const auto* list = show(dialog);
        ASSERT_NE(plainList, nullptr);
        ASSERT_NE(list, nullptr);
        // The columns are fitted once the folder is read, on the file
        // model's own thread: wait for that rather than for time.
        EXPECT_TRUE(lum::test::WaitUntil([&] { return list->width() == plainList->width(); },
                                         [] { QApplication::processEvents(); }))
            << (mode == QFileDialog::AcceptOpen ? "open" : "save") << ": the list is "
            << list->width() << " wide, a plain dialog's " << plainList->width();
    }
}

TEST(PictureFileDialog, PreviewShowsALargePictureWholeAndAStripFromItsStart) {
    lum::test::TempDir folder;
    QImage photo(640, 480, QImage::Format_RGB32);
    photo.fill(Qt::black);
    // The painter is a temporary that ends with this statement, so the painting is finished before
    // the photo is saved.
    QPainter(&photo).fillRect(560, 400, 80, 80, Qt::red);
    const QString large = QString::fromStdString((folder.path() / "large.png").string());
    ASSERT_TRUE(photo.save(large));
    const QImage shown = picturePreview(large).toImage();
    // 640 by 480 is reduced four times to 160 by 120. The red square from 560,400 then starts at
    // 140,100, and the point 155,115 lies inside it.
    ASSERT_EQ(shown.size(), QSize(160, 120));
    EXPECT_EQ(QColor(shown.pixel(155, 115)), QColor(Qt::red)) << "its far corner too";

    // Fitted whole into 160 columns, a strip of 1024 by 8 would shrink to about one row. The
    // preview keeps its 8 rows and shows only the first 160 columns.
    const auto strip = image::encodeBmp4(image::Bitmap(1024, 8, kRed));
    lum::test::writeFile(folder.path() / "strip.bmp", std::string(strip.begin(), strip.end()));
    const QString stripPath = QString::fromStdString((folder.path() / "strip.bmp").string());
    EXPECT_EQ(picturePreview(stripPath).size(), QSize(160, 8)) << "its start, pixels sharp";
}

TEST(PictureDialogs, OpenShowsEveryReadablePictureAtFirstAndSaveBitmaps) {
    QFileDialog open;
    preparePictureDialog(open, QFileDialog::AcceptOpen);
    EXPECT_EQ(open.selectedNameFilter(), qtui::toQString(texts::kImageFilter));
    QFileDialog save;
    preparePictureDialog(save, QFileDialog::AcceptSave);
    EXPECT_EQ(save.selectedNameFilter(), qtui::toQString(texts::kBitmapFilter));
}

} // namespace
} // namespace lum::imageeditor
