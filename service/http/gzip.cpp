/*
 * Compresses a whole buffer into a gzip stream with one deflate call, throwing std::runtime_error
 * if zlib fails.
 */
#include "service/http/gzip.h"

#include <stdexcept>
#include <zlib.h>

namespace lum::service::http {

std::string gzip(std::string_view bytes) {
    z_stream z{};
    // 15 bits of window, +16: a gzip header and trailer.
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib cannot start compressing");
    // deflateBound covers the worst case of a single Z_FINISH call, so no growing loop is needed;
    // the resize below cuts the unused tail.
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    // Ended before the result is checked, so the throw leaks no zlib state.
    deflateEnd(&z);
    if (result != Z_STREAM_END)
        throw std::runtime_error("zlib cannot compress an answer");
    return out;
}

} // namespace lum::service::http
