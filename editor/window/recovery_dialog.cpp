/*
 * Shows the rows of an OrphanChoice as a checkable list and turns the user's answer into an
 * OrphanDecision. The choice object owns the rows and their marks and the widgets mirror it: a
 * tick is written to it at once, and a deletion rebuilds the list from it. Restoring and
 * dismissing both set the decision before the dialog closes.
 */
#include "editor/window/recovery_dialog.h"

#include "common/qtui/qstring.h"
#include "editor/recovery/recovery_texts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace lum::editor {

TRecoveryDialog::TRecoveryDialog(recovery::OrphanChoice& choice, QWidget* parent)
    : QDialog(parent), choice_(choice) {
    setWindowTitle(qtui::translated("RecoveryTexts", recovery::kRestoreCaption));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(qtui::translated("RecoveryTexts", recovery::kOrphansText), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    list = new QListWidget(this);
    list->setMinimumWidth(560);
    layout->addWidget(list);
    auto* buttons = new QDialogButtonBox(this);
    restoreButton = buttons->addButton(qtui::translated("RecoveryTexts", recovery::kRestoreChosen),
                                       QDialogButtonBox::AcceptRole);
    deleteButton = buttons->addButton(qtui::translated("RecoveryTexts", recovery::kDeleteChosen),
                                      QDialogButtonBox::DestructiveRole);
    keepButton = buttons->addButton(qtui::translated("RecoveryTexts", recovery::kKeepForLater),
                                    QDialogButtonBox::RejectRole);
    restoreButton->setDefault(true);
    layout->addWidget(buttons);

    // The list's row number serves as the index into choice_, which holds because showList adds
    // the rows in that order.
    connect(list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        choice_.setMarked(static_cast<std::size_t>(list->row(item)),
                          item->checkState() == Qt::Checked);
        showButtons();
    });
    connect(restoreButton, &QPushButton::clicked, this, [this] {
        decision_ = choice_.restoreMarked();
        accept();
    });
    connect(deleteButton, &QPushButton::clicked, this, [this] {
        choice_.deleteMarked();
        // With rows left the user can go on choosing. With none left the dialog closes through
        // reject(), so that decision_ is still filled in.
        if (choice_.size() == 0)
            reject();
        else
            showList();
    });
    connect(keepButton, &QPushButton::clicked, this, &TRecoveryDialog::reject);
    showList();
}

// QDialog also sends Esc and the window's close button here.
void TRecoveryDialog::reject() {
    decision_ = choice_.keepForLater();
    QDialog::reject();
}

void TRecoveryDialog::showList() {
    // The items already belong to the list when setFlags and setCheckState change them, so each
    // call would emit itemChanged. The handler would then store the unchecked state of a new item,
    // and a marked row would lose its mark before marked(row) is read.
    const QSignalBlocker quiet(list);
    list->clear();
    for (std::size_t row = 0; row < choice_.size(); ++row) {
        auto* item = new QListWidgetItem(qtui::toQString(choice_.text(row)), list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(choice_.marked(row) ? Qt::Checked : Qt::Unchecked);
    }
    // The blocked signals do not update the buttons, so this is done here.
    showButtons();
}

void TRecoveryDialog::showButtons() {
    restoreButton->setEnabled(choice_.anyMarked());
    deleteButton->setEnabled(choice_.anyMarked());
}

} // namespace lum::editor
