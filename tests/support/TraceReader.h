#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace corvena::test {

/// The operations of a trace, one JSON object each.
std::vector<nlohmann::json> traceOps(const std::string& trace);

/// One operation in a short form that tests compare as whole vectors:
///   "startdoc NAME", "startpage", "endpage", "enddoc", "abortdoc",
///   "text X,Y ALIGN FONTWEIGHT [L,T,R,B] TEXT" (ALIGN like left/bottom,
///   FONTWEIGHT the font's weight, e.g. 400 or 700), "line X1,Y1 X2,Y2".
std::string summarize(const nlohmann::json& op);
std::vector<std::string> summarizeTrace(const std::string& trace);

/// Only the operations whose summary starts with the prefix.
std::vector<std::string> summariesStartingWith(const std::string& trace, const std::string& prefix);

}  // namespace corvena::test
