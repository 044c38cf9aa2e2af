/*
 * Checks how readPanelOptions turns the planning panel's text edits and choices into the typed
 * PlanningOptions a run uses, and how runHeaderText describes them. Each test builds a
 * PlanningExecution, mostly through caseBasedPanel, changes some fields, then reads it with a
 * PlanningSetup, a footprint-cases flag and a thread count. A read gives either a hash key
 * refusal, a number refusal that names the first rejected edit, or the options. The table test
 * shows that some edits are read only under certain settings, so bad text in them is refused only
 * then.
 */
#include "shell/planning_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace quorvel {
namespace {

// Starting panel for most cases: the given type with automatic repetition off, so "Times to
// repeat" is read and can be refused (the case with automatic repetition on accepts "0").
PlanningExecution caseBasedPanel(PlanningType type) {
  PlanningExecution ex;
  ex.type = type;
  ex.setRepeatAutomatically(false);
  return ex;
}

// The texts of the execution panel that a run refuses, and which one it names first.
TEST(PanelOptions, RefusedNumbersInTheOrderTheRunReadsThem) {
  // set edits the fresh panel, hasFootprintCases is passed as the third argument of
  // readPanelOptions, and refusal is the expected numberRefusal text, or nullopt when the panel is
  // accepted.
  struct Case {
    const char* name;
    std::function<void(PlanningExecution&)> set;
    bool hasFootprintCases;
    std::optional<std::string> refusal;
  };
  // "the times come before the cases" holds two bad edits and expects only the times message, so
  // the table also pins down the order in which the edits are read.
  const Case cases[] = {
      {"defaults plan", [](PlanningExecution&) {}, true, std::nullopt},
      {"times not a number", [](PlanningExecution& ex) { ex.repeatTimes = "x"; }, true,
       "\"x\" is not a valid number for \"Times to repeat\": the run is abandoned"},
      {"times below one", [](PlanningExecution& ex) { ex.repeatTimes = "0"; }, true,
       "The planning must be repeated at least once: \"0\" is not accepted"},
      {"times below one, repeated automatically",
       [](PlanningExecution& ex) {
         ex.repeatTimes = "0";
         ex.setRepeatAutomatically(true);
       },
       true, std::nullopt},
      {"the times come before the cases",
       [](PlanningExecution& ex) {
         ex.repeatTimes = "y";
         ex.retrievedCases = "z";
       },
       true, "\"y\" is not a valid number for \"Times to repeat\": the run is abandoned"},
      {"no case retrieved", [](PlanningExecution& ex) { ex.retrievedCases = "0"; }, true,
       "At least one case must be retrieved: \"0\" is not accepted for \"Num of Retrieved Cases\""},
      {"cases to consider unread with footprint cases",
       [](PlanningExecution& ex) { ex.casesToConsider = "n"; }, true, std::nullopt},
      {"cases to consider read without footprint cases",
       [](PlanningExecution& ex) { ex.casesToConsider = "n"; }, false,
       "\"n\" is not a valid number for \"Cases to consider in Searching\": the run is abandoned"},
      {"retrievals to time only with the retrieval time",
       [](PlanningExecution& ex) { ex.retrievalTimes = "0"; }, true, std::nullopt},
      {"retrievals to time below one",
       [](PlanningExecution& ex) {
         ex.setShowRetrievalTime(true);
         ex.retrievalTimes = "0";
       },
       true, "\"0\" is not a valid number for \"Retrievals to time\": the run is abandoned"},
      {"max profund only with SQUIRE", [](PlanningExecution& ex) { ex.maxProfund = "deep"; }, true,
       std::nullopt},
      {"max profund with SQUIRE",
       [](PlanningExecution& ex) {
         ex.squireApply = true;
         ex.maxProfund = "deep";
       },
       true, "\"deep\" is not a valid number for \"Max Profund\": the run is abandoned"},
  };
  // Each case starts from a new OnlyCbp panel and a default PlanningSetup, whose hash key is
  // accepted, so hashKeyRefusal must stay empty in every case.
  for (const Case& c : cases) {
    PlanningExecution ex = caseBasedPanel(PlanningType::OnlyCbp);
    c.set(ex);
    const PanelOptions read = readPanelOptions(PlanningSetup{}, ex, c.hasFootprintCases, 2);
    EXPECT_FALSE(read.hashKeyRefusal) << c.name;
    EXPECT_EQ(read.numberRefusal, c.refusal) << c.name;
  }
}

// A Generative run reads none of the case-based edits: "many" and "all" would be refused for a
// case-based type, yet no refusal comes, casesToConsider stays 0 and the header names only the
// type.
TEST(PanelOptions, GenerativePlanningReadsNoCaseBasedNumber) {
  PlanningExecution ex = caseBasedPanel(PlanningType::Generative);
  ex.retrievedCases = "many";
  ex.casesToConsider = "all";
  const PanelOptions read = readPanelOptions(PlanningSetup{}, ex, false, 0);
  EXPECT_FALSE(read.numberRefusal);
  EXPECT_EQ(read.options.casesToConsider, 0);
  EXPECT_EQ(read.options.runHeader, "Planning Type: Generative");
}

// "103" is above the accepted range, and repeatTimes "x" would be refused too; numberRefusal stays
// empty because the numbers are not read once the hash key is refused.
TEST(PanelOptions, AHashKeyRefusedRefusesBeforeAnyNumber) {
  PlanningSetup setup;
  setup.hashKey = "103";
  PlanningExecution ex = caseBasedPanel(PlanningType::Generative);
  ex.repeatTimes = "x";
  const PanelOptions read = readPanelOptions(setup, ex, false, 0);
  EXPECT_EQ(read.hashKeyRefusal,
            "The Hash Key \"103\" is not accepted: it must be a whole number from 1 to 102");
  EXPECT_FALSE(read.numberRefusal);
}

TEST(PanelOptions, CaseBasedSettingsAsTheRunUsesThem) {
  PlanningSetup setup;
  // An empty hash key edit is read as 101, as o.planner.hashKey shows below.
  setup.hashKey = "";
  setup.adgFinalValueType = AdgFinalValueType::WiAsGoal;
  PlanningExecution ex = caseBasedPanel(PlanningType::Quorvel);
  // The typed 150 becomes k = 100 in the options, while the run header below keeps "150" as typed.
  ex.retrievedCases = "150";
  ex.casesToConsider = "7";
  ex.similarity = SimilarityRule::Snn;
  ex.monitor = MonitorLevel::Minimal;
  ex.repeatTimes = "3";
  ex.squireApply = true;
  ex.maxProfund = "4";

  // Footprint cases: looked at, the related set too; the cases to consider are none.
  PanelOptions read = readPanelOptions(setup, ex, true, 3);
  ASSERT_FALSE(read.numberRefusal);
  const PlanningOptions& o = read.options;
  EXPECT_EQ(o.planner.hashKey, 101);
  EXPECT_TRUE(o.planner.wiAsGoal);
  EXPECT_EQ(o.planner.monitor, MonitorLevel::Minimal);
  EXPECT_EQ(o.caseBased.k, 100);
  // With footprint cases n is 0, yet casesToConsider still carries the typed 7.
  EXPECT_EQ(o.caseBased.n, 0);
  EXPECT_EQ(o.casesToConsider, 7);
  EXPECT_EQ(o.caseBased.rule, RetrievalRule::Snn);
  EXPECT_TRUE(o.caseBased.fallback);
  EXPECT_TRUE(o.caseBased.useFootprint);
  EXPECT_TRUE(o.caseBased.useRelatedSet);
  EXPECT_EQ(o.caseBased.threads, 3);
  EXPECT_FALSE(o.repeat.automatic);
  EXPECT_EQ(o.repeat.times, 3);
  EXPECT_TRUE(o.squire.apply);
  EXPECT_EQ(o.squire.maxDepth, 4);
  // The header repeats the edits as typed.
  EXPECT_EQ(
      o.runHeader,
      "Planning Type: Quorvel - Using Footprint cases - Number of Ret cases: 150 - Similarity Rule: SNN "
      " - Apply SQUIRE");

  // Without footprint cases "Use Footprint" and "Use Related Set" count as off.
  read = readPanelOptions(setup, ex, false, 3);
  EXPECT_FALSE(read.options.caseBased.useFootprint);
  EXPECT_FALSE(read.options.caseBased.useRelatedSet);
  // Now n takes the 7 typed as cases to consider, and the header shows "Looking cases: 7" where it
  // said "Using Footprint cases".
  EXPECT_EQ(read.options.caseBased.n, 7);
  EXPECT_EQ(read.options.runHeader,
            "Planning Type: Quorvel - Looking cases: 7 - Number of Ret cases: 150 - Similarity Rule: SNN "
            " - Apply SQUIRE");
}

// Showing the retrieval time overrides the typed "9": the planning runs once and the retrieval is
// repeated the 6 times typed in "Retrievals to time"; fallback is off here, while the Quorvel read
// above had it on.
TEST(PanelOptions, ShowRetrievalTimePlansOnceAndRepeatsTheRetrieval) {
  PlanningExecution ex = caseBasedPanel(PlanningType::OnlyCbp);
  ex.repeatTimes = "9";
  ex.setShowRetrievalTime(true);
  ex.retrievalTimes = "6";
  const PanelOptions read = readPanelOptions(PlanningSetup{}, ex, true, 0);
  ASSERT_FALSE(read.numberRefusal);
  EXPECT_TRUE(read.options.showRetrievalTime);
  EXPECT_FALSE(read.options.repeat.automatic);
  EXPECT_EQ(read.options.repeat.times, 1);
  EXPECT_EQ(read.options.caseBased.retrievalRepeats, 6);
  EXPECT_FALSE(read.options.caseBased.fallback);
}

// This overload builds the header from PlanningOptions, so it shows the numbers in force rather
// than the edits: "Looking cases" appears only without footprint, RetrievalRule::Prody prints as
// "FootPrint Prodigy", and " - Apply SQUIRE" is appended when squire.apply is set.
TEST(PanelOptions, TypedRunHeaderNamesTheNumbersInForce) {
  PlanningOptions o;
  o.type = PlanningType::Adaptive;
  o.caseBased.k = 3;
  o.casesToConsider = 12;
  o.caseBased.rule = RetrievalRule::Prody;
  EXPECT_EQ(
      runHeaderText(o),
      "Planning Type: Adaptive - Looking cases: 12 - Number of Ret cases: 3 - Similarity Rule: FootPrint "
      "Prodigy");
  o.caseBased.useFootprint = true;
  o.squire.apply = true;
  EXPECT_EQ(
      runHeaderText(o),
      "Planning Type: Adaptive - Using Footprint cases - Number of Ret cases: 3 - Similarity Rule: FootPrint "
      "Prodigy - Apply SQUIRE");
}

}  // namespace
}  // namespace quorvel
