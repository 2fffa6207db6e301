#pragma once

#include "editor/recovery/orphan_choice.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace lum::editor {

// The start-up question about the copies left behind: the list of
// OrphanChoice with a check box at each row and its three answers. Closing
// it keeps the copies for later.
class TRecoveryDialog final : public QDialog {
    Q_OBJECT
public:
    TRecoveryDialog(recovery::OrphanChoice& choice, QWidget* parent = nullptr);

    // The answer, once the dialog is closed.
    const recovery::OrphanDecision& decision() const { return decision_; }

    QListWidget* list = nullptr;
    QPushButton* restoreButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* keepButton = nullptr;

protected:
    void reject() override;

private:
    void showList();
    void showButtons();

    recovery::OrphanChoice& choice_;
    recovery::OrphanDecision decision_;
};

} // namespace lum::editor
