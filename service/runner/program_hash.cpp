/*
 * Hashes a program's bytes in one OpenSSL call and spells the digest in hexadecimal.
 */
#include "service/runner/program_hash.h"

#include <array>
#include <openssl/evp.h>
#include <stdexcept>

namespace lum::service {

std::string ProgramSha256(std::span<const std::uint8_t> program) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(program.data(), program.size(), digest.data(), &length, EVP_sha256(), nullptr) !=
        1)
        throw std::runtime_error("SHA-256 failed");
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xA7 becomes "a7", and the 32 bytes of a SHA-256 become 64
        // digits.
        hex += kDigits[digest[i] >> 4];
        hex += kDigits[digest[i] & 15];
    }
    return hex;
}

} // namespace lum::service
