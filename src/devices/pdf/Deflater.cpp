#include "devices/pdf/Deflater.h"

#include <libdeflate.h>

#include <algorithm>

namespace corvena {

Deflater::Deflater(int level)
    : m_compressor(libdeflate_alloc_compressor(std::clamp(level, 1, 9))) {}

Deflater::~Deflater() {
    if (m_compressor != nullptr) {
        libdeflate_free_compressor(m_compressor);
    }
}

bool Deflater::compress(std::string_view in, std::string& out) {
    if (m_compressor == nullptr) {
        return false;
    }
    // resize_and_overwrite would skip zeroing, but the bound is only a few
    // bytes past the compressed size of a page, which is small.
    out.resize(libdeflate_zlib_compress_bound(m_compressor, in.size()));
    const std::size_t size =
        libdeflate_zlib_compress(m_compressor, in.data(), in.size(), out.data(), out.size());
    if (size == 0) {
        return false;
    }
    out.resize(size);
    return true;
}

}  // namespace corvena
