#pragma once

#include <memory>
#include <string>

namespace corvena {

/// A stream as it goes into the file: compressed, or as given when
/// compressing failed.
struct CompressedStream {
    std::string bytes;
    bool compressed = false;
};

/// Compresses streams on a core of their own while the program draws the next
/// page. One thread serves every document of the process, in the order the
/// streams come; its output is what compressing in place would give, so
/// files are the same byte for byte whatever the number of cores.
class BackgroundCompressor {
public:
    class Ticket;

    /// None on a machine (or under an affinity mask) with a single core,
    /// where a second thread would only take turns with the first.
    static BackgroundCompressor* shared();

    /// Starts the thread; use shared() rather than a compressor of one's own.
    BackgroundCompressor();
    ~BackgroundCompressor();
    BackgroundCompressor(const BackgroundCompressor&) = delete;
    BackgroundCompressor& operator=(const BackgroundCompressor&) = delete;

    /// Queues the stream to be compressed at the level (1 to 9).
    Ticket compress(std::string data, int level);

private:
    struct State;
    struct Job;
    std::shared_ptr<State> m_state;
};

/// The claim on one queued stream. Asking whether it is done costs no more
/// than reading a flag: the writer asks after every page.
class BackgroundCompressor::Ticket {
public:
    Ticket() = default;
    bool ready() const;
    /// Waits until the stream is compressed, then hands it over once.
    CompressedStream take();

private:
    friend class BackgroundCompressor;
    std::shared_ptr<State> m_state;
    std::shared_ptr<Job> m_job;
};

/// How many cores the process may run on.
int availableCores();

}  // namespace corvena
