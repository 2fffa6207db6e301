#pragma once

#include <string_view>

// The page of GET / (page/index.html), built into the program.
namespace lum::service::http {

std::string_view pageHtml();

} // namespace lum::service::http
