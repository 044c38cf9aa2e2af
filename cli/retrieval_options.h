#pragma once
// The retrieval options that `retrieve` and `plan --casebase` share, with the
// panels' defaults: the rule ADG, 5 cases retrieved, all cases considered, the bound
// 100000, footprint and related set on (both count as off for a case base without
// footprint cases).
#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "casebase/retrieval.h"
#include "shell/workspace.h"

namespace quorvel::cli {

struct RetrievalCli {
  std::string rule = "ADG";
  std::string k = "5";
  std::string n;  // empty: the case count
  std::string bound = "100000";
  bool footprint = true;
  bool related = true;
  bool wiAsGoal = false;
  int threads = 0;  // 0: one a core
};

// Registers --rule, --k, --n, --footprint/--no-footprint, --related/--no-related and
// --wi-as-goal; --bound only when withBound.
void addRetrievalOptions(CLI::App& cmd, RetrievalCli& o, bool withBound);

// The options checked: the rule, k from 1 (more than 100 becomes 100, with a note),
// n from 0, the bound. Nothing (after a message on stderr) when one is refused.
struct CheckedRetrieval {
  RetrievalRule rule = RetrievalRule::Adg;
  int k = 5;
  std::optional<int> n;
  int bound = 100000;
};
std::optional<CheckedRetrieval> checkRetrievalOptions(const RetrievalCli& o);

// Writes the options into the Planning Execution panel's settings (for a run).
void applyRetrievalSettings(Workspace& ws, const RetrievalCli& o, const CheckedRetrieval& c);

}  // namespace quorvel::cli
