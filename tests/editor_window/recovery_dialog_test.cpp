// The start-up list of copies left behind: its rows, marks and answers reach
// the choice (whose rules recovery_tests checks).
#include "editor/window/recovery_dialog.h"

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace lum::editor {
namespace {

using recovery::OrphanDecision;

// Listed from the newest to the oldest; the tests rely on that order, with row 0 being "new".
std::vector<recovery::OrphanCopy> threeCopies() {
    return {{"new", {}, {}, 1, "a"}, {"middle", {}, {}, 2, "b"}, {"old", {}, {}, 3, "c"}};
}

TEST(RecoveryDialog, ListsTheCopiesWithTheNewestMarked) {
    recovery::OrphanChoice choice(threeCopies());
    const TRecoveryDialog dialog(choice);
    ASSERT_EQ(dialog.list->count(), 3);
    EXPECT_EQ(dialog.list->item(0)->text().toStdString(), choice.text(0));
    EXPECT_EQ(dialog.list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(dialog.list->item(2)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(dialog.restoreButton->isEnabled());
}

// Deleting happens while the dialog is open and renumbers the rows. With "new" unmarked and
// "middle" deleted, row 1 is "old", which is then marked and restored. The decision therefore
// restores "old", deletes "middle" and does not mention "new", which was neither.
TEST(RecoveryDialog, DeletesAndRestoresTheMarkedCopies) {
    recovery::OrphanChoice choice(threeCopies());
    TRecoveryDialog dialog(choice);
    dialog.list->item(0)->setCheckState(Qt::Unchecked);
    // With no row marked there is nothing to act on, so both buttons are off.
    EXPECT_FALSE(dialog.restoreButton->isEnabled());
    EXPECT_FALSE(dialog.deleteButton->isEnabled());
    dialog.list->item(1)->setCheckState(Qt::Checked);
    dialog.deleteButton->click();
    ASSERT_EQ(dialog.list->count(), 2);
    EXPECT_EQ(dialog.list->item(1)->text().toStdString(), choice.text(1));
    dialog.list->item(1)->setCheckState(Qt::Checked);
    dialog.restoreButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.decision(), (OrphanDecision{{"old"}, {"middle"}}));
}

TEST(RecoveryDialog, KeepingForLaterRestoresNothing) {
    recovery::OrphanChoice choice(threeCopies());
    TRecoveryDialog dialog(choice);
    dialog.keepButton->click();
    // "new" is still marked when the button is clicked, yet the decision equals an empty one:
    // nothing to restore and nothing to delete.
    EXPECT_EQ(dialog.decision(), OrphanDecision{});
}

} // namespace
} // namespace lum::editor
