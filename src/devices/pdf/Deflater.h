#pragma once

#include <string>
#include <string_view>

struct libdeflate_compressor;

namespace corvena {

/// Compresses whole PDF streams in the zlib format (FlateDecode) with
/// libdeflate, which takes a buffer at once and is about twice as fast as
/// zlib at its fastest level while compressing a little better. One is kept
/// for a document: setting it up costs more than compressing a page.
class Deflater {
public:
    /// level 1 (fastest) to 9; others are taken as the nearest.
    explicit Deflater(int level);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    /// False when the compressor could not be made or failed; out then holds
    /// nothing useful.
    bool compress(std::string_view in, std::string& out);

private:
    libdeflate_compressor* m_compressor = nullptr;
};

}  // namespace corvena
