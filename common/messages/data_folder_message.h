#pragma once

#include "common/datadir/data_folder.h"
#include "common/language/tr_noop.h"

#include <string>

// The windows' message when no data folder can be used: which folder, why,
// and how to choose another one.
namespace lum::messages {

inline constexpr std::string_view kDataFolderCaption =
    LUM_TR_NOOP("DataFolderMessage", "Папка данных недоступна");

std::string dataFolderMessage(const datadir::DataFolderError& e);

} // namespace lum::messages
