/*
 * A print device for tests: each document, page, text and line operation becomes one JSON line in
 * its sink, and metrics come from fixed formulas instead of real fonts. Fonts sit in a map by
 * handle id; the constructor adds and selects font 1, selectFont only takes ids in the map, and
 * deleteFont spares font 1 and the selected font, so selected() always finds its entry. Each Font
 * works out its JSON and its byte advances once, and TraceFailures makes chosen calls fail.
 */
#include "devices/trace/TraceDevice.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <utility>

#include "core/base/CharacterCells.h"
#include "core/base/TextEncoding.h"
#include "core/engine/DeviceArithmetic.h"

namespace corvena {
namespace {

constexpr int kInitialFont = 1;

void appendInt(std::string& out, long long value) {
    char digits[24];
    // Twenty-four bytes hold any long long with its sign, so the conversion always fits.
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, end);
}

int emOf(const LogicalFont& font) {
    // Height 0 stands for em 40, and a negative height counts by its size: -32 and 32 both give em
    // 32.
    return font.Height == 0 ? 40 : std::abs(font.Height);
}

// Any nonzero italic or underline flag is written as 1; height -32, weight 700 and italic yield
// ...,"height":-32,"weight":700,"italic":1,"underline":0}.
std::string fontJson(const LogicalFont& font) {
    std::string json = "{\"face\":";
    appendJsonBytes(json, font.FaceName);
    json += ",\"height\":";
    appendInt(json, font.Height);
    json += ",\"weight\":";
    appendInt(json, font.Weight);
    json += ",\"italic\":";
    json += font.Italic != 0 ? '1' : '0';
    json += ",\"underline\":";
    json += font.Underline != 0 ? '1' : '0';
    json += '}';
    return json;
}

const char* horizontalName(HorizontalAlign align) {
    switch (align) {
        case HorizontalAlign::Center:
            return "center";
        case HorizontalAlign::Right:
            return "right";
        case HorizontalAlign::Left:
            break;
    }
    return "left";
}

}  // namespace

// Starts with a weight-400 System font as id 1, already selected, so metrics work before any
// createFont; new fonts are numbered from 2.
TraceDevice::TraceDevice(TraceSink& sink, TraceGeometry geometry, TraceFailures failures)
    : m_sink(sink), m_geometry(geometry), m_failures(failures) {
    LogicalFont system;
    system.Weight = 400;
    system.FaceName = "System";
    m_fonts.emplace(kInitialFont, Font(system));
    m_selected = FontHandle{kInitialFont};
    m_nextFont = kInitialFont + 1;
}

TraceDevice::~TraceDevice() = default;

TraceDevice::Font::Font(LogicalFont font)
    : description(std::move(font)), json(fontJson(description)), advances{} {
    if (description.fixedPitch()) {
        advances.fill(advanceOf(description, 0));
        return;
    }
    for (int c = 0; c < 256; ++c) {
        advances[c] = advanceOf(description, static_cast<unsigned char>(c));
    }
}

int TraceDevice::deviceCaps(DeviceCap cap) const {
    switch (cap) {
        case DeviceCap::LogPixelsX:
            return m_geometry.dpiX;
        case DeviceCap::LogPixelsY:
            return m_geometry.dpiY;
        case DeviceCap::HorzRes:
            return m_geometry.horzRes;
        case DeviceCap::VertRes:
            return m_geometry.vertRes;
    }
    return 0;
}

int TraceDevice::startDoc(std::string_view documentName) {
    m_line = "{\"op\":\"startdoc\",\"name\":";
    appendJsonText(m_line, documentName, encodingOfName(documentName));
    m_line += "}\n";
    m_sink.write(m_line);
    // The startdoc line is already written, so a refused start still shows in the trace; the
    // document stays closed and lastError explains why.
    if (m_failures.startDoc) {
        m_lastError = "the test device refuses to start documents";
        return -1;
    }
    m_documentOpen = true;
    m_page = 0;
    return 1;
}

int TraceDevice::startPage() {
    ++m_page;
    m_sink.write("{\"op\":\"startpage\"}\n");
    return 1;
}

int TraceDevice::endPage() {
    m_sink.write("{\"op\":\"endpage\"}\n");
    // The abort procedure is asked after the endpage line is written; a false answer fails the
    // page.
    if (m_abortProc && !m_abortProc()) {
        m_lastError = "the document was cancelled";
        return -1;
    }
    // m_page counts startPage calls since startDoc, so endPageOnPage 2 fails the endPage of the
    // second page; the test against 0 keeps the default from ever matching.
    if (m_failures.endPageOnPage != 0 && m_page == m_failures.endPageOnPage) {
        m_lastError = "the test device fails this page";
        return -1;
    }
    return 1;
}

int TraceDevice::endDoc() {
    m_sink.write("{\"op\":\"enddoc\"}\n");
    m_documentOpen = false;
    return 1;
}

int TraceDevice::abortDoc() {
    m_sink.write("{\"op\":\"abortdoc\"}\n");
    m_documentOpen = false;
    return 1;
}

FontHandle TraceDevice::createFont(const LogicalFont& font) {
    ++m_createCalls;
    // The counter also counts failing calls and is at least 1 here, so createFontCall 3 fails only
    // the third call and 0 never does; a failed call uses up no id.
    if (m_createCalls == m_failures.createFontCall) {
        return FontHandle{};
    }
    const int id = m_nextFont++;
    m_fonts.emplace(id, Font(font));
    return FontHandle{id};
}

FontHandle TraceDevice::selectFont(FontHandle font) {
    ++m_selectCalls;
    // A refused or unknown handle gives the empty handle and leaves the selection as it was;
    // otherwise the previously selected handle comes back.
    if (m_selectCalls == m_failures.selectFontCall || m_fonts.find(font.id) == m_fonts.end()) {
        return FontHandle{};
    }
    return std::exchange(m_selected, font);
}

void TraceDevice::deleteFont(FontHandle font) {
    // The initial font and the selected font stay, as a device context keeps them.
    if (font.id != kInitialFont && font != m_selected) {
        m_fonts.erase(font.id);
    }
}

std::optional<LogicalFont> TraceDevice::fontDescription(FontHandle font) const {
    auto it = m_fonts.find(font.id);
    if (it == m_fonts.end()) {
        return std::nullopt;
    }
    return it->second.description;
}

int TraceDevice::advanceOf(const LogicalFont& font, char32_t code) {
    // The products need more than int for the largest fonts; the results fit.
    const long long em = emOf(font);
    // Em 40 with a one-cell character gives 40 * 3 / 5 = 24; proportionally, 'A' (65) gives 65 * 7
    // % 41 = 4 and 40 * 34 / 100 = 13, and the max keeps small fonts at 1 or more.
    if (font.fixedPitch()) {
        return static_cast<int>(std::min<long long>(em * 3 / 5 * characterCells(code),
                                                    std::numeric_limits<int>::max()));
    }
    return static_cast<int>(std::max(1LL, em * (30 + (code * 7LL) % 41) / 100));
}

TextMetrics TraceDevice::textMetrics() const {
    const int em = emOf(selected().description);
    // Em 40 gives the three values 50, 40 and 10.
    return TextMetrics{em + em / 4, em, em / 4};
}

int TraceDevice::textExtent(std::string_view text) const {
    const Font& font = selected();
    long long width = 0;
    // Non-ASCII UTF-8 text is decoded and each code point measured directly, since the 256-entry
    // table is by byte; ASCII-only UTF-8 takes the byte paths below, as its bytes equal its code
    // points.
    if (m_encoding == TextEncoding::Utf8 && hasNonAscii(text)) {
        for (std::size_t pos = 0; pos < text.size();) {
            const Utf8Character character = nextUtf8Character(text.substr(pos));
            width += advanceOf(font.description, character.code);
            pos += character.length;
        }
    } else if (font.description.fixedPitch()) {
        width = static_cast<long long>(text.size()) * font.advances[0];
    } else {
        for (char c : text) {
            width += font.advances[static_cast<unsigned char>(c)];
        }
    }
    return static_cast<int>(std::min<long long>(width, std::numeric_limits<int>::max()));
}

void TraceDevice::charWidths(CharWidthTable& widths) const {
    const auto& advances = selected().advances;
    for (int c = 0; c < 256; ++c) {
        widths[c] = clampToInt16(advances[c]);  // the table holds 16 bits
    }
}

int TraceDevice::charWidth(char32_t code) const {
    // Measured directly rather than from the table, so code points above 255 work too.
    return advanceOf(selected().description, code);
}

TextEncoding TraceDevice::setTextEncoding(TextEncoding encoding) {
    return std::exchange(m_encoding, encoding);
}

void TraceDevice::extTextOut(Point at, const Rect& clip, std::string_view text,
                             std::span<const std::int16_t> advances) {
    // With a sink that records no drawing, the line is not even formatted.
    if (!m_sink.recordsDrawing()) {
        return;
    }
    std::string& out = m_line;
    out.assign("{\"op\":\"text\",\"x\":");
    appendInt(out, at.x);
    out += ",\"y\":";
    appendInt(out, at.y);
    out += ",\"halign\":\"";
    out += horizontalName(m_align.horizontal);
    // Any vertical alignment other than Top is written as bottom.
    out += m_align.vertical == VerticalAlign::Top ? "\",\"valign\":\"top\",\"font\":"
                                                  : "\",\"valign\":\"bottom\",\"font\":";
    out += selected().json;
    out += ",\"clip\":[";
    appendInt(out, clip.left);
    out += ',';
    appendInt(out, clip.top);
    out += ',';
    appendInt(out, clip.right);
    out += ',';
    appendInt(out, clip.bottom);
    out += "],\"text\":";
    appendJsonText(out, text, m_encoding);
    if (advances.empty()) {
        out += ",\"adv\":null}\n";
    } else {
        // One advance per character: in UTF-8 text that of its first byte.
        out += ",\"adv\":[";
        const bool utf8 = m_encoding == TextEncoding::Utf8;
        // i walks byte positions of the text, so advances is read by byte offset: UTF-8 "aé" with
        // advances {10, 12, 0} writes [10,12], skipping the continuation byte's entry.
        for (std::size_t i = 0; i < advances.size();) {
            if (i > 0) {
                out += ',';
            }
            appendInt(out, advances[i]);
            const bool multiByte =
                utf8 && i < text.size() && static_cast<unsigned char>(text[i]) >= 0x80;
            i += multiByte ? nextUtf8Character(text.substr(i)).length : 1;
        }
        out += "]}\n";
    }
    m_sink.write(out);
}

void TraceDevice::drawLine(Point from, Point to) {
    if (!m_sink.recordsDrawing()) {
        return;
    }
    std::string& out = m_line;
    out.assign("{\"op\":\"line\",\"x1\":");
    appendInt(out, from.x);
    out += ",\"y1\":";
    appendInt(out, from.y);
    out += ",\"x2\":";
    appendInt(out, to.x);
    out += ",\"y2\":";
    appendInt(out, to.y);
    out += "}\n";
    m_sink.write(out);
}

}  // namespace corvena
