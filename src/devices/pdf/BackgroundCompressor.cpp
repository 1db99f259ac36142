/*
 * A single worker thread takes queued streams in arrival order, compresses each with a Deflater
 * kept per level, and sets the job's atomic done flag. A writer holds a Ticket sharing both the
 * job and the state. ready() only reads that flag, while take() wakes the worker and blocks on
 * `done` until the job finishes. Destroying the compressor sets `stopping` and joins the thread.
 */
#include "devices/pdf/BackgroundCompressor.h"

#include <sched.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "devices/pdf/Deflater.h"

namespace corvena {
namespace {

// The worker is woken only once this many jobs wait, or by a take(); with two pages queued it
// sleeps on.
constexpr std::size_t kJobsPerWake = 3;

}  // namespace

struct BackgroundCompressor::Job {
    std::string data;
    int level = 1;
    CompressedStream result;
    std::atomic<bool> done{false};
};

struct BackgroundCompressor::State {
    std::mutex mutex;
    std::condition_variable work;  // the worker waits for jobs
    std::condition_variable done;  // a writer waits for its job
    std::deque<std::shared_ptr<Job>> jobs;
    bool stopping = false;
    int waiting = 0;  // writers waiting on `done`
    std::thread worker;

    void run() {
        std::map<int, std::unique_ptr<Deflater>> deflaters;  // by level
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex);
                // The thread returns only when stopping and the queue is empty, so jobs queued
                // before destruction still finish.
                work.wait(lock, [this] { return stopping || !jobs.empty(); });
                if (jobs.empty()) {
                    return;
                }
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            // One Deflater per level, made on first use and reused by later jobs at that level.
            auto& deflater = deflaters[job->level];
            if (!deflater) {
                deflater = std::make_unique<Deflater>(job->level);
            }
            job->result.compressed = deflater->compress(job->data, job->result.bytes);
            // On failure the input itself is handed back, marked as not compressed.
            if (!job->result.compressed) {
                job->result.bytes = std::move(job->data);
            }
            job->data = std::string();
            job->done.store(true, std::memory_order_release);
            // Taking the mutex after setting the flag means a taker has either already seen the
            // flag in its wait predicate or is counted in `waiting` and gets notified.
            std::lock_guard lock(mutex);
            if (waiting > 0) {
                done.notify_all();
            }
        }
    }
};

BackgroundCompressor* BackgroundCompressor::shared() {
    static const auto compressor =
        availableCores() > 1 ? std::make_unique<BackgroundCompressor>() : nullptr;
    return compressor.get();
}

BackgroundCompressor::BackgroundCompressor() : m_state(std::make_shared<State>()) {
    // The thread gets a raw pointer; the destructor joins it before `m_state` can be released.
    m_state->worker = std::thread([state = m_state.get()] { state->run(); });
}

BackgroundCompressor::~BackgroundCompressor() {
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->work.notify_one();
    m_state->worker.join();
}

BackgroundCompressor::Ticket BackgroundCompressor::compress(std::string data, int level) {
    auto job = std::make_shared<Job>();
    job->data = std::move(data);
    job->level = level;
    bool wake = false;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->jobs.push_back(job);
        // Woken for every page, the worker would cost the writer more in
        // wake-ups than it saves; a writer that needs a stream now wakes it.
        wake = m_state->jobs.size() >= kJobsPerWake;
    }
    if (wake) {
        m_state->work.notify_one();
    }
    Ticket ticket;
    ticket.m_state = m_state;
    ticket.m_job = std::move(job);
    return ticket;
}

bool BackgroundCompressor::Ticket::ready() const {
    return m_job && m_job->done.load(std::memory_order_acquire);
}

CompressedStream BackgroundCompressor::Ticket::take() {
    if (!m_job) {
        return {};
    }
    if (!ready()) {
        std::unique_lock lock(m_state->mutex);
        // Wakes the worker, which may be asleep with fewer than kJobsPerWake jobs queued.
        m_state->work.notify_one();
        ++m_state->waiting;
        m_state->done.wait(lock, [this] { return ready(); });
        --m_state->waiting;
    }
    CompressedStream result = std::move(m_job->result);
    // A second take() then returns an empty stream.
    m_job.reset();
    return result;
}

int availableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // On error one core is assumed, so shared() gives none.
    if (sched_getaffinity(0, sizeof set, &set) != 0) {
        return 1;
    }
    return CPU_COUNT(&set);
}

}  // namespace corvena
