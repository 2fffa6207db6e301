#pragma once

#include <optional>
#include <string>
#include <string_view>

// The check of "Authorization: Bearer TOKEN" against the configured token.
namespace lum::service::http {

enum class TokenCheck { Accepted, Missing, Wrong };

// `header` is the Authorization header's value, none when absent. The token
// is compared in constant time (through SHA-256 digests, so neither its
// bytes nor its length show in the time taken).
TokenCheck checkBearer(const std::optional<std::string_view>& header, const std::string& token);

} // namespace lum::service::http
