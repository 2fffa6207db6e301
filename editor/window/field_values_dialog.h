#pragma once

#include "common/qtui/error_box.h"
#include "editor/document/field_values.h"

#include <QDialog>

class QTableWidget;

// "Значения полей": the values of field items as a two-column table of
// names and values. Rows are added and removed freely; "Сохранить" takes
// the table only when every row passes (valuesOfTable), else it names the
// refused row and keeps the window open.
namespace lum::editor {

class TFieldValuesDialog : public QDialog {
    Q_OBJECT
public:
    TFieldValuesDialog(const document::FieldValues& values, QWidget* parent = nullptr);

    // The values taken, once the dialog has been accepted.
    const document::FieldValues& values() const { return values_; }

    QTableWidget* table = nullptr;
    // Says why a row is refused; tests put a recorder in.
    qtui::ErrorPrompt errorPrompt = qtui::showErrorBox;

    void accept() override;

private:
    void addRow(const QString& name, const QString& value);

    document::FieldValues values_;
};

} // namespace lum::editor
