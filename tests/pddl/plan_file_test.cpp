/*
 * These tests check `readPlanText` and `planLine`. `readPlanText` turns the text of a plan file
 * into an ordered list of steps. Each step holds its action as lower-case text of the form
 * `name(arg,arg)` and the 1-based line it came from. The reader accepts the usual plan-file
 * variants and rejects malformed input with an error that begins "line N: ". `planLine` writes an
 * action back in plan-file form, and reading that line again gives the same action text.
 */
#include "pddl/plan_file.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// Collects each step's action text in order, so that every case can be compared against a single
// expected list.
std::vector<std::string> actions(const PlanFileResult& r) {
  std::vector<std::string> out;
  for (const auto& s : r.steps) out.push_back(s.action);
  return out;
}

// The same two-step plan in each form planners and validators write.
TEST(PlanFile, ReadsEveryExchangeForm) {
  // Every form must give this exact text: the name and arguments are lower-cased, and the
  // arguments are joined by commas inside parentheses. For example, "( UNSTACK  B\tA )" reads as
  // "unstack(b,a)".
  const std::vector<std::string> expected{"unstack(b,a)", "put-down(b)"};
  const struct {
    const char* form;
    const char* text;
  } cases[] = {
      {"plain", "(unstack b a)\n(put-down b)\n"},
      {"upper case, CR LF, blanks", "  ( UNSTACK  B\tA )\r\n(Put-Down b)  \r\n"},
      {"comments",
       "; plan found\n(unstack b a) ; first\n;(pick-up c)\n(put-down b)\n; cost = 2 (unit cost)\n"},
      {"step prefixes", "0: (unstack b a)\n1:(put-down b)\n"},
      {"time prefixes and costs", "0.000: (unstack b a) [1.000]\n1.001:   (put-down b)  [1]\n"},
      {"cost without prefix", "(unstack b a) [1]\n(put-down b)[2]"},
      {"blank lines, no final newline", "\n\n(unstack b a)\n\n(put-down b)"},
  };
  // The form name goes into each failure message, so a failing case shows which variant broke.
  for (const auto& c : cases) {
    const PlanFileResult r = readPlanText(c.text);
    EXPECT_TRUE(r.ok()) << c.form << ": " << r.error;
    EXPECT_EQ(actions(r), expected) << c.form;
  }
}

TEST(PlanFile, RemembersTheLineOfEveryStep) {
  const PlanFileResult r = readPlanText("; header\n\n(handempty-check)\n(pick-up a)\n");
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.steps.size(), 2u);
  EXPECT_EQ(r.steps[0].action, "handempty-check");  // no arguments: the bare name
  EXPECT_EQ(r.steps[0].line, 3);
  EXPECT_EQ(r.steps[1].line, 4);
}

TEST(PlanFile, EmptyAndCommentOnlyFilesHoldNoStep) {
  // An empty file, a file of only newlines and a file of only comments are all valid plans with no
  // steps, not errors.
  for (const char* text : {"", "\n\n", "; nothing to do\n"}) {
    const PlanFileResult r = readPlanText(text);
    EXPECT_TRUE(r.ok()) << text;
    EXPECT_TRUE(r.steps.empty()) << text;
  }
}

TEST(PlanFile, RefusesMalformedLinesNamingTheLine) {
  const struct {
    const char* text;
    const char* starts;
  } cases[] = {
      {"(pick-up a)\npick-up a\n", "line 2: "},
      {"(pick-up a\n", "line 1: "},
      {"()\n", "line 1: "},
      {"(pick-up a) (stack a b)\n", "line 1: "},
      {"(pick-up (a))\n", "line 1: "},
      {"x: (pick-up a)\n", "line 1: "},
      {"(pick-up a) [cheap]\n", "line 1: "},
      {"\n\n(pick-up a) [1\n", "line 3: "},
      {"(pick-up a)\n(stack a,b c)\n", "line 2: "},
  };
  for (const auto& c : cases) {
    const PlanFileResult r = readPlanText(c.text);
    EXPECT_FALSE(r.ok()) << c.text;
    // `rfind(prefix, 0) == 0` succeeds only when the error starts with the prefix.
    EXPECT_EQ(r.error.rfind(c.starts, 0), 0u) << c.text << " -> " << r.error;
    // A refused file returns no steps at all, even when good lines come before the bad one, as in
    // the first case.
    EXPECT_TRUE(r.steps.empty()) << c.text;
  }
}

TEST(PlanFile, WritesActionsAsPlanLines) {
  // `planLine` replaces the commas with spaces and wraps the result in parentheses. An action
  // without arguments becomes its name in parentheses, e.g. "(noop)".
  EXPECT_EQ(planLine("stack(a,b)"), "(stack a b)");
  EXPECT_EQ(planLine("pick-up(a)"), "(pick-up a)");
  EXPECT_EQ(planLine("noop"), "(noop)");
  // A round trip: reading back `planLine`'s output, with a newline added, gives the original
  // action text.
  const PlanFileResult back = readPlanText(planLine("drive(t1,a,b)") + "\n");
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(back.steps[0].action, "drive(t1,a,b)");
}

}  // namespace
}  // namespace quorvel
