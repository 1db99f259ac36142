/*
 * Reads a trace, one JSON object per line, and turns each operation into a short string that tests
 * compare: startdoc and text keep their text as bytes, text and line keep their coordinates, and
 * any other operation is just its name.
 */
#include "support/TraceReader.h"

#include "support/Process.h"

namespace corvena::test {
namespace {

// Text bytes come back from U+0000..U+00FF to the bytes they stand for.
std::string bytesOf(const std::string& utf8) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // A lead byte of 0xC0 or above takes the next byte along: é as C3 A9 gives (3 << 6) | 0x29
        // = 0xE9. Only two-byte sequences are folded, which covers U+0080..U+00FF.
        if (c >= 0xC0 && i + 1 < utf8.size()) {
            bytes += static_cast<char>(((c & 0x1F) << 6) | (utf8[++i] & 0x3F));
        } else {
            bytes += static_cast<char>(c);
        }
    }
    return bytes;
}

}  // namespace

std::vector<nlohmann::json> traceOps(const std::string& trace) {
    std::vector<nlohmann::json> ops;
    for (const std::string& line : splitLines(trace)) {
        // A line that is not valid JSON makes parse throw.
        ops.push_back(nlohmann::json::parse(line));
    }
    return ops;
}

std::string summarize(const nlohmann::json& op) {
    const std::string kind = op.at("op");
    if (kind == "startdoc") {
        return "startdoc " + bytesOf(op.at("name"));
    }
    if (kind == "text") {
        const auto& clip = op.at("clip");
        // A text at 10,20, left/bottom, weight 400, clip 0,0,100,50, reading hi, becomes "text
        // 10,20 left/bottom 400 [0,0,100,50] hi".
        return "text " + std::to_string(op.at("x").get<int>()) + "," +
               std::to_string(op.at("y").get<int>()) + " " + op.at("halign").get<std::string>() +
               "/" + op.at("valign").get<std::string>() + " " +
               std::to_string(op.at("font").at("weight").get<int>()) + " [" +
               std::to_string(clip[0].get<int>()) + "," + std::to_string(clip[1].get<int>()) + "," +
               std::to_string(clip[2].get<int>()) + "," + std::to_string(clip[3].get<int>()) +
               "] " + bytesOf(op.at("text"));
    }
    if (kind == "line") {
        return "line " + std::to_string(op.at("x1").get<int>()) + "," +
               std::to_string(op.at("y1").get<int>()) + " " +
               std::to_string(op.at("x2").get<int>()) + "," +
               std::to_string(op.at("y2").get<int>());
    }
    return kind;
}

std::vector<std::string> summarizeTrace(const std::string& trace) {
    std::vector<std::string> summaries;
    for (const auto& op : traceOps(trace)) {
        summaries.push_back(summarize(op));
    }
    return summaries;
}

std::vector<std::string> summariesStartingWith(const std::string& trace,
                                               const std::string& prefix) {
    std::vector<std::string> summaries;
    for (const auto& summary : summarizeTrace(trace)) {
        // rfind from position 0 matches only at the start, so an empty prefix keeps every summary.
        if (summary.rfind(prefix, 0) == 0) {
            summaries.push_back(summary);
        }
    }
    return summaries;
}

}  // namespace corvena::test
