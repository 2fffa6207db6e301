#include "editor/window/find_dialog.h"

#include <QCheckBox>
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
    setWindowTitle(QStringLiteral("Найти"));
    setModal(false);

    auto* label = new QLabel(QStringLiteral("&Образец:"), this);
    text_ = new QLineEdit(this);
    label->setBuddy(text_);
    wholeWord_ = new QCheckBox(QStringLiteral("Только &слово целиком"), this);
    matchCase_ = new QCheckBox(QStringLiteral("С учетом &регистра"), this);

    auto* direction = new QGroupBox(QStringLiteral("Направление"), this);
    up_ = new QRadioButton(QStringLiteral("&Вверх"), direction);
    down_ = new QRadioButton(QStringLiteral("Вн&из"), direction);
    down_->setChecked(true);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(up_);
    directionLayout->addWidget(down_);

    next_ = new QPushButton(QStringLiteral("&Найти далее"), this);
    next_->setDefault(true);
    next_->setEnabled(false);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);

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
