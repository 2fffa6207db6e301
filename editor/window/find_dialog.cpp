/*
 * Builds a modeless search form and reports its state. The constructor creates and wires the
 * widgets. A press of the search button emits findNext without arguments, and the receiver then
 * reads the text and the switches through the getters, which ask the widgets directly. Cancelling
 * only hides the window, so the last text and choices are still there when it is shown again.
 */
#include "editor/window/find_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lum::editor {

TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QCoreApplication::translate("FindDialog", "Найти"));
    setModal(false);

    auto* label = new QLabel(QCoreApplication::translate("FindDialog", "&Образец:"), this);
    text_ = new QLineEdit(this);
    label->setBuddy(text_);
    wholeWord_ =
        new QCheckBox(QCoreApplication::translate("FindDialog", "Только &слово целиком"), this);
    matchCase_ =
        new QCheckBox(QCoreApplication::translate("FindDialog", "С учетом &регистра"), this);

    auto* direction = new QGroupBox(QCoreApplication::translate("FindDialog", "Направление"), this);
    up_ = new QRadioButton(QCoreApplication::translate("FindDialog", "&Вверх"), direction);
    down_ = new QRadioButton(QCoreApplication::translate("FindDialog", "Вн&из"), direction);
    // Radio buttons under one parent exclude each other, so with one checked from the start down()
    // alone gives the direction: false means up.
    down_->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(up_);
    directionLayout->addWidget(down_);

    next_ = new QPushButton(QCoreApplication::translate("FindDialog", "&Найти далее"), this);
    next_->setDefault(true);
    // The field starts empty and textChanged has not fired yet, so the initial state is set by
    // hand to agree with the handler below.
    next_->setEnabled(false);
    auto* cancel = new QPushButton(QCoreApplication::translate("FindDialog", "Отмена"), this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(text_, 0, 1, 1, 2);
    grid->addWidget(next_, 0, 3);
    grid->addWidget(wholeWord_, 1, 0, 1, 2);
    grid->addWidget(direction, 1, 2, 2, 1);
    grid->addWidget(cancel, 1, 3);
    grid->addWidget(matchCase_, 2, 0, 1, 2);

    connect(text_, &QLineEdit::textChanged, this,
            [this](const QString& t) { next_->setEnabled(!t.isEmpty()); });
    connect(next_, &QPushButton::clicked, this, &TFindDialog::findNext);
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

QString TFindDialog::findText() const {
    return text_->text();
}
bool TFindDialog::matchCase() const {
    return matchCase_->isChecked();
}
bool TFindDialog::wholeWord() const {
    return wholeWord_->isChecked();
}
bool TFindDialog::down() const {
    return down_->isChecked();
}

} // namespace lum::editor
