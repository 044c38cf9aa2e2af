/*
 * Implements what the planning panels' clicks do to their settings, the names of the search
 * variants, and the batch result's ten texts. Each setter keeps the dependent enabled, visible and
 * ticked flags in step with the box clicked. The one table of variants drives both the name lookup
 * and the list of names.
 */
#include "shell/planning_settings.h"

#include "ports/text.h"

namespace quorvel {

// Ticked, it sets all five dependent settings; cleared, it puts search back to hill-climbing and
// the four flags back to false, whatever they were before.
void PlanningSetup::setLargeProblems(bool on) {
  largeProblems = on;
  search = on ? kLargeProblemsSearch : SearchVariant::HillClimbing;
  reachableGrounding = on;
  standardGrounding = on;
  noCapacityLimits = on;
  completeSearch = on;
}

namespace {

// The order here is the order searchVariantNames returns, and only these variants can be found by
// name.
constexpr SearchVariant kVariants[] = {SearchVariant::HillClimbing, SearchVariant::LazyBestFirstHelpful,
                                       SearchVariant::ClimbingLazyBestFirst,
                                       SearchVariant::EnforcedHillClimbing};

}  // namespace

const char* searchVariantName(SearchVariant v) {
  switch (v) {
    case SearchVariant::LazyBestFirstHelpful:
      return "lazy-gbfs-helpful";
    case SearchVariant::ClimbingLazyBestFirst:
      return "climbing-lazy-gbfs";
    case SearchVariant::EnforcedHillClimbing:
      return "enforced-hill-climbing";
    // Any variant not listed here is named "hill-climbing".
    default:
      return "hill-climbing";
  }
}

// The match is exact and case-sensitive; an unknown name gives nullopt.
std::optional<SearchVariant> searchVariantFromName(const std::string& name) {
  for (SearchVariant v : kVariants)
    if (name == searchVariantName(v)) return v;
  return std::nullopt;
}

std::vector<std::string> searchVariantNames() {
  std::vector<std::string> names;
  for (SearchVariant v : kVariants) names.emplace_back(searchVariantName(v));
  return names;
}

// Clearing only re-enables the edit: "Repeat automatically" stays off and the text stays "1".
void PlanningExecution::setShowRetrievalTime(bool on) {
  showRetrievalTime = on;
  if (on) {
    repeatAutomatically = false;
    repeatTimes.assign(1, '1');
    repeatTimesEnabled = false;
  } else {
    repeatTimesEnabled = true;
  }
}

void PlanningExecution::setRepeatAutomatically(bool on) {
  repeatAutomatically = on;
  if (on) showRetrievalTime = false;
}

// For Generative the footprint and cases-to-consider flags are left as they were.
void PlanningExecution::selectType(PlanningType t, bool hasFootprintCases) {
  type = t;
  cbpGroupsVisible = t != PlanningType::Generative;
  if (!cbpGroupsVisible) return;
  footprintChecksVisible = hasFootprintCases;
  casesToConsiderEnabled = !hasFootprintCases;
}

void PlanningExecution::offerTypes(int caseCount) {
  if (caseCount == 0) {
    type = PlanningType::Generative;
    typeEnabled = false;
    showRetrievalTime = false;
    showRetrievalTimeEnabled = false;
  } else {
    typeEnabled = true;
    showRetrievalTimeEnabled = true;
  }
}

void PlanningExecution::setUseFootprint(bool on) {
  useFootprint = on;
  if (on) {
    useRelatedSet = true;
    useRelatedSetEnabled = true;
    casesToConsiderEnabled = false;
  } else {
    useRelatedSetEnabled = false;
    casesToConsiderEnabled = true;
  }
}

// Only all-digit text is changed: "250" or a run of digits that parseInt rejects becomes
// kMaxRetrieved, while "-5", "abc" or empty text stay as typed.
void PlanningExecution::leaveRetrievedCases() {
  const std::string t = trim(retrievedCases);
  const bool digits = !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
  const std::optional<int> v = parseInt(t);
  // A run of digits too long for a number is larger than 100 too.
  if (digits && (!v || *v > kMaxRetrieved)) retrievedCases = std::to_string(kMaxRetrieved);
}

// For example, 1500 ms gives formatDecimal(1.5); each text is then cut to its first 40 characters.
std::array<std::string, 10> BatchResult::texts() const {
  auto seconds = [](const std::optional<std::int64_t>& ms) {
    return ms ? formatDecimal(static_cast<double>(*ms) / 1000.0) : std::string();
  };
  auto number = [](const std::optional<int>& n) { return n ? std::to_string(*n) : std::string(); };
  std::array<std::string, 10> t{problemFile,          seconds(generativeMs),  number(generativeSteps),
                                seconds(caseBasedMs), number(caseBasedSteps), seconds(retrievalMs),
                                number(caseUsed),     number(casePosition),   caseBaseFile,
                                std::string()};
  for (auto& text : t) text = text.substr(0, kFieldWidth);
  return t;
}

}  // namespace quorvel
