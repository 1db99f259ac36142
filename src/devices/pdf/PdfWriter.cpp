#include "devices/pdf/PdfWriter.h"

#include "devices/pdf/BackgroundCompressor.h"
#include "devices/pdf/Deflater.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <map>
#include <utility>

namespace corvena {
namespace {

constexpr std::size_t kFlushSize = 256 * 1024;
constexpr char kHexDigits[] = "0123456789ABCDEF";

void appendInt(std::string& out, long long value) {
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, static_cast<std::size_t>(result.ptr - text));
}

/// Past this a number is no use on a page, and its digits would stop saying
/// the place it was meant for.
constexpr double kLargestNumber = 1e15;

/// A cross-reference table entry holds ten digits of offset.
constexpr std::uint64_t kTableOffsetLimit = 10'000'000'000;

bool isWritable(double value) {
    return std::isfinite(value) && std::abs(value) < kLargestNumber;
}

/// Integers as integers, anything else with four decimals and no trailing
/// zeros: what a PDF reader takes, short and exact enough for device units.
/// False, with nothing appended, for a number that is not writable.
[[nodiscard]] bool appendNumber(std::string& out, double value) {
    if (!isWritable(value)) {
        return false;
    }
    // Most numbers are a glyph run's gaps: in ten-thousandths they fit an
    // integer, which formats far faster than a double.
    constexpr double kFixedLimit = 1e14;
    if (std::abs(value) < kFixedLimit) {
        long long units = std::llround(value * 10000.0);
        if (units < 0) {
            out += '-';
            units = -units;
        }
        appendInt(out, units / 10000);
        int decimals = static_cast<int>(units % 10000);
        if (decimals != 0) {
            char digits[5] = {'.', '0', '0', '0', '0'};
            int length = 5;
            while (decimals % 10 == 0) {
                decimals /= 10;
                --length;
            }
            for (int at = length - 1; at > 0; --at, decimals /= 10) {
                digits[at] = static_cast<char>('0' + decimals % 10);
            }
            out.append(digits, static_cast<std::size_t>(length));
        }
        return true;
    }
    const double whole = std::nearbyint(value);
    if (std::abs(value - whole) < 0.00005) {
        appendInt(out, static_cast<long long>(whole));
        return true;
    }
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
    const char* end = result.ptr;
    while (end[-1] == '0') {
        --end;
    }
    if (end[-1] == '.') {
        --end;
    }
    out.append(text, static_cast<std::size_t>(end - text));
    return true;
}

void appendHex4(std::string& out, unsigned value) {
    const char digits[4] = {kHexDigits[(value >> 12) & 15], kHexDigits[(value >> 8) & 15],
                            kHexDigits[(value >> 4) & 15], kHexDigits[value & 15]};
    out.append(digits, 4);
}

/// What stands for a byte in a literal string: the string's own syntax is
/// escaped, and a reader would take a carriage return for a line feed.
/// 0: the byte itself.
constexpr std::array<char, 256> kEscapes = [] {
    std::array<char, 256> escapes{};
    escapes['('] = '(';
    escapes[')'] = ')';
    escapes['\\'] = '\\';
    escapes['\r'] = 'r';
    return escapes;
}();

/// Writes the byte at `to` and returns the end.
char* putStringByte(char* to, unsigned char byte) {
    if (const char escape = kEscapes[byte]; escape != 0) {
        *to++ = '\\';
        *to++ = escape;
    } else {
        *to++ = static_cast<char>(byte);
    }
    return to;
}

void appendStringByte(std::string& out, unsigned char byte) {
    char bytes[2];
    out.append(bytes, static_cast<std::size_t>(putStringByte(bytes, byte) - bytes));
}

/// A glyph's two-byte code in a literal string, at most four bytes: half the
/// bytes of hex digits, which is what the compressor spends its time on.
char* putCode(char* to, std::uint16_t code) {
    to = putStringByte(to, static_cast<unsigned char>(code >> 8));
    return putStringByte(to, static_cast<unsigned char>(code & 0xFF));
}

void appendLiteral(std::string& out, std::string_view bytes) {
    out += '(';
    for (const char c : bytes) {
        appendStringByte(out, static_cast<unsigned char>(c));
    }
    out += ')';
}

/// UTF-16 code units, high first, as PDF hex strings and ToUnicode maps want.
void appendUtf16Hex(std::string& out, char32_t code) {
    if (code > 0xFFFF && code <= 0x10FFFF) {
        const char32_t offset = code - 0x10000;
        appendHex4(out, 0xD800 + (offset >> 10));
        appendHex4(out, 0xDC00 + (offset & 0x3FF));
    } else {
        appendHex4(out, code > 0x10FFFF ? 0xFFFD : static_cast<unsigned>(code));
    }
}

/// "n 0 obj" and its line end.
std::string objectHead(int number) {
    std::string head;
    appendInt(head, number);
    head += " 0 obj\n";
    return head;
}

/// A PostScript name keeps letters, digits and a few marks; the rest would
/// need escaping in a PDF name and means nothing to a reader.
std::string postScriptName(std::string_view name) {
    std::string result;
    for (const char c : name) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (keep) {
            result += c;
        }
    }
    return result.empty() ? std::string("Font") : result;
}

/// A subset's name: a tag of six capitals that tells its glyphs, then the
/// font's own name.
std::string subsetName(std::span<const std::uint16_t> glyphs, std::string_view fontName) {
    std::uint32_t hash = 2166136261u;
    for (const std::uint16_t glyph : glyphs) {
        hash = (hash ^ glyph) * 16777619u;
    }
    std::string name(6, 'A');
    for (char& letter : name) {
        letter = static_cast<char>('A' + hash % 26);
        hash /= 26;
    }
    return name + '+' + postScriptName(fontName);
}

/// The CMap that gives text extraction each code's character.
std::string toUnicodeMap(std::span<const std::pair<std::uint16_t, char32_t>> mapped) {
    std::string cmap =
        "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
        "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
    // A bfchar block holds at most a hundred entries.
    for (std::size_t start = 0; start < mapped.size(); start += 100) {
        const std::size_t end = std::min(mapped.size(), start + 100);
        appendInt(cmap, static_cast<long long>(end - start));
        cmap += " beginbfchar\n";
        for (std::size_t k = start; k < end; ++k) {
            cmap += '<';
            appendHex4(cmap, mapped[k].first);
            cmap += "><";
            appendUtf16Hex(cmap, mapped[k].second);
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
    return cmap;
}

}  // namespace

namespace {

/// A glyph's code not drawn yet.
constexpr char32_t kUnused = 0xFFFFFFFF;

}  // namespace

struct PdfWriter::FontUse {
    /// A code past the font's glyphs: a glyph shown with another character.
    struct Extra {
        std::uint16_t glyph = 0;
        char32_t character = 0;
        int width = 0;
    };

    std::shared_ptr<const PdfFont> font;
    int resource = 0;  // the n of /Fn
    int object = 0;    // the Type0 font
    /// By glyph: the character its own code shows (kUnused: not drawn), and
    /// its width.
    std::vector<char32_t> characters;
    std::vector<int> widths;
    /// Codes from firstExtra on.
    std::size_t firstExtra = 0;
    std::vector<Extra> extras;
    std::map<std::pair<std::uint16_t, char32_t>, std::uint16_t> extraCodes;
};

PdfWriter::PdfWriter(PdfSink sink, PdfDocumentInfo info, std::uint64_t firstOffset)
    : m_sink(std::move(sink)), m_info(std::move(info)), m_written(firstOffset) {
    m_deflater = std::make_unique<Deflater>(m_info.compression);
    m_offsets.push_back(0);
    m_catalogObject = newObject();
    m_pagesObject = newObject();
    m_resourcesObject = newObject();
    // The second line's high bytes mark the file as binary for transfer tools.
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

PdfWriter::~PdfWriter() = default;

bool PdfWriter::writable(std::initializer_list<double> values) {
    if (!std::all_of(values.begin(), values.end(), isWritable)) {
        m_failed = true;
    }
    return !m_failed;
}

void PdfWriter::appendNumbers(std::string& out, std::initializer_list<double> values) {
    bool first = true;
    for (const double value : values) {
        if (!std::exchange(first, false)) {
            out += ' ';
        }
        // Numbers made from good operands can still overflow, a width over a
        // tiny font size say; the writer fails before they are sent.
        if (!appendNumber(out, value)) {
            m_failed = true;
        }
    }
}

void PdfWriter::write(std::string_view bytes) {
    m_buffer.append(bytes);
    m_written += bytes.size();
    if (m_buffer.size() >= kFlushSize) {
        flush();
    }
}

void PdfWriter::flush() {
    if (!m_buffer.empty() && !m_failed && !m_sink(m_buffer)) {
        m_failed = true;
    }
    m_buffer.clear();
}

int PdfWriter::newObject() {
    m_offsets.push_back(0);
    return static_cast<int>(m_offsets.size() - 1);
}

void PdfWriter::beginObject(int number) {
    m_offsets[static_cast<std::size_t>(number)] = m_written;
    write(objectHead(number));
}

void PdfWriter::writeStream(int number, std::string_view dictionary, std::string_view data,
                            bool compress) {
    if (compress && m_deflater->compress(data, m_compressed)) {
        writeStreamObject(number, dictionary, m_compressed, true);
    } else {
        writeStreamObject(number, dictionary, data, false);
    }
}

void PdfWriter::writeStreamObject(int number, std::string_view dictionary, std::string_view body,
                                  bool compressed) {
    beginObject(number);
    std::string head = "<<";
    head += dictionary;
    head += "/Length ";
    appendInt(head, static_cast<long long>(body.size()));
    if (compressed) {
        head += "/Filter/FlateDecode";
    }
    head += ">>\nstream\n";
    write(head);
    write(body);
    write("\nendstream\nendobj\n");
}

void PdfWriter::beginPage(double widthPoints, double heightPoints) {
    if (m_inPage) {
        endPage();
    }
    if (closed() || !writable({widthPoints, heightPoints})) {
        return;
    }
    m_inPage = true;
    m_pageWidth = widthPoints;
    m_pageHeight = heightPoints;
    m_content.clear();
    m_inText = false;
    m_textFont = nullptr;
    // Device units with y growing downward, as the program draws.
    const double scale = 72.0 / m_info.resolution;
    appendNumbers(m_content, {scale, 0, 0, -scale, 0, heightPoints});
    m_content += " cm\n";
}

PdfWriter::FontUse& PdfWriter::useOf(const std::shared_ptr<const PdfFont>& font) {
    for (const auto& use : m_fonts) {
        if (use->font == font) {
            return *use;
        }
    }
    auto use = std::make_unique<FontUse>();
    use->font = font;
    use->resource = static_cast<int>(m_fonts.size()) + 1;
    use->object = newObject();
    const std::size_t glyphs =
        font->program ? static_cast<std::size_t>(std::max(font->program->glyphCount(), 1)) : 1;
    use->characters.assign(glyphs, kUnused);
    use->widths.assign(glyphs, 0);
    use->firstExtra = glyphs;
    m_fonts.push_back(std::move(use));
    return *m_fonts.back();
}

std::uint16_t PdfWriter::codeOf(FontUse& use, const PdfGlyphPlacement& glyph) {
    if (glyph.glyph >= use.characters.size()) {
        return glyph.glyph;  // no glyph of the font: drawn as given, mapped to nothing
    }
    char32_t& own = use.characters[glyph.glyph];
    if (own == glyph.character) {
        return glyph.glyph;
    }
    // Code 0 stays without a character: readers take it for the missing glyph.
    if (own == kUnused && (glyph.glyph != 0 || glyph.character == 0)) {
        own = glyph.character;
        use.widths[glyph.glyph] = glyph.width;
        return glyph.glyph;
    }
    const std::pair key(glyph.glyph, glyph.character);
    if (const auto found = use.extraCodes.find(key); found != use.extraCodes.end()) {
        return found->second;
    }
    const std::size_t code = use.firstExtra + use.extras.size();
    if (code > 0xFFFF) {
        return glyph.glyph;  // no code left: the glyph keeps its first character
    }
    use.extras.push_back({glyph.glyph, glyph.character, glyph.width});
    use.extraCodes.emplace(key, static_cast<std::uint16_t>(code));
    return static_cast<std::uint16_t>(code);
}

void PdfWriter::leaveText() {
    if (m_inText) {
        m_content += "ET\n";
        m_inText = false;
    }
}

void PdfWriter::showGlyphs(const std::shared_ptr<const PdfFont>& shared, int baseline,
                           std::span<const PdfGlyphPlacement> glyphs) {
    if (closed() || !m_inPage || glyphs.empty() || !shared || !writable({shared->size}) ||
        shared->size <= 0) {
        return;
    }
    FontUse& use = useOf(shared);
    const PdfFont& font = *shared;
    std::string& out = m_content;
    if (!m_inText) {
        out += "BT\n";
        m_inText = true;
        m_textFont = nullptr;
    }
    if (m_textFont != &use) {
        out += "/F";
        appendInt(out, use.resource);
        out += ' ';
        appendNumbers(out, {font.size});
        out += " Tf\n";
        m_textFont = &use;
    }
    // The text matrix turns the glyphs upright again in the flipped space.
    out += "1 0 0 -1 ";
    appendInt(out, glyphs.front().x);
    out += ' ';
    appendInt(out, baseline);
    out += " Tm[(";
    long long pen = glyphs.front().x;
    // Kept in locals: writing the content could otherwise alias them.
    const char32_t* const characters = use.characters.data();
    const std::size_t glyphCount = use.characters.size();
    // Codes gather in a buffer of their own: appending them one by one to
    // the content costs more than making them.
    constexpr std::size_t kBuffered = 512;
    constexpr std::size_t kLongestCode = 4;
    char buffer[kBuffered];
    char* end = buffer;
    for (const PdfGlyphPlacement& glyph : glyphs) {
        if (glyph.x != pen) {
            // A gap (left-out blanks) or an advance of the program's own.
            *end++ = ')';
            out.append(buffer, static_cast<std::size_t>(end - buffer));
            end = buffer;
            appendNumbers(out, {static_cast<double>(pen - glyph.x) * 1000.0 / font.size});
            *end++ = '(';
        } else if (end + kLongestCode > buffer + kBuffered) {
            out.append(buffer, static_cast<std::size_t>(end - buffer));
            end = buffer;
        }
        // Mostly a glyph shows the character it showed before: its own code.
        const bool known = glyph.glyph < glyphCount && characters[glyph.glyph] == glyph.character;
        end = putCode(end, known ? glyph.glyph : codeOf(use, glyph));
        pen = static_cast<long long>(glyph.x) + glyph.width;
    }
    out.append(buffer, static_cast<std::size_t>(end - buffer));
    out += ")]TJ\n";
}

void PdfWriter::beginClip(int left, int top, int right, int bottom) {
    if (closed() || !m_inPage) {
        return;
    }
    leaveText();
    m_content += "q ";
    appendNumbers(m_content,
                  {static_cast<double>(left), static_cast<double>(top),
                   static_cast<double>(right) - left, static_cast<double>(bottom) - top});
    m_content += " re W n\n";
}

void PdfWriter::endClip() {
    if (closed() || !m_inPage) {
        return;
    }
    leaveText();
    m_content += "Q\n";
}

void PdfWriter::line(double x1, double y1, double x2, double y2) {
    if (closed() || !m_inPage || !writable({x1, y1, x2, y2})) {
        return;
    }
    leaveText();
    appendNumbers(m_content, {x1, y1});
    m_content += " m ";
    appendNumbers(m_content, {x2, y2});
    m_content += " l S\n";
}

void PdfWriter::fillRect(double left, double top, double width, double height) {
    if (closed() || !m_inPage || !writable({left, top, width, height})) {
        return;
    }
    leaveText();
    appendNumbers(m_content, {left, top, width, height});
    m_content += " re f\n";
}

bool PdfWriter::endPage() {
    if (m_finished) {
        return false;
    }
    if (!m_inPage || m_failed) {
        m_inPage = false;
        return !m_failed;
    }
    leaveText();
    m_inPage = false;
    PendingPage page;
    page.contents = newObject();
    page.page = newObject();
    m_pages.push_back(page.page);
    page.object = "<</Type/Page/Parent ";
    appendInt(page.object, m_pagesObject);
    page.object += " 0 R/MediaBox[";
    appendNumbers(page.object, {0, 0, m_pageWidth, m_pageHeight});
    page.object += "]/Resources ";
    appendInt(page.object, m_resourcesObject);
    page.object += " 0 R/Contents ";
    appendInt(page.object, page.contents);
    page.object += " 0 R>>\nendobj\n";
    BackgroundCompressor* compressor =
        m_info.compressInBackground ? BackgroundCompressor::shared() : nullptr;
    if (compressor != nullptr) {
        page.stream = compressor->compress(std::exchange(m_content, {}), m_info.compression);
        m_pending.push_back(std::move(page));
        writePendingPages(false);
    } else {
        writeStream(page.contents, "", m_content, true);
        writePage(page);
    }
    return !m_failed;
}

void PdfWriter::writePage(const PendingPage& page) {
    beginObject(page.page);
    write(page.object);
    flush();
}

void PdfWriter::writePendingPages(bool all) {
    // A few pages may wait, so the drawing never waits for the compressor
    // unless it is that far behind.
    constexpr std::size_t kMostWaiting = 6;
    while (!m_pending.empty()) {
        PendingPage& page = m_pending.front();
        if (!all && !page.stream.ready() && m_pending.size() <= kMostWaiting) {
            return;
        }
        const CompressedStream stream = page.stream.take();
        writeStreamObject(page.contents, "", stream.bytes, stream.compressed);
        writePage(page);
        m_pending.pop_front();
    }
}

void PdfWriter::writeFont(FontUse& use) {
    const PdfFont& font = *use.font;
    std::vector<std::uint16_t> glyphs;
    std::vector<std::pair<std::uint16_t, char32_t>> mapped;  // code, character
    for (std::size_t glyph = 0; glyph < use.characters.size(); ++glyph) {
        const char32_t character = use.characters[glyph];
        if (character == kUnused) {
            continue;
        }
        glyphs.push_back(static_cast<std::uint16_t>(glyph));
        if (character != 0) {
            mapped.emplace_back(static_cast<std::uint16_t>(glyph), character);
        }
    }
    for (std::size_t k = 0; k < use.extras.size(); ++k) {
        glyphs.push_back(use.extras[k].glyph);
        mapped.emplace_back(static_cast<std::uint16_t>(use.firstExtra + k),
                            use.extras[k].character);
    }
    std::sort(glyphs.begin(), glyphs.end());
    glyphs.erase(std::unique(glyphs.begin(), glyphs.end()), glyphs.end());
    const std::string name = subsetName(glyphs, font.name);

    const int descendant = newObject();
    const int descriptor = newObject();
    const int fontFile = newObject();
    const int toUnicode = newObject();

    beginObject(use.object);
    std::string text =
        "<</Type/Font/Subtype/Type0/BaseFont/" + name + "/Encoding/Identity-H/DescendantFonts[";
    appendInt(text, descendant);
    text += " 0 R]/ToUnicode ";
    appendInt(text, toUnicode);
    text += " 0 R>>\nendobj\n";
    write(text);

    writeCidFont(descendant, use, name, descriptor);
    writeFontDescriptor(descriptor, font, name, fontFile);

    const std::string subset = font.program->subset(glyphs);
    std::string dictionary = "/Length1 ";
    appendInt(dictionary, static_cast<long long>(subset.size()));
    writeStream(fontFile, dictionary, subset, true);

    writeStream(toUnicode, "", toUnicodeMap(mapped), true);
}

void PdfWriter::writeCidFont(int number, const FontUse& use, const std::string& name,
                             int descriptor) {
    const PdfFont& font = *use.font;
    // Codes past the glyphs need a map to their glyphs; the others are their glyphs.
    const int glyphMap = use.extras.empty() ? 0 : newObject();
    beginObject(number);
    std::string text =
        "<</Type/Font/Subtype/CIDFontType2/BaseFont/" + name +
        "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ";
    appendInt(text, descriptor);
    if (glyphMap == 0) {
        text += " 0 R/CIDToGIDMap/Identity/W[";
    } else {
        text += " 0 R/CIDToGIDMap ";
        appendInt(text, glyphMap);
        text += " 0 R/W[";
    }
    auto appendWidth = [&](std::size_t code, int width) {
        appendInt(text, static_cast<long long>(code));
        text += '[';
        appendNumbers(text, {width * 1000.0 / font.size});
        text += ']';
    };
    for (std::size_t glyph = 0; glyph < use.characters.size(); ++glyph) {
        if (use.characters[glyph] != kUnused) {
            appendWidth(glyph, use.widths[glyph]);
        }
    }
    for (std::size_t k = 0; k < use.extras.size(); ++k) {
        appendWidth(use.firstExtra + k, use.extras[k].width);
    }
    text += "]>>\nendobj\n";
    write(text);
    if (glyphMap != 0) {
        std::string map;
        map.reserve(2 * (use.firstExtra + use.extras.size()));
        auto appendGlyph = [&map](std::size_t glyph) {
            map += static_cast<char>((glyph >> 8) & 0xFF);
            map += static_cast<char>(glyph & 0xFF);
        };
        for (std::size_t glyph = 0; glyph < use.firstExtra; ++glyph) {
            appendGlyph(glyph);
        }
        for (const FontUse::Extra& extra : use.extras) {
            appendGlyph(extra.glyph);
        }
        writeStream(glyphMap, "", map, true);
    }
}

void PdfWriter::writeFontDescriptor(int number, const PdfFont& font, const std::string& name,
                                    int fontFile) {
    const TrueTypeFont& program = *font.program;
    const double em = program.unitsPerEm() > 0 ? program.unitsPerEm() : 1000;
    auto scaled = [&](int value) { return std::round(value * 1000.0 / em); };
    const TrueTypeFont::Box box = program.boundingBox();
    int flags = 4;  // symbolic: the glyphs are named by number, not by a standard set
    if (program.isFixedPitch()) {
        flags |= 1;
    }
    if (font.italic || program.italicAngle() != 0) {
        flags |= 64;
    }
    beginObject(number);
    std::string text = "<</Type/FontDescriptor/FontName/" + name + "/Flags ";
    appendInt(text, flags);
    text += "/FontBBox[";
    appendNumbers(text, {scaled(box.xMin), scaled(box.yMin), scaled(box.xMax), scaled(box.yMax)});
    text += "]/ItalicAngle ";
    appendNumbers(text, {program.italicAngle()});
    text += "/Ascent ";
    appendNumbers(text, {scaled(program.ascent())});
    text += "/Descent ";
    appendNumbers(text, {scaled(program.descent())});
    text += "/CapHeight ";
    appendNumbers(text, {scaled(program.capHeight())});
    text += "/StemV ";
    appendInt(text, font.bold ? 140 : 80);
    text += "/FontFile2 ";
    appendInt(text, fontFile);
    text += " 0 R>>\nendobj\n";
    write(text);
}

void PdfWriter::writeResources() {
    beginObject(m_resourcesObject);
    std::string text = "<</Font<<";
    for (const auto& use : m_fonts) {
        text += "/F";
        appendInt(text, use->resource);
        text += ' ';
        appendInt(text, use->object);
        text += " 0 R";
    }
    text += ">>>>\nendobj\n";
    write(text);
}

void PdfWriter::writePageTree() {
    beginObject(m_pagesObject);
    std::string text = "<</Type/Pages/Count ";
    appendInt(text, static_cast<long long>(m_pages.size()));
    text += "/Kids[";
    for (std::size_t k = 0; k < m_pages.size(); ++k) {
        if (k > 0) {
            text += ' ';
        }
        appendInt(text, m_pages[k]);
        text += " 0 R";
        if (text.size() >= kFlushSize) {
            write(text);
            text.clear();
        }
    }
    text += "]>>\nendobj\n";
    write(text);
}

std::string PdfWriter::catalogObject(bool crossReferenceStream) const {
    std::string text = "<</Type/Catalog/Pages ";
    appendInt(text, m_pagesObject);
    text += " 0 R";
    if (crossReferenceStream) {
        // The header said 1.4 before the file's length was known.
        text += "/Version/1.5";
    }
    text += ">>\nendobj\n";
    return text;
}

void PdfWriter::writeInfo(int number) {
    beginObject(number);
    std::string text = "<</Title";
    // Printable ASCII reads the same in PDFDocEncoding; the rest goes as UTF-16.
    const bool ascii = std::all_of(m_info.title.begin(), m_info.title.end(),
                                   [](char16_t unit) { return unit >= 0x20 && unit < 0x7F; });
    if (ascii) {
        appendLiteral(text, std::string(m_info.title.begin(), m_info.title.end()));
    } else {
        text += "<FEFF";
        for (const char16_t unit : m_info.title) {
            appendHex4(text, unit);
        }
        text += '>';
    }
    text += "/Creator";
    appendLiteral(text, m_info.creator);
    text += "/Producer(Corvena)";
    if (!m_info.creationDate.empty()) {
        text += "/CreationDate(" + m_info.creationDate + ")";
    }
    text += ">>\nendobj\n";
    write(text);
}

void PdfWriter::writeCrossReferenceTable(int info) {
    const std::uint64_t xref = m_written;
    std::string text = "xref\n0 ";
    appendInt(text, static_cast<long long>(m_offsets.size()));
    text += "\n0000000000 65535 f \n";
    for (std::size_t number = 1; number < m_offsets.size(); ++number) {
        char entry[32];
        const auto offset = m_offsets[number];
        // Ten digits and " 00000 n " plus the line end: twenty bytes each.
        std::snprintf(entry, sizeof entry, "%010llu 00000 n \n",
                      static_cast<unsigned long long>(offset));
        text += entry;
        if (text.size() >= kFlushSize) {
            write(text);
            text.clear();
        }
    }
    text += "trailer\n<</Size ";
    appendInt(text, static_cast<long long>(m_offsets.size()));
    text += "/Root ";
    appendInt(text, m_catalogObject);
    text += " 0 R/Info ";
    appendInt(text, info);
    text += " 0 R>>\nstartxref\n";
    appendInt(text, static_cast<long long>(xref));
    text += "\n%%EOF\n";
    write(text);
}

void PdfWriter::writeCrossReferenceStream(int info) {
    // The stream lists itself, and its own offset is the largest.
    const int number = newObject();
    const std::uint64_t xref = m_written;
    m_offsets[static_cast<std::size_t>(number)] = xref;
    int width = 1;
    while (width < 8 && (xref >> (8 * width)) != 0) {
        ++width;
    }
    // Each entry: its type, the offset in `width` bytes high first, and the
    // generation in two; object 0 heads the list of free ones.
    std::string data;
    data.reserve(m_offsets.size() * static_cast<std::size_t>(width + 3));
    for (std::size_t entry = 0; entry < m_offsets.size(); ++entry) {
        data += static_cast<char>(entry == 0 ? 0 : 1);
        for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) {
            data += static_cast<char>((m_offsets[entry] >> shift) & 0xFF);
        }
        data.append(2, entry == 0 ? '\xFF' : '\0');
    }
    std::string dictionary = "/Type/XRef/Size ";
    appendInt(dictionary, static_cast<long long>(m_offsets.size()));
    dictionary += "/W[1 ";
    appendInt(dictionary, width);
    dictionary += " 2]/Root ";
    appendInt(dictionary, m_catalogObject);
    dictionary += " 0 R/Info ";
    appendInt(dictionary, info);
    dictionary += " 0 R";
    // Plain: a few bytes an object, against twenty in a table.
    writeStream(number, dictionary, data, false);
    std::string text = "startxref\n";
    appendInt(text, static_cast<long long>(xref));
    text += "\n%%EOF\n";
    write(text);
}

bool PdfWriter::finish() {
    if (m_finished) {
        return false;
    }
    if (m_inPage) {
        endPage();
    }
    m_finished = true;
    writePendingPages(true);
    if (m_failed) {
        return false;
    }
    for (const auto& use : m_fonts) {
        writeFont(*use);
    }
    writeResources();
    writePageTree();

    // The info object comes last, right after the catalog, so its offset is
    // the largest a table would hold.
    const int info = newObject();
    const std::uint64_t infoOffset =
        m_written + objectHead(m_catalogObject).size() + catalogObject(false).size();
    const bool crossReferenceStream = infoOffset >= kTableOffsetLimit;
    beginObject(m_catalogObject);
    write(catalogObject(crossReferenceStream));
    writeInfo(info);
    if (crossReferenceStream) {
        writeCrossReferenceStream(info);
    } else {
        writeCrossReferenceTable(info);
    }
    flush();
    return !m_failed;
}

}  // namespace corvena
