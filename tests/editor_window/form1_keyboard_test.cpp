/*
 * Tests which widget receives the keys and what they change. The first two tests send a letter to
 * a value box, whose list opens with an entry highlighted, and then close the list with Esc or
 * Return. The other two run a check and use zero-delay timers to act or look around while it is
 * under way. Inserted items are counted through the document, so an unwanted insertion shows even
 * if the box looks unchanged.
 */
#include "editor/area/rich_view_edit.h"
#include "editor/calibration/window/form6.h"
#include "editor/compiler/window/form3.h"
#include "editor/window/form1.h"
#include "tests/support/fake_editor_prompts.h"
#include "tests/support/test_files.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// Where the keys go in the main window: the value boxes' lists, and the
// editor's keyboard around a check.
namespace lum::editor {
namespace {

using effectprogram::MarkerKind;

// A Cyrillic letter as the keyboard types it (QTest's key clicks take
// Latin letters only).
void typeLetter(QWidget* widget, const QString& letter) {
    // The letter travels in the event's text, with no key code for it. sendEvent delivers at once
    // and does not take ownership, so the events can live on the stack.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, letter);
    QApplication::sendEvent(widget, &release);
}

class Form1KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.setCheckWindow(&form3);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }

    // Sums over the paragraphs, so an empty document gives 0 whether it has no paragraph or an
    // empty one.
    std::size_t itemCount() const {
        std::size_t n = 0;
        for (const auto& p : form.rve->toDocument().paragraphs)
            n += p.items.size();
        return n;
    }

    lum::test::TempDir dir;
    test::FakePrompts prompts;
    TForm1 form{prompts};
    calibration::TForm6 form6{dir.path(), &form};
    compiler::TForm3 form3{form, form6, dir.path(), &form};
};

TEST_F(Form1KeyboardTest, ALetterInAValueBoxOnlyMovesTheHighlightAndEscChangesNothing) {
    QComboBox* box = form.EffectCB;
    const int before = box->currentIndex();
    box->setFocus();
    typeLetter(box, QStringLiteral("С"));
    ASSERT_TRUE(box->view()->isVisible());
    EXPECT_TRUE(box->view()->currentIndex().data().toString().startsWith(QStringLiteral("С")));
    EXPECT_EQ(itemCount(), 0u); // the letter chose nothing
    // The open list has the keyboard, so Esc goes to its view and not to the box.
    QTest::keyClick(box->view(), Qt::Key_Escape);
    EXPECT_FALSE(box->view()->isVisible());
    EXPECT_EQ(itemCount(), 0u);
    EXPECT_EQ(box->currentIndex(), before);
    EXPECT_FALSE(form.rve->document()->isModified());
}

TEST_F(Form1KeyboardTest, ALetterInAValueBoxThenReturnInsertsTheHighlightedEntry) {
    QComboBox* box = form.EffectCB;
    box->setFocus();
    typeLetter(box, QStringLiteral("С"));
    // Read before Return, which picks the entry and ends the highlighting.
    const QString highlighted = box->view()->currentIndex().data().toString();
    QTest::keyClick(box->view(), Qt::Key_Return);
    ASSERT_EQ(itemCount(), 1u);
    const document::Document doc = form.rve->toDocument();
    const auto& marker = std::get<document::MarkerItem>(doc.paragraphs.at(0).items.at(0));
    // The marker stores its entries with the prefix "В.", which the list leaves out, so it is
    // added before comparing.
    EXPECT_EQ(QString::fromStdString(marker.entries.at(std::size_t(marker.selected))),
              QStringLiteral("В.") + highlighted);
}

TEST_F(Form1KeyboardTest, TheCheckWindowShowsWithoutTakingTheKeyboard) {
    EXPECT_TRUE(form3.testAttribute(Qt::WA_ShowWithoutActivating));
    form.activateWindow();
    form.insertAction(MarkerKind::Speed)->trigger();
    QTest::keyClicks(form.rve, "oops"); // before any output effect: an error
    // Stays null if the timer never fires during the check, and the comparison with the form then
    // fails.
    QWidget* activeDuringCheck = nullptr;
    // Must be set before the trigger, which returns only after the check. The timer fires when the
    // check lets events run and so sees the active window halfway through.
    QTimer::singleShot(0, &form, [&] { activeDuringCheck = QApplication::activeWindow(); });
    form.mitCheck->trigger();
    ASSERT_TRUE(form3.isVisible());
    EXPECT_FALSE(form3.lastCheckSucceeded());
    EXPECT_EQ(activeDuringCheck, &form);
    EXPECT_EQ(QApplication::activeWindow(), &form);
    EXPECT_EQ(QApplication::focusWidget(), form.rve);
}

TEST_F(Form1KeyboardTest, EscInTheEditorStopsARunningCheck) {
    form.insertAction(MarkerKind::Effect)->trigger();
    // The pauses give the check more items to go through, as Esc has to arrive before it reaches
    // the end.
    for (int i = 0; i < 20; ++i)
        form.insertAction(MarkerKind::Pause)->trigger();
    // The key goes to the main window, not the check window, and is scheduled first because the
    // trigger does not return until the check is over.
    QTimer::singleShot(0, &form, [&] { QTest::keyClick(&form, Qt::Key_Escape); });
    form.mitCheck->trigger();
    // Stops the test if no outcome was recorded, since the next line dereferences the optional.
    ASSERT_TRUE(form3.session().lastOutcome().has_value());
    EXPECT_EQ(*form3.session().lastOutcome(), compiler::CheckOutcome::Stopped);
}

} // namespace
} // namespace lum::editor
