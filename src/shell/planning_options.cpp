/*
 * Turns the planning panels' typed texts into PlanningOptions and builds the run header text.
 * readPanelOptions first checks the hash key, which alone can refuse the whole read. It then
 * copies the setup and execution flags, and parses the execution panel's numbers last. The first
 * number that fails is kept as a separate refusal, with the options filled up to that point. The
 * options form of runHeaderText builds a PlanningExecution and calls the panel form.
 */
#include "shell/planning_options.h"

#include <algorithm>
#include <limits>

#include "ports/text.h"

namespace quorvel {

namespace {

// Quotes the rejected text and the field's caption in one refusal message.
std::string badNumber(const std::string& text, const char* field) {
  return "\"" + text + "\" is not a valid number for \"" + field + "\": the run is abandoned";
}

// The repetition and the case-based numbers of the execution panel; the first text
// that is not accepted gives the refusal, in the order the run read them.
std::optional<std::string> readExecutionNumbers(const PlanningExecution& ex, PlanningOptions& o) {
  const std::optional<int> times = parseInt(ex.repeatTimes);
  if (!times) return badNumber(ex.repeatTimes, "Times to repeat");
  // A count below 1 is accepted when automatic repetition or retrieval timing is on, since neither
  // uses it: retrieval timing forces exactly one run.
  if (*times < 1 && !ex.repeatAutomatically && !ex.showRetrievalTime)
    return "The planning must be repeated at least once: \"" + ex.repeatTimes + "\" is not accepted";
  o.repeat.times = ex.showRetrievalTime ? 1 : *times;
  if (o.type != PlanningType::Generative) {
    const std::optional<int> k = parseInt(ex.retrievedCases);
    if (!k) return badNumber(ex.retrievedCases, "Num of Retrieved Cases");
    if (*k < 1)
      return "At least one case must be retrieved: \"" + ex.retrievedCases +
             "\" is not accepted for \"Num of Retrieved Cases\"";
    // With footprint cases in use, the cases-to-consider text is not read and n becomes 0;
    // otherwise it must parse to 0 or more.
    const std::optional<int> n =
        o.caseBased.useFootprint ? std::optional<int>(0) : parseInt(ex.casesToConsider);
    if (!n || *n < 0) return badNumber(ex.casesToConsider, "Cases to consider in Searching");
    // Retrieval repeats come from their own edit only when retrieval timing is on; otherwise they
    // are 1.
    const std::optional<int> repeats =
        ex.showRetrievalTime ? parseInt(ex.retrievalTimes) : std::optional<int>(1);
    if (!repeats || *repeats < 1) return badNumber(ex.retrievalTimes, "Retrievals to time");
    // k above kMaxRetrieved is lowered to it, with no refusal.
    o.caseBased.k = std::min(*k, kMaxRetrieved);
    o.caseBased.n = *n;
    o.caseBased.retrievalRepeats = *repeats;
  }
  // Max Profund is parsed only when SQUIRE is applied, so a bad text there is ignored otherwise.
  if (ex.squireApply) {
    const std::optional<int> depth = parseInt(ex.maxProfund);
    if (!depth) return badNumber(ex.maxProfund, "Max Profund");
    o.squire.maxDepth = *depth;
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> readHashKey(const std::string& edit) {
  // A blank edit (after trim) gives the default key 101. For example, "" gives 101, "102" gives
  // 102, and "0" or "103" gives nothing.
  if (trim(edit).empty()) return 101;
  std::optional<int> v = parseInt(edit);
  if (!v || *v < 1 || *v > 102) return std::nullopt;
  return v;
}

std::string hashKeyRefusal(const std::string& edit) {
  return "The Hash Key \"" + edit + "\" is not accepted: it must be a whole number from 1 to 102";
}

PlannerFlags plannerFlags(const PlanningSetup& setup, int hashKey) {
  PlannerFlags f;
  f.goalOrdering = setup.goalOrdering;
  f.heuristicFinal = setup.heuristicFinal;
  f.minhBfs = setup.minhBfs;
  f.tryAllGroups = setup.tryAllGroups;
  f.cutPlan = setup.cutPlan;
  f.wiAsGoal = setup.adgFinalValueType == AdgFinalValueType::WiAsGoal;
  f.completeSearch = setup.completeSearch;
  f.search = setup.search;
  // Without capacity limits the plan length bound becomes the largest int; otherwise
  // kMaxPlanLength applies.
  f.maxPlanLength = setup.noCapacityLimits ? std::numeric_limits<int>::max() : kMaxPlanLength;
  f.noCapacityLimits = setup.noCapacityLimits;
  f.hashKey = hashKey;
  return f;
}

std::optional<PlannerFlags> readPlanningSetup(const PlanningSetup& setup) {
  const std::optional<int> key = readHashKey(setup.hashKey);
  if (!key) return std::nullopt;
  return plannerFlags(setup, *key);
}

bool largeProblemOptions(const PlanningSetup& setup) {
  return setup.search != SearchVariant::HillClimbing || setup.reachableGrounding || setup.largeProblems;
}

PanelOptions readPanelOptions(const PlanningSetup& setup, const PlanningExecution& ex, bool hasFootprintCases,
                              int competenceThreads) {
  PanelOptions read;
  PlanningOptions& o = read.options;
  // A refused hash key returns at once with the options at their defaults and no number refusal.
  const std::optional<int> key = readHashKey(setup.hashKey);
  if (!key) {
    read.hashKeyRefusal = hashKeyRefusal(setup.hashKey);
    return read;
  }
  o.planner = plannerFlags(setup, *key);
  o.planner.monitor = ex.monitor;
  o.largeProblemOptions = largeProblemOptions(setup);

  o.type = ex.type;
  const bool caseBased = ex.type != PlanningType::Generative;
  const bool footprint = caseBased && hasFootprintCases;
  // The similarity choice maps to a retrieval rule by its integer value, so both enums must list
  // their rules in the same order.
  o.caseBased.rule = static_cast<RetrievalRule>(static_cast<int>(ex.similarity));
  // Fallback is on only for the Quorvel and Adaptive types.
  o.caseBased.fallback = ex.type == PlanningType::Quorvel || ex.type == PlanningType::Adaptive;
  // Footprint use needs a case-based type, a base with footprint cases and the panel's choice;
  // related sets also need footprint use.
  o.caseBased.useFootprint = footprint && ex.useFootprint;
  o.caseBased.useRelatedSet = o.caseBased.useFootprint && ex.useRelatedSet;
  o.caseBased.threads = competenceThreads;
  o.adaptive = ex.adaptive;
  // Read leniently here (0 when it does not parse); readExecutionNumbers applies the strict check.
  o.casesToConsider = parseInt(ex.casesToConsider).value_or(0);

  o.showRetrievalTime = ex.showRetrievalTime;
  o.repeat.automatic = ex.repeatAutomatically && !ex.showRetrievalTime;
  o.statistics = ex.showExecutionStatistic;
  o.squire.apply = ex.squireApply;
  o.squire.monitoring = ex.squireMonitoring;
  o.runHeader = runHeaderText(ex, footprint);
  // Number parsing runs last and may stop partway, leaving the later numeric fields at their
  // defaults while the earlier ones are set.
  read.numberRefusal = readExecutionNumbers(ex, o);
  return read;
}

std::string runHeaderText(const PlanningExecution& ex, bool hasFootprintCases) {
  std::string h = std::string("Planning Type: ") + planningTypeText(ex.type);
  if (ex.type != PlanningType::Generative) {
    if (ex.useFootprint && hasFootprintCases)
      h += " - Using Footprint cases";
    else
      h += " - Looking cases: " + ex.casesToConsider;
    h += " - Number of Ret cases: " + ex.retrievedCases;
    h += std::string(" - Similarity Rule: ") + similarityRuleText(ex.similarity);
  }
  if (ex.squireApply) h += " - Apply SQUIRE";
  return h;
}

// Rebuilds the panel texts from typed values, so the numbers appear as decimal strings. The
// default hasFootprintCases of true lets useFootprint alone decide the footprint wording.
std::string runHeaderText(const PlanningOptions& o) {
  PlanningExecution ex;
  ex.type = o.type;
  ex.useFootprint = o.caseBased.useFootprint;
  ex.casesToConsider = std::to_string(o.casesToConsider);
  ex.retrievedCases = std::to_string(o.caseBased.k);
  ex.similarity = static_cast<SimilarityRule>(static_cast<int>(o.caseBased.rule));
  ex.squireApply = o.squire.apply;
  return runHeaderText(ex);
}

}  // namespace quorvel
