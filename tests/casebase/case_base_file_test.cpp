// The case-base file: its layout, reading it back, its messages and malformed input.
// Texts are written by hand on the two-block grounding of case_base_fixture.h.
#include "casebase/case_base_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "case_base_fixture.h"

namespace quorvel {
namespace {

using testing::blocks;
using testing::CaseBaseFixture;

namespace fs = std::filesystem;

// A folder of its own for each test, removed afterwards.
struct TempDir {
  fs::path path;
  TempDir() {
    // The counter is shared by every TempDir in the process, so two folders made in one run never
    // share a name; the pid keeps apart processes that run the suite at the same time.
    static std::atomic<int> serial{0};
    path = fs::temp_directory_path() /
           ("quorvel_ccb_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    fs::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    // The error_code overload keeps the destructor from throwing; a folder that cannot be removed
    // is left as it is.
    fs::remove_all(path, ec);
  }
};

std::string readFile(const fs::path& p) {
  // Binary mode, so the "\r\n" line ends are compared byte for byte instead of being translated.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& p, const std::string& text) {
  // Binary as well, so the loader reads exactly the bytes the test wrote.
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// Case 1 picks a up from the table; case 2 has no steps. Limit 1, footprint {2}.
CaseBase twoCases(const CaseBaseFixture& f) {
  CaseBase cb;
  // In kTwoCasesText, case 1's Wi lists only ontable(a), clear(a) and handempty, while its problem
  // line keeps the full initial state given here.
  f.add(cb, {"pick-up(a)"}, {"ontable(a)", "ontable(b)", "clear(a)", "clear(b)", "handempty"},
        {"holding(a)"});
  f.add(cb, {}, {"holding(b)"}, {});
  cb.CompetenceLimit = 1;
  cb.ADGMatrix.set(1, 1, 0);
  // The 9999 stored here is written as -1 in the first row ("1:;0;-1;") and comes back as
  // kNoAdgValue.
  cb.ADGMatrix.set(1, 2, 9999);
  cb.ADGMatrix.set(2, 1, 4);
  cb.ADGMatrix.set(2, 2, 0);
  cb.FootprintCases = {2};
  // In a related-set text the k-th character stands for case k: case 1's "01" relates it to case
  // 2, and case 2's "10" relates it to case 1.
  cb.record(1).relatedSet = BitSet::fromText("01");
  cb.record(2).relatedSet = BitSet::fromText("10");
  return cb;
}

// The sections in order: the domain header; one case line per case, written as %;Wi;%;plan;%;Wf;%;
// the extensible section with the competence limit and one problem line per case; the ADG rows
// with one ";"-ended value per case; the footprint line; and the related sets. Case 2's empty
// lists give "%;%;%;%".
const std::string kTwoCasesText =
    "##Domain##BLOCKS\r\n"
    "%;ontable(a);clear(a);handempty;%;pick-up(a);%;holding(a);%\r\n"
    "%;%;%;%\r\n"
    "##Extensible##\r\n"
    "1\r\n"
    "1:%D0:%ontable(a)%ontable(b)%clear(a)%clear(b)%handempty%%Goal:%holding(a)%\r\n"
    "2:%D0:%holding(b)%%Goal:%\r\n"
    "##ADG values##\r\n"
    "1:;0;-1;\r\n"
    "2:;4;0;\r\n"
    "##Footprinted##\r\n"
    ";2;\r\n"
    "##RelatedSet##\r\n"
    "1:01\r\n"
    "2:10\r\n";

TEST(CaseBaseFile, WritesEverySection) {
  auto f = blocks();
  const CaseBase cb = twoCases(f);
  EXPECT_EQ(caseBaseText(cb, f.g, "BLOCKS", true), kTwoCasesText);
  // Not extensible: the cases and the footprint section only.
  EXPECT_EQ(caseBaseText(cb, f.g, "BLOCKS", false),
            "##Domain##BLOCKS\r\n%;ontable(a);clear(a);handempty;%;pick-up(a);%;holding(a);%\r\n%;%;%;%\r\n"
            "##Footprinted##\r\n;2;\r\n##RelatedSet##\r\n1:01\r\n2:10\r\n");
}

TEST(CaseBaseFile, ReadsBackWhatWasWritten) {
  auto f = blocks();
  const CaseBase written = twoCases(f);
  // A round trip through the text alone; the fixture's ports collect any messages, and none are
  // expected.
  CaseBaseLoadResult r = loadCaseBaseText(caseBaseText(written, f.g, "BLOCKS", true), f.d, f.g, f.ports());
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(f.tp.messages.shown.empty());
  EXPECT_EQ(r.domain, "BLOCKS");
  EXPECT_TRUE(r.extensible);
  EXPECT_TRUE(r.adgValuesRead);
  // Because the ADG values were in the file, nothing is computed and the file needs no rewrite.
  EXPECT_FALSE(r.mustRewrite);
  const CaseBase& cb = *r.caseBase;
  ASSERT_EQ(cb.count(), 2);
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(cb.at(i).Wi.codes, written.at(i).Wi.codes) << i;
    EXPECT_EQ(cb.at(i).plan.actions, written.at(i).plan.actions) << i;
    EXPECT_EQ(cb.at(i).Wf.codes, written.at(i).Wf.codes) << i;
    EXPECT_EQ(cb.record(i).problemState.trueFacts, written.record(i).problemState.trueFacts) << i;
    EXPECT_EQ(cb.record(i).problemGoal.codes, written.record(i).problemGoal.codes) << i;
    EXPECT_EQ(cb.record(i).relatedSet, written.record(i).relatedSet) << i;
  }
  // The deleted facts are not stored: reading makes them from the plan.
  EXPECT_EQ(cb.at(1).Wid.codes, f.facts({"ontable(a)", "clear(a)", "handempty"}));
  EXPECT_EQ(cb.at(2).plan.count(), 0);
  EXPECT_EQ(cb.CompetenceLimit, 1);
  EXPECT_EQ(cb.FootprintLimit, 1);
  EXPECT_EQ(cb.ADGMatrix.at(1, 2), kNoAdgValue);  // 9999 went out as -1
  EXPECT_EQ(cb.ADGMatrix.at(2, 1), 4);
  EXPECT_EQ(cb.FootprintCases, (std::vector<int>{2}));
  // The footprint flags are rebuilt from the footprint list: only case 2 is set, so the text is
  // "01".
  EXPECT_EQ(cb.FootprintFlags.toText(), "01");
  EXPECT_EQ(cb.record(2).relatedCases, (std::vector<int>{1}));
  // The competence comes from the file's values: 4 and "no value" are above 1.
  EXPECT_EQ(cb.record(1).reachCount + cb.record(2).reachCount, 0);
  EXPECT_EQ(cb.record(1).injury, 1);
  // Written again, the file is the same.
  EXPECT_EQ(caseBaseText(cb, f.g, "BLOCKS", true), kTwoCasesText);
}

TEST(CaseBaseFile, LargeValuesGoOutAsMinusOneAndComeBackAsNoValue) {
  auto f = blocks();
  struct Row {
    int stored;
    std::string written;
    int read;
  };
  // Values below 9999 pass through unchanged. 9999, kNoAdgValue and kAdgClamp all write "-1" and
  // read back as kNoAdgValue, so after a round trip the three cannot be told apart.
  for (const Row& row : {Row{0, "0", 0}, Row{9998, "9998", 9998}, Row{9999, "-1", kNoAdgValue},
                         Row{kNoAdgValue, "-1", kNoAdgValue}, Row{kAdgClamp, "-1", kNoAdgValue}}) {
    CaseBase cb = twoCases(f);
    // Only cell (2,1) changes, so case 2's ADG row reads "2:;<written>;0;", which is what the
    // search below looks for.
    cb.ADGMatrix.set(2, 1, row.stored);
    const std::string text = caseBaseText(cb, f.g, "BLOCKS", true);
    EXPECT_NE(text.find("2:;" + row.written + ";0;\r\n"), std::string::npos) << row.stored;
    const CaseBaseLoadResult r = loadCaseBaseText(text, f.d, f.g, f.ports());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.caseBase->ADGMatrix.at(2, 1), row.read) << row.stored;
  }
}

TEST(CaseBaseFile, NamesResolveAgainstAnotherGrounding) {
  auto f = blocks();
  const std::string text = caseBaseText(twoCases(f), f.g, "BLOCKS", true);
  // The same domain with the blocks in the other order: every code differs.
  CaseBaseFixture other;
  // Grounding the blocks in the order b, a changes every fact and action code, so matching cases
  // can only come from looking up the names.
  other.b = testing::blocksWorld({"b", "a"});
  other.make({"PICK-UP", "PUT-DOWN", "STACK", "UNSTACK"});
  const CaseBaseLoadResult r = loadCaseBaseText(text, other.d, other.g, other.ports());
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(other.tp.messages.shown.empty());
  const Case& c = r.caseBase->at(1);
  EXPECT_EQ(c.Wi.codes, other.facts({"ontable(a)", "clear(a)", "handempty"}));
  EXPECT_EQ(c.plan.actions, std::vector<int>{other.action("pick-up(a)")});
  EXPECT_EQ(c.Wf.codes, other.facts({"holding(a)"}));
  EXPECT_EQ(r.caseBase->record(2).problemState.trueFacts, other.state({"holding(b)"}).trueFacts);
}

TEST(CaseBaseFile, NamesIgnoreCase) {
  auto f = blocks();
  // Upper- and mixed-case names resolve to the same codes. With no "##Domain##" line, the domain
  // reads kDomainNotDefined.
  const CaseBaseLoadResult r =
      loadCaseBaseText("%;ONTABLE(A);Clear(a);%;Pick-Up(A);%;HOLDING(a);%\r\n", f.d, f.g, f.ports());
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.caseBase->at(1).Wi.codes, f.facts({"ontable(a)", "clear(a)"}));
  EXPECT_EQ(r.caseBase->at(1).plan.actions, std::vector<int>{f.action("pick-up(a)")});
  EXPECT_EQ(r.domain, kDomainNotDefined);
}

// Two identical cases: stacking a on b. Each solves the other's problem at ADG 0.
const std::string kIdenticalWithoutValues =
    "##Domain##BLOCKS\r\n"
    "%;ontable(a);clear(a);clear(b);handempty;%;pick-up(a);stack(a,b);%;on(a,b);clear(a);handempty;%\r\n"
    "%;ontable(a);clear(a);clear(b);handempty;%;pick-up(a);stack(a,b);%;on(a,b);clear(a);handempty;%\r\n"
    "##Extensible##\r\n"
    "1\r\n"
    "1:%D0:%ontable(a)%ontable(b)%clear(a)%clear(b)%handempty%%Goal:%on(a,b)%\r\n"
    "2:%D0:%ontable(a)%ontable(b)%clear(a)%clear(b)%handempty%%Goal:%on(a,b)%\r\n";

TEST(CaseBaseFile, AnExtensibleFileWithoutValuesIsCompletedAndWrittenBack) {
  auto f = blocks();
  TempDir dir;
  const fs::path file = dir.path / "two.ccb";
  writeFile(file, kIdenticalWithoutValues);
  CaseBaseLoadOptions options;
  options.domainCaption = "BLOCKS";
  // The domain caption is given so that the rewrite below names the domain.
  CaseBaseLoadResult first = loadCaseBaseFile(file, f.d, f.g, f.ports(), options);
  ASSERT_TRUE(first.ok());
  // The file has no ADG section and its limit is 1, so the loader computes the values and appends
  // them to the file.
  EXPECT_TRUE(first.mustRewrite);
  EXPECT_TRUE(first.rewritten);
  // All four values are 0, within the limit 1, so case 1's reach set marks case 2.
  EXPECT_EQ(first.caseBase->record(1).reachSet.toText(), "01");
  // The appended section has one row per case: "i:", then one ";"-ended value per case.
  EXPECT_EQ(readFile(file), kIdenticalWithoutValues + "##ADG values##\r\n1:;0;0;\r\n2:;0;0;\r\n");

  // The second load takes the stored values: a value changed in the file is what counts.
  std::string text = readFile(file);
  // Seven characters, "2:;0;0;", become "2:;7;0;", which puts 7 into cell (2,1).
  text.replace(text.find("2:;0;0;"), 7, "2:;7;0;");
  writeFile(file, text);
  CaseBaseLoadResult second = loadCaseBaseFile(file, f.d, f.g, f.ports(), options);
  ASSERT_TRUE(second.ok());
  EXPECT_TRUE(second.adgValuesRead);
  EXPECT_FALSE(second.mustRewrite);
  EXPECT_FALSE(second.rewritten);
  EXPECT_EQ(second.caseBase->ADGMatrix.at(2, 1), 7);
  // With 7 above the limit 1, case 1 loses bit 2 of its reach set. Case 2 keeps bit 1 because row
  // 1's second value is still 0.
  EXPECT_EQ(second.caseBase->record(1).reachSet.toText(), "00");
  EXPECT_EQ(second.caseBase->record(2).reachSet.toText(), "10");
  // The values were read, not computed, so the file is left byte for byte as the test wrote it.
  EXPECT_EQ(readFile(file), text);
}

TEST(CaseBaseFile, AnExtensibleFileWithLimitZeroComputesAndRewritesNothing) {
  auto f = blocks();
  TempDir dir;
  const fs::path file = dir.path / "zero.ccb";
  std::string text = kIdenticalWithoutValues;
  // 19 is the length of "##Extensible##\r\n1\r\n"; the limit 1 becomes 0.
  text.replace(text.find("##Extensible##\r\n1\r\n"), 19, "##Extensible##\r\n0\r\n");
  writeFile(file, text);
  const CaseBaseLoadResult r = loadCaseBaseFile(file, f.d, f.g, f.ports());
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.extensible);
  // With limit 0 the loader computes no values, so it has nothing to write back. Reach counts stay
  // 0 although both cases would reach each other, while the problem lines are still read.
  EXPECT_FALSE(r.mustRewrite);
  EXPECT_EQ(readFile(file), text);
  EXPECT_EQ(r.caseBase->record(2).problemGoal.codes, f.facts({"on(a,b)"}));
  EXPECT_EQ(r.caseBase->record(1).reachCount, 0);
}

// Planning reads only the cases: the extensible section is passed over, so nothing is
// computed and the file stays as it was, while the cases are those of a full read.
TEST(CaseBaseFile, ReadingOnlyTheCasesLeavesTheFileAndTheCompetenceAlone) {
  auto f = blocks();
  TempDir dir;
  const fs::path file = dir.path / "two.ccb";
  writeFile(file, kIdenticalWithoutValues);
  CaseBaseLoadOptions options;
  // casesOnly passes over the extensible section as a whole.
  options.casesOnly = true;
  const CaseBaseLoadResult r = loadCaseBaseFile(file, f.d, f.g, f.ports(), options);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.extensible);
  EXPECT_FALSE(r.mustRewrite);
  EXPECT_FALSE(r.rewritten);
  EXPECT_EQ(readFile(file), kIdenticalWithoutValues);
  ASSERT_EQ(r.caseBase->count(), 2);
  for (int i : {1, 2}) {
    EXPECT_EQ(r.caseBase->at(i).plan.actions,
              (std::vector<int>{f.action("pick-up(a)"), f.action("stack(a,b)")}));
    EXPECT_EQ(r.caseBase->at(i).Wf.codes, f.facts({"on(a,b)", "clear(a)", "handempty"}));
    EXPECT_EQ(r.caseBase->record(i).reachCount, 0);
  }
  // The footprint section after the passed-over part is still read.
  const CaseBaseLoadResult withFootprint = loadCaseBaseText(kTwoCasesText, f.d, f.g, f.ports(), options);
  ASSERT_TRUE(withFootprint.ok());
  EXPECT_EQ(withFootprint.caseBase->FootprintCases, std::vector<int>{2});
  EXPECT_EQ(withFootprint.caseBase->record(1).relatedCases, std::vector<int>{2});
}

// One malformed input: the messages in the order they must be shown, and whether a base still
// loads in spite of them.
struct Bad {
  const char* what;
  std::string text;
  std::vector<std::string> messages;
  bool loads;
};

// kOneCase has Wi clear(a), plan pick-up(a) and Wf holding(a). kTwo holds two copies, so the
// sections appended to it address cases 1 and 2.
const std::string kOneCase = "%;clear(a);%;pick-up(a);%;holding(a);%\r\n";
const std::string kTwo = kOneCase + kOneCase;

class Malformed : public ::testing::TestWithParam<Bad> {};

TEST_P(Malformed, GivesItsMessageAndNeverHalfABase) {
  auto f = blocks();
  const Bad& b = GetParam();
  const CaseBaseLoadResult r = loadCaseBaseText(b.text, f.d, f.g, f.ports());
  EXPECT_EQ(f.tp.messages.shown, b.messages) << b.what;
  EXPECT_EQ(r.ok(), b.loads) << b.what;
  // r.ok() and a non-null case base must agree: a load gives either a whole base or none.
  EXPECT_EQ(r.caseBase != nullptr, b.loads) << b.what;
}

std::string line(int n, const std::string& what) {
  return "ERROR ! Line " + std::to_string(n) + " of the case-base file: " + what;
}

// Rows that still load report the problem and pass over it: unknown names, out-of-range cases,
// wrongly sized ADG rows and related sets. Rows that do not load stop at a number that cannot be
// read, a cut-short line, a missing limit or a plan that is too long.
INSTANTIATE_TEST_SUITE_P(
    Files, Malformed,
    ::testing::Values(
        Bad{"unknown predicate",
            "%;nosuch(a);clear(a);%;%;%\r\n",
            {"SYSTEM ERROR ! There is no predicate nosuch"},
            true},
        Bad{"fact not grounded",
            "%;on(a,a);%;%;%\r\n",
            {"SYSTEM ERROR ! predicate on(a,a)is not in Allpred!"},
            true},
        Bad{"unknown action schema", "%;%;fly(a);%;%\r\n", {"SYSTEM ERROR ! There is no action fly"}, true},
        Bad{"action not grounded",
            "%;%;pick-up(z);%;%\r\n",
            {"SYSTEM ERROR ! Action pick-up(z)is not in AllAct list!",
             "SYSTEM ERROR ! The action pick-up(z) is not in AllAct"},
            true},
        Bad{"problem lines out of sequence",
            kTwo + "##Extensible##\r\n0\r\n2:%D0:%%Goal:%\r\n3:%D0:%%Goal:%\r\n",
            {"Extensible CB corrupted !", line(6, "case 3 is out of range")},
            true},
        Bad{"related-set lines out of sequence",
            kTwo + "##Footprinted##\r\n;1;\r\n##RelatedSet##\r\n2:01\r\n",
            {"SYSTEM ERROR ! Not all cases have RelatedSet"},
            true},
        Bad{"limit not a number",
            kTwo + "##Extensible##\r\nx1\r\n",
            {line(4, "'x1' is not a valid integer value")},
            false},
        Bad{"limit missing",
            kTwo + "##Extensible##\r\n",
            {line(3, "the competence limit is missing")},
            false},
        Bad{"problem number not a number",
            kOneCase + "##Extensible##\r\n0\r\none:%D0:%%Goal:%\r\n",
            {line(4, "'one' is not a valid integer value")},
            false},
        Bad{"ADG value not a number",
            kOneCase + "##Extensible##\r\n0\r\n##ADG values##\r\n1:;0;;\r\n",
            {line(5, "'' is not a valid integer value")},
            false},
        Bad{"footprint entry not a number",
            kOneCase + "##Footprinted##\r\n;1;z;\r\n",
            {line(3, "'z' is not a valid integer value")},
            false},
        Bad{"related-set number not a number",
            kOneCase + "##Footprinted##\r\n;1;\r\n##RelatedSet##\r\nx:1\r\n",
            {line(5, "'x' is not a valid integer value")},
            false},
        Bad{"case line cut short",
            kOneCase + "%;clear(a);%;pick-up(a)\r\n",
            {line(2, "the case line is cut short")},
            false},
        Bad{"no leading %", ";clear(a);%;%;%\r\n", {line(1, "the case line is cut short")}, false},
        Bad{"problem line without goal",
            kOneCase + "##Extensible##\r\n0\r\n1:%D0:%clear(a)%\r\n",
            {line(4, "the problem line is cut short")},
            false},
        Bad{"problem line without number",
            kOneCase + "##Extensible##\r\n0\r\n%D0:%%Goal:%\r\n",
            {line(4, "'%D0' is not a valid integer value")},
            false},
        Bad{"ADG line short",
            kTwo + "##Extensible##\r\n0\r\n##ADG values##\r\n1:;0;\r\n2:;0;0;\r\n",
            {line(6, "the ADG line has 1 values for 2 cases"),
             "ERROR ! The case-base file has ADG values for 1 of its 2 cases"},
            true},
        Bad{"ADG line long",
            kOneCase + "##Extensible##\r\n0\r\n##ADG values##\r\n1:;0;5;\r\n2:;1;\r\n",
            {line(5, "the ADG line has 2 values for 1 cases"), line(6, "case 2 is out of range"),
             "ERROR ! The case-base file has ADG values for 0 of its 1 cases"},
            true},
        Bad{"related set longer than the case count plus one",
            kTwo + "##Footprinted##\r\n;1;\r\n##RelatedSet##\r\n1:0100\r\n2:100\r\n",
            {line(6, "the related set has 4 positions for 2 cases")},
            true},
        Bad{"related set shorter than the case count",
            kTwo + "##Footprinted##\r\n;1;\r\n##RelatedSet##\r\n1:0\r\n2:10\r\n",
            {line(6, "the related set has 1 positions for 2 cases")},
            true},
        Bad{"related-set case out of range",
            kOneCase + "##Footprinted##\r\n;1;\r\n##RelatedSet##\r\n1:0\r\n9:1\r\n",
            {"SYSTEM ERROR ! Not all cases have RelatedSet", line(6, "case 9 is out of range")},
            true},
        Bad{"footprint case out of range",
            kOneCase + "##Footprinted##\r\n;9;-2;1;\r\n",
            {line(3, "case 9 is out of range"), line(3, "case -2 is out of range")},
            true},
        Bad{"footprint line missing",
            kOneCase + "##Footprinted##\r\n",
            {line(2, "the footprint line is missing")},
            true},
        Bad{"a plan beyond 500 actions",
            [] {
              std::string s = "%;%;";
              for (int i = 0; i < 501; ++i) s += "put-down(a);";
              return s + "%;%\r\n";
            }(),
            {line(1, "a plan of more than 500 actions")},
            false},
        Bad{"empty text", "", {}, true},
        Bad{"blank lines are passed over", "\r\n" + kOneCase + "   \r\n" + kOneCase, {}, true}));

TEST(CaseBaseFile, BlankLinesDoNotCountAsCases) {
  auto f = blocks();
  // A leading empty line and a line of blanks between the two cases add no case.
  const CaseBaseLoadResult r =
      loadCaseBaseText("\r\n" + kOneCase + "   \r\n" + kOneCase, f.d, f.g, f.ports());
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.caseBase->count(), 2);
}

TEST(CaseBaseFile, AFileOfMoreThan5000CasesIsRefused) {
  auto f = blocks();
  std::string text;
  // Exactly 5000 empty cases is the largest count that loads.
  for (int i = 0; i < 5000; ++i) text += "%;%;%;%\r\n";
  CaseBaseLoadResult r = loadCaseBaseText(text, f.d, f.g, f.ports());
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.caseBase->count(), 5000);
  // One more case makes the load refused with a message and no base.
  text += "%;%;%;%\r\n";
  r = loadCaseBaseText(text, f.d, f.g, f.ports());
  EXPECT_EQ(r.status, LoadStatus::Refused);
  EXPECT_EQ(f.tp.messages.shown,
            (std::vector<std::string>{"This CaseBase has more than the allowed number of cases: 5000"}));

  // With the table size limits lifted the same file loads whole.
  CaseBaseLoadOptions lifted;
  // With maxCases lifted, the ADG matrix grows to match the 5001 cases.
  lifted.maxCases = std::numeric_limits<int>::max();
  r = loadCaseBaseText(text, f.d, f.g, f.ports(), lifted);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.caseBase->count(), 5001);
  EXPECT_EQ(r.caseBase->ADGMatrix.size(), 5001);
}

// A case whose plan puts block a down `steps` times and whose Wi names clear(a) `facts` times.
std::string caseOf(int steps, int facts) {
  std::string s = "%;";
  for (int i = 0; i < facts; ++i) s += "clear(a);";
  s += "%;";
  for (int i = 0; i < steps; ++i) s += "put-down(a);";
  return s + "%;%\r\n";
}

TEST(CaseBaseFile, PlanAndFactListCapacitiesHoldUnlessTheLimitsAreLifted) {
  struct Row {
    const char* what;
    int steps, facts;
    bool loadsWithLimits;
    std::string message;
  };
  // Each capacity is checked at its edge: 500 steps and 3000 facts load, and one more of either
  // stops the load.
  const Row rows[] = {
      {"500 steps", 500, 1, true, ""},
      {"501 steps", 501, 1, false, line(2, "a plan of more than 500 actions")},
      {"3000 facts", 1, 3000, true, ""},
      {"3001 facts", 1, 3001, false, line(2, "more than 3000 facts in one list")},
  };
  CaseBaseLoadOptions lifted;
  lifted.maxCases = std::numeric_limits<int>::max();
  // capacityLimits false lets the 501-step plan and the 3001-fact list load too; maxCases is
  // lifted alongside.
  lifted.capacityLimits = false;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string text = "##Domain##BLOCKS\r\n" + caseOf(row.steps, row.facts);
    auto f = blocks();
    CaseBaseLoadResult r = loadCaseBaseText(text, f.d, f.g, f.ports());
    EXPECT_EQ(r.ok(), row.loadsWithLimits);
    EXPECT_EQ(f.tp.messages.shown,
              row.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.message});
    r = loadCaseBaseText(text, f.d, f.g, f.ports(), lifted);
    ASSERT_TRUE(r.ok());
    // With the limits lifted the plan keeps every step, 501 included.
    EXPECT_EQ(r.caseBase->at(1).plan.count(), row.steps);
  }
}

TEST(CaseBaseFile, ACancelledLoadGivesNothing) {
  auto f = blocks();
  CancelToken token;
  // The token is cancelled before the load starts, so even the two-case text gives Cancelled and
  // no base.
  token.request();
  f.tp.progress.setCancelToken(&token);
  EXPECT_EQ(loadCaseBaseText(kTwo, f.d, f.g, f.ports()).status, LoadStatus::Cancelled);
}

struct PreviewRow {
  const char* what;
  std::string text;
  std::string loadedDomain;
  Answer answer;
  std::string domain;
  int cases, footprint;
  bool extensible, load, asked;
};

class Preview : public ::testing::TestWithParam<PreviewRow> {};

TEST_P(Preview, ShowsTheFileBeforeItIsRead) {
  auto f = blocks();
  const PreviewRow& p = GetParam();
  // The scripted answer is used only when the preview asks; `asked` records each question put.
  f.tp.messages.answers = {p.answer};
  const CaseBasePreview v = previewCaseBaseText(p.text, p.loadedDomain, f.tp.messages);
  EXPECT_EQ(v.domain, p.domain) << p.what;
  EXPECT_EQ(v.cases, p.cases) << p.what;
  EXPECT_EQ(v.footprintCases, p.footprint) << p.what;
  EXPECT_EQ(v.extensible, p.extensible) << p.what;
  EXPECT_EQ(v.loadEnabled, p.load) << p.what;
  // Only a domain that differs from the loaded one, ignoring case, asks a question: "blocks"
  // against "BLOCKS" asks nothing.
  EXPECT_EQ(f.tp.messages.asked.size(), p.asked ? 1u : 0u) << p.what;
  if (p.asked) {
    EXPECT_EQ(f.tp.messages.asked[0], kOtherCaseBaseDomainQuestion);
  }
}

// Answering No to the other-domain question leaves the case count 0 and loading disabled. A
// footprint line is counted even without an extensible section, and an empty file reads "Not
// defined".
INSTANTIATE_TEST_SUITE_P(
    Files, Preview,
    ::testing::Values(
        PreviewRow{"no domain line", kTwo, "BLOCKS", Answer::Yes, "Not defined", 2, 0, false, true, false},
        PreviewRow{"same domain in another case", kTwoCasesText, "blocks", Answer::Yes, "BLOCKS", 2, 1, true,
                   true, false},
        PreviewRow{"another domain, go on", "##Domain##DEPOTS\r\n" + kTwo, "BLOCKS", Answer::Yes, "DEPOTS", 2,
                   0, false, true, true},
        PreviewRow{"another domain, stop", "##Domain##DEPOTS\r\n" + kTwo, "BLOCKS", Answer::No, "DEPOTS", 0,
                   0, false, false, true},
        PreviewRow{"footprint without extensible section", kTwo + "##Footprinted##\r\n;1;2;\r\n", "BLOCKS",
                   Answer::Yes, "Not defined", 2, 2, false, true, false},
        PreviewRow{"empty file", "", "BLOCKS", Answer::Yes, "Not defined", 0, 0, false, true, false}));

TEST(CaseBaseFile, PreviewRefusesMoreThan5000Cases) {
  auto f = blocks();
  std::string text;
  for (int i = 0; i < 5001; ++i) text += "%;%;%;%\r\n";
  const CaseBasePreview v = previewCaseBaseText(text, "BLOCKS", f.tp.messages);
  EXPECT_EQ(v.cases, 5001);
  EXPECT_FALSE(v.loadEnabled);
  EXPECT_TRUE(f.tp.messages.saw("This CaseBase has more than the allowed number of cases: 5000"));
  std::optional<PendingQuestion> pending;
  // The last argument raises the allowed case count to 5001, so the same text may be loaded; no
  // answer and no pending question are given.
  EXPECT_TRUE(previewCaseBaseText(text, "BLOCKS", f.tp.messages, std::nullopt, pending, 5001).loadEnabled);
}

TEST(CaseBaseFile, WritingNeedsAPathAndCases) {
  auto f = blocks();
  TempDir dir;
  // An empty path is refused with "File name is wrong !", and an empty case base writes no file at
  // all.
  EXPECT_EQ(SaveCaseBase(twoCases(f), f.g, "", "BLOCKS", true, f.tp.messages), SaveStatus::BadPath);
  EXPECT_EQ(f.tp.messages.shown, (std::vector<std::string>{"File name is wrong !"}));
  EXPECT_EQ(SaveCaseBase(CaseBase{}, f.g, dir.path / "empty.ccb", "BLOCKS", true, f.tp.messages),
            SaveStatus::NothingToWrite);
  EXPECT_FALSE(fs::exists(dir.path / "empty.ccb"));
}

TEST(CaseBaseFile, WritingReplacesTheFileWhole) {
  auto f = blocks();
  TempDir dir;
  const fs::path file = dir.path / "cb.ccb";
  // The older file is longer than kTwoCasesText, so any tail of it left in place would show in the
  // comparison below.
  writeFile(file, "an older, longer file that must not show through\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
  ASSERT_EQ(SaveCaseBase(twoCases(f), f.g, file, "BLOCKS", true, f.tp.messages), SaveStatus::Written);
  EXPECT_EQ(readFile(file), kTwoCasesText);
  int entries = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path)) ++entries;
  EXPECT_EQ(entries, 1);  // no temporary file left behind
  // A folder that does not exist: nothing written, a message.
  EXPECT_EQ(SaveCaseBase(twoCases(f), f.g, dir.path / "missing" / "cb.ccb", "BLOCKS", true, f.tp.messages),
            SaveStatus::WriteFailed);
  // Only the failed write gave a message; the successful write before it showed none.
  EXPECT_EQ(f.tp.messages.shown.size(), 1u);
}

TEST(CaseBaseFile, AMissingFileIsReported) {
  auto f = blocks();
  TempDir dir;
  EXPECT_EQ(loadCaseBaseFile(dir.path / "none.ccb", f.d, f.g, f.ports()).status, LoadStatus::Refused);
  EXPECT_TRUE(previewCaseBaseFile(dir.path / "none.ccb", "BLOCKS", f.tp.messages).unreadable);
  // The load and the preview each report the missing file once.
  EXPECT_EQ(f.tp.messages.shown.size(), 2u);
}

TEST(CaseBaseText, ACaseThatLostANameIsMarkedUnresolved) {
  auto f = blocks();
  // Case 1 resolves fully. Case 2 loses the action pick-up(z) and case 3 the predicate nosuch, yet
  // all three cases stay in the base and only the last two are marked unresolved.
  const std::string text =
      "%;clear(a);ontable(a);handempty;%;pick-up(a);%;holding(a);%\r\n"
      "%;clear(a);%;pick-up(z);%;%\r\n"
      "%;nosuch(a);%;%;%\r\n";
  const CaseBaseLoadResult r = loadCaseBaseText(text, f.d, f.g, f.ports());
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r.caseBase->count(), 3);
  EXPECT_FALSE(r.caseBase->at(1).unresolved);
  EXPECT_TRUE(r.caseBase->at(2).unresolved);
  EXPECT_TRUE(r.caseBase->at(3).unresolved);
}

}  // namespace
}  // namespace quorvel
