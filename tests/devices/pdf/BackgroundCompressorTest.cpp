/*
 * Checks BackgroundCompressor against Deflater. Each compress() call returns a Ticket, and take()
 * on it yields the finished CompressedStream. The result must match, byte for byte, what Deflater
 * produces in place at the same level, and must inflate back to the input through libdeflate's
 * zlib decoder. The tests also check that a ticket dropped untaken does not block later streams,
 * and that a stream is handed over only once.
 */
#include <gtest/gtest.h>

#include <libdeflate.h>

#include <string>
#include <vector>

#include "devices/pdf/BackgroundCompressor.h"
#include "devices/pdf/Deflater.h"

namespace corvena {
namespace {

// size must be at least the decompressed length. The output is then trimmed to the bytes actually
// produced. The decompressor is freed before the result is checked, so a failure does not leak it.
std::string inflated(const std::string& compressed, std::size_t size) {
    libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
    std::string out(size, '\0');
    std::size_t actual = 0;
    const libdeflate_result result = libdeflate_zlib_decompress(
        decompressor, compressed.data(), compressed.size(), out.data(), out.size(), &actual);
    libdeflate_free_decompressor(decompressor);
    EXPECT_EQ(result, LIBDEFLATE_SUCCESS);
    out.resize(actual);
    return out;
}

/// Streams of different sizes and kinds, an empty one among them.
std::vector<std::string> streams() {
    std::vector<std::string> all;
    for (int k = 0; k < 40; ++k) {
        std::string data;
        for (int row = 0; row < k * 37; ++row) {
            data += "1 0 0 -1 " + std::to_string(row * k) + " Tm[(\x01D\x01Q\\()]TJ\n";
        }
        all.push_back(data);
    }
    return all;
}

TEST(BackgroundCompressorTest, StreamsComeBackAsCompressingInPlaceGivesThem) {
    BackgroundCompressor compressor;
    const std::vector<std::string> inputs = streams();
    std::vector<BackgroundCompressor::Ticket> tickets;
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        // Even-numbered streams use level 1 and odd-numbered ones level 6, matching the fast and
        // better Deflaters below.
        tickets.push_back(compressor.compress(inputs[k], k % 2 == 0 ? 1 : 6));
    }
    // Taken out of order: the last first, then the rest.
    std::vector<CompressedStream> results(inputs.size());
    // The last ticket is taken first, so the results cannot depend on taking them in the order
    // they were submitted.
    results.back() = tickets.back().take();
    for (std::size_t k = 0; k + 1 < inputs.size(); ++k) {
        results[k] = tickets[k].take();
    }
    Deflater fast(1);
    Deflater better(6);
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        std::string expected;
        ASSERT_TRUE((k % 2 == 0 ? fast : better).compress(inputs[k], expected));
        EXPECT_TRUE(results[k].compressed) << k;
        EXPECT_EQ(results[k].bytes, expected) << k;
        // One byte more than the input is allowed, so even the empty stream gets a one-byte
        // buffer.
        EXPECT_EQ(inflated(results[k].bytes, inputs[k].size() + 1), inputs[k]) << k;
    }
}

TEST(BackgroundCompressorTest, AStreamLeftUntakenDoesNotHoldUpTheOthers) {
    BackgroundCompressor compressor;
    {
        // A writer that gives up on its document drops its tickets.
        BackgroundCompressor::Ticket dropped = compressor.compress(std::string(100000, 'x'), 1);
    }
    BackgroundCompressor::Ticket kept = compressor.compress("BT ET\n", 1);
    const CompressedStream result = kept.take();
    EXPECT_TRUE(result.compressed);
    EXPECT_EQ(inflated(result.bytes, 100), "BT ET\n");
    // A second take() on the same ticket gives empty bytes.
    EXPECT_TRUE(kept.take().bytes.empty()) << "a stream is handed over once";
}

}  // namespace
}  // namespace corvena
