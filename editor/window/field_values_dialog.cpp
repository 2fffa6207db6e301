/*
 * Edits field names and values as rows of a two-column table. The constructor fills the table from
 * the given values, the two row buttons change only the table, and accept() has valuesOfTable()
 * turn all rows into values. The dialog closes as accepted only when that reports no problem, so
 * values_ is replaced as a whole or not at all.
 */
#include "editor/window/field_values_dialog.h"

#include "common/qtui/qstring.h"
#include "editor/commands/field_values_file.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lum::editor {

TFieldValuesDialog::TFieldValuesDialog(const document::FieldValues& values, QWidget* parent)
    : QDialog(parent), table(new QTableWidget(0, 2, this)) {
    setWindowTitle(QCoreApplication::translate("FieldValuesDialog", "Значения полей"));
    table->setHorizontalHeaderLabels(
        {QCoreApplication::translate("FieldValuesDialog", "Имя поля"),
         QCoreApplication::translate("FieldValuesDialog", "Значение")});
    table->horizontalHeader()->setStretchLastSection(true);
    table->verticalHeader()->setVisible(false);
    for (const auto& [name, value] : values)
        addRow(qtui::toQString(name), qtui::toQString(value));

    auto* add =
        new QPushButton(QCoreApplication::translate("FieldValuesDialog", "&Добавить"), this);
    auto* remove =
        new QPushButton(QCoreApplication::translate("FieldValuesDialog", "&Удалить"), this);
    connect(add, &QPushButton::clicked, this, [this] {
        addRow({}, {});
        // The new row's name cell must become current first, because currentItem() on the next
        // line is what opens for typing.
        table->setCurrentCell(table->rowCount() - 1, 0);
        table->editItem(table->currentItem());
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // currentRow() is -1 when no cell is current, as in an empty table; the button then does
        // nothing.
        if (table->currentRow() >= 0)
            table->removeRow(table->currentRow());
    });
    auto* rowButtons = new QHBoxLayout;
    rowButtons->addWidget(add);
    rowButtons->addWidget(remove);
    rowButtons->addStretch();

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QCoreApplication::translate("FieldValuesDialog", "Сохранить"),
                       QDialogButtonBox::AcceptRole);
    buttons->addButton(QCoreApplication::translate("FieldValuesDialog", "Отмена"),
                       QDialogButtonBox::RejectRole);
    // Connected to this class's accept(), so the save button runs the check below before anything
    // closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &TFieldValuesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TFieldValuesDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(table);
    layout->addLayout(rowButtons);
    layout->addWidget(buttons);
    resize(480, 320);
}

void TFieldValuesDialog::addRow(const QString& name, const QString& value) {
    const int row = table->rowCount();
    table->insertRow(row);
    table->setItem(row, 0, new QTableWidgetItem(name));
    table->setItem(row, 1, new QTableWidgetItem(value));
}

void TFieldValuesDialog::accept() {
    std::vector<FieldRow> rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        const auto text = [&](int column) {
            const QTableWidgetItem* item = table->item(r, column);
            // A cell without an item gives a null pointer and counts as empty text.
            return item ? item->text().toStdString() : std::string();
        };
        // Blank rows are passed on too: skipping one would shift the later indexes, and taken.row
        // would then select the wrong table row.
        rows.push_back({text(0), text(1)});
    }
    FieldTable taken = valuesOfTable(rows);
    if (!taken.problem.empty()) {
        // The row at fault is selected before the message appears, and the return keeps the dialog
        // open with everything typed still in place.
        table->setCurrentCell(static_cast<int>(taken.row), 0);
        errorPrompt(this, {windowTitle(), qtui::toQString(taken.problem)});
        return;
    }
    // Stored before the base accept() ends exec(), so the values are ready when the caller asks
    // for them.
    values_ = std::move(taken.values);
    QDialog::accept();
}

} // namespace lum::editor
