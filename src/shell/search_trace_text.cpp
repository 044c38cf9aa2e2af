/*
 * Writes and reads the line-based search-trace text. searchTraceText prints the header and the
 * node total, then every point and every escape in their stored order. readSearchTrace parses that
 * text back, checking each line's shape and order against what came before. It stops at the first
 * bad line and reports it by its 1-based number.
 */
#include "shell/search_trace_text.h"

#include <vector>

#include "ports/text.h"

namespace quorvel {

namespace {

constexpr const char* kHeader = "search-trace";

// Sets the error and returns nullopt, so a caller returning an optional trace can write return
// fail(...).
std::nullopt_t fail(std::string& error, std::size_t line, const std::string& what) {
  error = "line " + std::to_string(line) + ": " + what;
  return std::nullopt;
}

// A whole number from 0.
bool count(const std::string& word, int& out) {
  const std::optional<int> v = parseInt(word);
  if (!v || *v < 0) return false;
  out = *v;
  return true;
}

}  // namespace

std::string searchTraceText(const SearchTrace& trace) {
  std::string out = std::string(kHeader) + "\nnodes " + std::to_string(trace.nodes) + "\n";
  for (const SearchTrace::Point& p : trace.points)
    out += "point " + std::to_string(p.nodes) + " " + std::to_string(p.h) + " " + std::to_string(p.search) +
           "\n";
  for (const SearchTrace::Escape& e : trace.escapes)
    out += "escape " + std::to_string(e.firstNode) + " " + std::to_string(e.lastNode) +
           (e.allActions ? " all" : " helpful") + (e.improved ? " improved" : " failed") + "\n";
  return out;
}

std::optional<SearchTrace> readSearchTrace(std::string_view text, std::string& error) {
  const std::vector<std::string> lines = splitLines(text);
  if (lines.empty() || trim(lines[0]) != kHeader)
    return fail(error, 1, "the first line is not \"search-trace\"");
  if (lines.size() < 2) return fail(error, 2, "\"nodes N\" expected");
  std::vector<std::string> w = splitWords(lines[1]);
  SearchTrace trace;
  if (w.size() != 2 || w[0] != "nodes" || !count(w[1], trace.nodes))
    return fail(error, 2, "\"nodes N\" expected");
  int lastPointNode = 0, lastEscapeNode = 0;
  // at is the 1-based line number, starting at 3 after the header and nodes lines. Blank lines are
  // skipped.
  for (std::size_t at = 3; at <= lines.size(); ++at) {
    w = splitWords(lines[at - 1]);
    if (w.empty()) continue;
    if (w[0] == "point") {
      // Every point must come before the first escape.
      if (!trace.escapes.empty()) return fail(error, at, "a point after the escapes");
      SearchTrace::Point p;
      if (w.size() != 4 || !count(w[1], p.nodes) || !count(w[2], p.h) || !count(w[3], p.search))
        return fail(error, at, "\"point NODES H SEARCH\" expected");
      // Points may share a node count but never go back, and none may exceed the total.
      if (p.nodes < lastPointNode || p.nodes > trace.nodes)
        return fail(error, at, "a point out of the order of the nodes");
      // The search of the point before, or the next one.
      if (p.search != trace.searches && p.search != trace.searches - 1)
        return fail(error, at, "the searches count up from 0 by one");
      // Starting from 0, points with searches 0, 0, 1 leave searches at 2, while 0 then 2 fails
      // the check above.
      if (p.search == trace.searches) ++trace.searches;
      lastPointNode = p.nodes;
      trace.points.push_back(p);
    } else if (w[0] == "escape") {
      SearchTrace::Escape e;
      if (w.size() != 5 || !count(w[1], e.firstNode) || !count(w[2], e.lastNode) ||
          (w[3] != "all" && w[3] != "helpful") || (w[4] != "improved" && w[4] != "failed"))
        return fail(error, at, "\"escape FIRST LAST all|helpful improved|failed\" expected");
      // Each escape starts no earlier than the previous one's last node, so escapes may touch (3
      // 9, then 9 14) but not overlap (3 9, then 8 12 fails).
      if (e.firstNode < lastEscapeNode || e.lastNode < e.firstNode || e.lastNode > trace.nodes)
        return fail(error, at, "an escape out of the order of the nodes");
      e.allActions = w[3] == "all";
      e.improved = w[4] == "improved";
      lastEscapeNode = e.lastNode;
      trace.escapes.push_back(e);
    } else {
      return fail(error, at, "\"point\" or \"escape\" expected");
    }
  }
  return trace;
}

}  // namespace quorvel
