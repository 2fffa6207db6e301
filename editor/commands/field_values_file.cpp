#include "editor/commands/field_values_file.h"

#include "common/fileio/replace_file.h"
#include "common/messages/file_causes.h"

namespace lum::editor {

namespace fs = std::filesystem;

FieldValuesRead readFieldValuesFile(const fs::path& dataFolder) {
    const fs::path path = dataFolder / kFieldValuesFileName;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(path, error)))
        return {};
    try {
        return {document::loadFieldValues(path), {}};
    } catch (const document::FieldValuesError& e) {
        return {{},
                messages::fileMessage("Не удалось прочитать значения полей из файла", path,
                                      "файл не подходит", e.what())};
    }
}

std::string writeFieldValuesFile(const fs::path& dataFolder, const document::FieldValues& values) {
    const fs::path path = dataFolder / kFieldValuesFileName;
    try {
        fileio::replaceFile(path, document::serializeFieldValues(values));
    } catch (const std::system_error& e) {
        return messages::fileMessage("Не удалось сохранить значения полей в файл", path,
                                     e.code().value(), messages::FileAction::Write);
    }
    return {};
}

std::string fieldNameProblem(std::string_view name) {
    if (name.empty())
        return "Введите имя поля.";
    for (char c : name) {
        if (!document::isFieldName(std::string_view(&c, 1)))
            return "Имя поля может состоять только из строчных латинских букв (a-z), цифр и "
                   "знака подчёркивания.";
    }
    if (name.size() > document::kMaxFieldNameLength)
        return "Имя поля длиннее 32 символов.";
    return {};
}

std::string fieldValueProblem(std::string_view name, std::string_view value) {
    const std::string field = "Значение поля " + std::string(name);
    switch (document::fieldValueProblem(value)) {
    case document::FieldValueProblem::None:
        return {};
    case document::FieldValueProblem::NotUtf8:
        return field + " не является текстом.";
    case document::FieldValueProblem::TooLong:
        return field + " длиннее 1000 символов.";
    case document::FieldValueProblem::ControlCharacter:
        return field + " содержит управляющие символы (перевод строки, табуляцию и т. п.).";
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
        if (problem.empty() && table.values.contains(row.name))
            problem = "Поле " + row.name + " указано дважды.";
        if (problem.empty())
            problem = fieldValueProblem(row.name, row.value);
        if (!problem.empty())
            return {{}, std::move(problem), i};
        table.values.emplace(row.name, row.value);
    }
    return table;
}

} // namespace lum::editor
