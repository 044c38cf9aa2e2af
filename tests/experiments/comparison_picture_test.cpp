// The pictures' data of the comparison tables: which figures go into which series,
// and the text that carries them to the plotting tool, read back strictly.
#include "experiments/comparison_picture.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// A Generative X CBP outcome becomes one row per pair, named by its problem file. Each row holds
// two figures: the generative time and steps, then the case-based time and steps. Every other
// field of the pair, retrieval time included, stays out of the picture.
TEST(ComparisonPicture, GenerativeAgainstCaseBasedTakesFieldsOneToFour) {
  ComparisonOutcome out;
  BatchResult a;
  a.problemFile = "p01.pddl";
  a.generativeMs = 120;
  a.generativeSteps = 6;
  a.caseBasedMs = 30;
  a.caseBasedSteps = 8;
  a.retrievalMs = 9;  // the retrieval time is not pictured
  BatchResult b;      // a pair whose runs left nothing
  b.problemFile = "p02.pddl";
  BatchResult c;  // no plan either way: the runs left their time and -1 steps
  c.problemFile = "p03.pddl";
  c.generativeMs = 40;
  c.generativeSteps = -1;
  c.caseBasedMs = 7;
  c.caseBasedSteps = -1;
  out.pairs = {a, b, c};
  const ComparisonPicture p = comparisonPicture(out);
  EXPECT_EQ(p.series, (std::vector<std::string>{"Generative", "Case-based"}));
  ASSERT_EQ(p.rows.size(), 3u);
  EXPECT_EQ(p.rows[0].problem, "p01.pddl");
  EXPECT_EQ(p.rows[0].figures, (std::vector<ComparisonFigure>{{120, 6}, {30, 8}}));
  // A pair whose runs set nothing still gives a row, with both figures empty. So the three pairs
  // give three rows.
  EXPECT_EQ(p.rows[1].figures, (std::vector<ComparisonFigure>{{}, {}}));
  // Steps of -1 mean no plan: the steps become empty but the times, 40 and 7, are kept.
  EXPECT_EQ(p.rows[2].figures, (std::vector<ComparisonFigure>{{40, std::nullopt}, {7, std::nullopt}}));
  // What the tool reads back.
  std::string error;
  // The text written for the plotting tool must parse back to an equal picture, empty figures
  // included.
  const auto back = readComparisonPicture(comparisonPictureText(p), error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, p);
}

// Rule results give one figure per rule in index order 0, 1, 2, under the series names checked
// below. Each figure takes only the first two fields of its rule, the time and the steps.
TEST(ComparisonPicture, RulesInTheOrderAdgSnnFootprintProdigy) {
  ComparisonOutcome out;
  RuleComparisonResult r;
  r.problemFile = "p01.pddl";
  r.rules[0] = {10, 2, 1, 1};
  r.rules[1] = {20, 3, 2, 2};
  // Only the third field of this rule is set, and that field is not pictured, so this rule's
  // figure comes out empty.
  r.rules[2] = {std::nullopt, std::nullopt, 3, std::nullopt};
  out.rules = {r};
  // Rule results make it Table B even beside stray pairs.
  out.pairs = {BatchResult{}};
  const ComparisonPicture p = comparisonPicture(out);
  EXPECT_EQ(p.series, (std::vector<std::string>{"ADG", "SNN", "FootPrint Prodigy"}));
  // The default pair beside the rule result adds no row: only the rule row is pictured.
  ASSERT_EQ(p.rows.size(), 1u);
  EXPECT_EQ(p.rows[0].figures, (std::vector<ComparisonFigure>{{10, 2}, {20, 3}, {}}));
}

TEST(ComparisonPicture, TextRoundTripKeepsBlanksInNamesAndEmptyFigures) {
  ComparisonPicture p;
  p.series = {"ADG", "SNN", "FootPrint Prodigy"};
  p.rows = {{"prob with blanks.pddl", {{0, 0}, {}, {1234567890123, 7}}},
            {"p2.pddl", {{5, 1}, {6, 2}, {7, 3}}}};
  // An empty figure is written as "- -". The name comes last on its line so that the blanks inside
  // it survive. A 13-digit time is written in full.
  const std::string text = comparisonPictureText(p);
  EXPECT_EQ(text,
            "comparison-picture\nseries ADG\nseries SNN\nseries FootPrint Prodigy\n"
            "problem 0 0 - - 1234567890123 7 prob with blanks.pddl\n"
            "problem 5 1 6 2 7 3 p2.pddl\n");
  std::string error;
  const auto back = readComparisonPicture(text, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, p);
}

// CRLF line ends are read like LF. A header followed by series lines, with no problem line, is
// still a valid picture with no rows.
TEST(ComparisonPicture, ATableWithoutRowsIsStillAPicture) {
  std::string error;
  const auto p =
      readComparisonPicture("comparison-picture\r\nseries Generative\r\nseries Case-based\r\n", error);
  ASSERT_TRUE(p) << error;
  EXPECT_EQ(p->series.size(), 2u);
  EXPECT_TRUE(p->rows.empty());
}

TEST(ComparisonPicture, TextsThatAreNotAPictureAreRefusedNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"", "the text is empty"},
      {"competence-picture\n", "line 1: the text does not begin"},
      {"comparison-picture\n", "the picture has no series"},
      {"comparison-picture\nproblem 1 2 p\n", "line 2: a problem before any series"},
      {"comparison-picture\nseries A\nproblem 1 2 p\nseries B\n", "line 4: a series after the first problem"},
      {"comparison-picture\nseries A\nseries B\nproblem 1 2 3 p\n", "line 4: a problem needs"},
      {"comparison-picture\nseries A\nproblem 1 2\n", "line 3: a problem needs"},
      {"comparison-picture\nseries A\nproblem -5 2 p\n", "line 3: \"-5 2\" is not a time and steps"},
      {"comparison-picture\nseries A\nproblem 1 2x p\n", "line 3: \"1 2x\" is not"},
      {"comparison-picture\nseries A\nproblem 1 99999999999 p\n", "line 3: \"1 99999999999\" is not"},
      {"comparison-picture\nseries\n", "line 2: a series without a name"},
      {"comparison-picture\nseries A\nbars 1 2\n", "line 3: \"bars\" is neither series nor problem"},
  };
  // With two series, "problem 1 2 3 p" needs four numbers before the name; "p" is not one, so the
  // problem is refused. "99999999999" is refused in the steps place, though a wider time passed in
  // the round trip above.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(readComparisonPicture(c.text, error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
  }
}

}  // namespace
}  // namespace quorvel
