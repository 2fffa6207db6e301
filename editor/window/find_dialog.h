#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The find dialog: stays open beside the editor without blocking it and asks
// for the next match each time "Найти далее" is pressed.
namespace lum::editor {

class TFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget* parent = nullptr);

    QString findText() const;
    bool matchCase() const;
    bool wholeWord() const;
    bool down() const;

signals:
    void findNext();

private:
    QLineEdit* text_;
    QCheckBox* wholeWord_;
    QCheckBox* matchCase_;
    QRadioButton* up_;
    QRadioButton* down_;
    QPushButton* next_;
};

} // namespace lum::editor
