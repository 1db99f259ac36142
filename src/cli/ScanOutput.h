#pragma once

#include <cstdio>
#include <string>

#include "core/engine/ScanJob.h"

namespace corvena::cli {

/// Buffers output and writes it to a stream in large pieces, keeping the
/// first write error. Once writing has failed, nothing more is written.
class OutputBuffer {
public:
    explicit OutputBuffer(std::FILE* out) : m_out(out) {}
    ~OutputBuffer() { flush(); }
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;

    std::string& text() { return m_text; }
    void flushIfLarge() {
        if (m_text.size() > 64 * 1024) {
            flush();
        }
    }
    /// Writes what is buffered; false when this or an earlier write failed.
    bool flush();
    /// The system's error number of the first failed write; 0 when none failed.
    int error() const { return m_error; }

private:
    std::FILE* m_out;
    std::string m_text;
    int m_error = 0;
};

/// One JSON object per line: file, line, text, tags, depth, delimiter.
class JsonScanSink : public ScanSink {
public:
    explicit JsonScanSink(OutputBuffer& out) : m_out(out) {}
    void beginFile(std::string_view, LanguageId) override {}
    void line(const ScannedLine& line) override;

private:
    OutputBuffer& m_out;
};

/// The lines as text, comments in bold when asked; a heading per file when
/// there are several.
class TextScanSink : public ScanSink {
public:
    TextScanSink(OutputBuffer& out, bool bold, bool headings)
        : m_out(out), m_bold(bold), m_headings(headings) {}
    void beginFile(std::string_view file, LanguageId language) override;
    void line(const ScannedLine& line) override;

private:
    OutputBuffer& m_out;
    bool m_bold;
    bool m_headings;
    bool m_first = true;
};

}  // namespace corvena::cli
