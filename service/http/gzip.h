#pragma once

#include <string>
#include <string_view>

// Answers compressed once and sent many times: cpp-httplib would otherwise
// compress every answer again for every request (with brotli, over a second
// for the signs of a large schedule).
namespace lum::service::http {

// `bytes` as a gzip stream.
std::string gzip(std::string_view bytes);

} // namespace lum::service::http
