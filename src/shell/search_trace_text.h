#pragma once
// The text that carries a search's progress (planner/search_trace.h) from the command
// line to the plotting tool (quorvel-plot), which draws it:
//
//   search-trace
//   nodes 14                        nodes expanded by the recorded searches
//   point 0 6 0                     nodes, h, search (from 0)
//   point 1 5 0
//   escape 3 9 all improved         first and last node; "all" for the fallback to
//   escape 9 14 helpful failed      all applicable actions, else "helpful"
//
// Reading is strict: every line is one of these, numbers are whole and from 0, points
// and escapes come in the order of their nodes, none beyond `nodes`, and the searches
// of the points count up from 0 by at most one.
#include <optional>
#include <string>
#include <string_view>

#include "planner/search_trace.h"

namespace quorvel {

std::string searchTraceText(const SearchTrace& trace);
// The trace from its text; nothing, and a message naming the line, when the text is
// not one.
std::optional<SearchTrace> readSearchTrace(std::string_view text, std::string& error);

}  // namespace quorvel
