#pragma once

#include <cstdio>
#include <string>

#include "core/app/ScanJob.h"

namespace corvena::cli {

/// Buffers output and writes it to a stream in large pieces.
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
    void flush();

private:
    std::FILE* m_out;
    std::string m_text;
};

/// One JSON object per line: file, line, text, tags, depth, delimiter.
class JsonScanSink : public ScanSink {
public:
    explicit JsonScanSink(std::FILE* out) : m_out(out) {}
    void beginFile(std::string_view, LanguageId) override {}
    void line(const ScannedLine& line) override;

private:
    OutputBuffer m_out;
};

/// The lines as text, comments in bold when asked; a heading per file when
/// there are several.
class TextScanSink : public ScanSink {
public:
    TextScanSink(std::FILE* out, bool bold, bool headings)
        : m_out(out), m_bold(bold), m_headings(headings) {}
    void beginFile(std::string_view file, LanguageId language) override;
    void line(const ScannedLine& line) override;

private:
    OutputBuffer m_out;
    bool m_bold;
    bool m_headings;
    bool m_first = true;
};

}  // namespace corvena::cli
