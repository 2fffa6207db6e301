/*
 * Reads and writes the file of field values and turns a table of typed rows into such values.
 * Failures come back as a message for the user, and an empty message means success. valuesOfTable
 * takes the rows in order and puts those that are not blank through the name check, the repeat
 * check and the value check, stopping at the first refusal.
 */
#include "editor/commands/field_values_file.h"

#include "common/fileio/replace_file.h"
#include "common/language/translation.h"
#include "common/messages/file_causes.h"

namespace lum::editor {

namespace fs = std::filesystem;

FieldValuesRead readFieldValuesFile(const fs::path& dataFolder) {
    const fs::path path = dataFolder / kFieldValuesFileName;
    std::error_code error;
    // symlink_status looks at the entry itself and not at what it points to, so a link to a
    // missing file goes on to the read instead of passing for no file yet.
    if (!fs::exists(fs::symlink_status(path, error)))
        return {};
    try {
        return {document::loadFieldValues(path), {}};
    } catch (const document::FieldValuesError& e) {
        return {{},
                messages::fileMessage(
                    LUM_TR("FieldValues", "Не удалось прочитать значения полей из файла"), path,
                    LUM_TR("FieldValues", "файл не подходит"), e.what())};
    }
}

std::string writeFieldValuesFile(const fs::path& dataFolder, const document::FieldValues& values) {
    const fs::path path = dataFolder / kFieldValuesFileName;
    try {
        fileio::replaceFile(path, document::serializeFieldValues(values));
    } catch (const std::system_error& e) {
        return messages::fileMessage(
            LUM_TR("FieldValues", "Не удалось сохранить значения полей в файл"), path,
            e.code().value(), messages::FileAction::Write);
    }
    return {};
}

std::string fieldNameProblem(std::string_view name) {
    if (name.empty())
        return LUM_TR("FieldValues", "Введите имя поля.");
    // Characters are tested one at a time so that a wrong character and a wrong length get
    // different messages. The character is reported first when a name has both faults.
    for (char c : name) {
        if (!document::isFieldName(std::string_view(&c, 1)))
            return LUM_TR("FieldValues",
                          "Имя поля может состоять только из строчных латинских букв (a-z), цифр и "
                          "знака подчёркивания.");
    }
    if (name.size() > document::kMaxFieldNameLength)
        return LUM_TR("FieldValues", "Имя поля длиннее 32 символов.");
    return {};
}

std::string fieldValueProblem(std::string_view name, std::string_view value) {
    // The qualified call goes to the document's own check, not back to this function of the same
    // name.
    switch (document::fieldValueProblem(value)) {
    case document::FieldValueProblem::None:
        return {};
    case document::FieldValueProblem::NotUtf8:
        return language::filled(LUM_TR("FieldValues", "Значение поля %1 не является текстом."),
                                {name});
    case document::FieldValueProblem::TooLong:
        return language::filled(LUM_TR("FieldValues", "Значение поля %1 длиннее 1000 символов."),
                                {name});
    case document::FieldValueProblem::ControlCharacter:
        return language::filled(LUM_TR("FieldValues",
                                       "Значение поля %1 содержит управляющие символы "
                                       "(перевод строки, табуляцию и т. п.)."),
                                {name});
    }
    return {};
}

FieldTable valuesOfTable(const std::vector<FieldRow>& rows) {
    FieldTable table;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const FieldRow& row = rows[i];
        if (row.name.empty() && row.value.empty())
            continue;
        std::string problem = fieldNameProblem(row.name);
        // Asked before emplace so that a repeated name is reported with its row.
        if (problem.empty() && table.values.contains(row.name))
            problem =
                language::filled(LUM_TR("FieldValues", "Поле %1 указано дважды."), {row.name});
        if (problem.empty())
            problem = fieldValueProblem(row.name, row.value);
        // The index counts blank rows too, so it fits the table as typed: with row 0 blank and row
        // 1 refused, it is 1. The values taken so far are not returned.
        if (!problem.empty())
            return {{}, std::move(problem), i};
        table.values.emplace(row.name, row.value);
    }
    return table;
}

} // namespace lum::editor
