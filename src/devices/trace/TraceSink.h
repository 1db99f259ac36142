#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace corvena {

/// Receives the trace device's lines (each a JSON object and its LF).
class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void write(std::string_view line) = 0;
    /// False when text and rules would be thrown away unread: the device
    /// then writes only the document and page operations.
    virtual bool recordsDrawing() const { return true; }
};

/// Keeps the trace in memory, for tests.
class StringTraceSink : public TraceSink {
public:
    void write(std::string_view line) override { text.append(line); }
    std::string text;
};

/// Drops every line.
class NullTraceSink : public TraceSink {
public:
    void write(std::string_view) override {}
    bool recordsDrawing() const override { return false; }
};

/// Appends to a stream, buffered; the stream stays the caller's.
class FileTraceSink : public TraceSink {
public:
    explicit FileTraceSink(std::FILE* out) : m_out(out) {}
    ~FileTraceSink() override { flush(); }
    FileTraceSink(const FileTraceSink&) = delete;
    FileTraceSink& operator=(const FileTraceSink&) = delete;

    void write(std::string_view line) override;
    /// False when the stream reported a write error.
    bool flush();

private:
    std::FILE* m_out;
    std::string m_buffer;
};

}  // namespace corvena
