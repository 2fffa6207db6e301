/*
 * Decides whether an Authorization header carries the configured token. checkBearer first matches
 * the scheme, where a failure means Missing, then hashes the rest and the token with digest and
 * compares the results, where a difference means Wrong.
 */
#include "service/http/bearer_token.h"

#include <array>
#include <openssl/crypto.h>
#include <openssl/sha.h>

namespace lum::service::http {
namespace {

std::array<unsigned char, SHA256_DIGEST_LENGTH> digest(std::string_view text) {
    std::array<unsigned char, SHA256_DIGEST_LENGTH> d{};
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), d.data());
    return d;
}

} // namespace

TokenCheck checkBearer(const std::optional<std::string_view>& header, const std::string& token) {
    constexpr std::string_view kScheme = "Bearer ";
    // The size check also keeps the indexing and the substr below in range: both need the 7
    // characters of "Bearer ".
    if (!header || header->size() < kScheme.size())
        return TokenCheck::Missing;
    // The scheme's name is case-insensitive.
    for (std::size_t i = 0; i < kScheme.size(); ++i) {
        const char c = (*header)[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        const char want = kScheme[i];
        const char wantLower =
            (want >= 'A' && want <= 'Z') ? static_cast<char>(want - 'A' + 'a') : want;
        if (lower != wantLower)
            return TokenCheck::Missing;
    }
    // Everything after the one space counts: "bearer  x" with two spaces hashes " x", not "x".
    const auto given = digest(header->substr(kScheme.size()));
    const auto expected = digest(token);
    return CRYPTO_memcmp(given.data(), expected.data(), given.size()) == 0 ? TokenCheck::Accepted
                                                                           : TokenCheck::Wrong;
}

} // namespace lum::service::http
