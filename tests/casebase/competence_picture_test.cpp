// What the pictures of a case base show, and the text that carries it to the plotting
// tool: read back the same, and refused (with the line) when it is not one.
#include "casebase/competence_picture.h"

#include <gtest/gtest.h>

#include "case_base_fixture.h"

namespace quorvel {
namespace {

constexpr int X = kNoAdgValue;

// Case 1 solves case 2 (value 0), case 2 solves case 3 (value 1); the rest are far.
// Limit 1: case 1 is PIVOTAL (competence 1 + 1), case 2 SPANNING (1 + 0 + 1: its
// solver 1 does not solve 3), case 3 AUXILIARY (0 + 0 + 1, an empty solve set).
CaseBase threeCases() {
  CaseBase cb;
  for (int i = 0; i < 3; ++i) cb.append(Case{});
  testing::setMatrix(cb, {{0, 0, 5}, {3, 0, 1}, {2, X, 0}});
  cb.CompetenceLimit = 1;
  RecomputeCompetence(cb, GroundModel{}, 1, false, true, testing::blocks().ports());
  cb.FootprintCases = {1, 3};
  return cb;
}

TEST(CompetencePicture, CasesWithTheirCompetenceTypeAndFootprintMark) {
  const CompetencePicture p = competencePicture(threeCases());
  EXPECT_EQ(p.limit, 1);
  ASSERT_EQ(p.cases.size(), 3u);
  const struct {
    int competence;
    CaseKind kind;
    bool footprint;
  } expected[] = {
      {2, CaseKind::Pivotal, true}, {2, CaseKind::Spanning, false}, {1, CaseKind::Auxiliary, true}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(p.cases[k].number, k + 1);
    EXPECT_EQ(p.cases[k].competence, expected[k].competence) << k + 1;
    EXPECT_EQ(p.cases[k].kind, expected[k].kind) << k + 1;
    EXPECT_EQ(p.cases[k].footprint, expected[k].footprint) << k + 1;
  }
  ASSERT_EQ(p.size, 3);
  EXPECT_EQ(p.adgAt(1, 3), 5);
  EXPECT_EQ(p.adgAt(2, 1), 3);
  EXPECT_EQ(p.adgAt(3, 2), X);
}

TEST(CompetencePicture, OutCasesHaveNoBarButKeepTheirValues) {
  CaseBase cb = threeCases();
  cb.setIn(2, false);
  const CompetencePicture p = competencePicture(cb);
  ASSERT_EQ(p.cases.size(), 2u);
  EXPECT_EQ(p.cases[1].number, 3);
  EXPECT_EQ(p.size, 3);

  // Without competence data there is nothing to show.
  CaseBase plain;
  plain.append(Case{});
  EXPECT_TRUE(competencePicture(plain).cases.empty());
  EXPECT_EQ(competencePicture(plain).size, 0);
}

TEST(CompetencePicture, TextReadsBackTheSame) {
  const CompetencePicture p = competencePicture(threeCases());
  const std::string text = competencePictureText(p);
  EXPECT_EQ(text,
            "competence-picture\nlimit 1\ncase 1 2 PIVOTAL footprint\ncase 2 2 SPANNING\ncase 3 1 AUXILIARY "
            "footprint\nadg-size 3\nadg 1 0 0 5\nadg 2 3 0 1\nadg 3 2 11000 0\n");
  std::string error;
  const auto back = readCompetencePicture(text, error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(competencePictureText(*back), text);
  // CR LF lines and no final line end read the same.
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  crlf.resize(crlf.size() - 2);
  ASSERT_TRUE(readCompetencePicture(crlf, error)) << error;
}

TEST(CompetencePicture, TextThatIsNoPictureIsRefusedWithItsLine) {
  const struct {
    const char* text;
    const char* line;
  } bad[] = {
      {"", "line 1:"},
      {"picture\n", "line 1:"},
      {"competence-picture\nlimit x\n", "line 2:"},
      {"competence-picture\nlimit 1\ncase 1 2 PIVOTAL\n", "line 4:"},  // no adg-size
      {"competence-picture\nlimit 1\ncase 1 2 CENTRAL\nadg-size 1\nadg 1 0\n", "line 3:"},
      {"competence-picture\nlimit 1\ncase 1 2 PIVOTAL marked\nadg-size 1\nadg 1 0\n", "line 3:"},
      {"competence-picture\nlimit 1\ncase 2 2 PIVOTAL\ncase 2 1 PIVOTAL\nadg-size 2\n", "line 4:"},
      {"competence-picture\nlimit 1\ncase 0 2 PIVOTAL\nadg-size 1\nadg 1 0\n", "line 3:"},
      {"competence-picture\nlimit 1\ncase 3 2 PIVOTAL\nadg-size 2\nadg 1 0 0\nadg 2 0 0\n", "line 4:"},
      {"competence-picture\nlimit 1\nadg-size 2\nadg 1 0 0\n", "line 5:"},             // a row missing
      {"competence-picture\nlimit 1\nadg-size 2\nadg 2 0 0\nadg 1 0 0\n", "line 4:"},  // out of order
      {"competence-picture\nlimit 1\nadg-size 2\nadg 1 0\nadg 2 0 0\n", "line 4:"},    // a value missing
      {"competence-picture\nlimit 1\nadg-size 1\nadg 1 40000\n", "line 4:"},
      {"competence-picture\nlimit 1\nadg-size 1\nadg 1 0\nmore\n", "line 5:"},
      {"competence-picture\nlimit 1\nadg-size -1\n", "line 3:"},
      {"competence-picture\nlimit 1\nadg-size 5001\n", "line 3:"},
  };
  for (const auto& b : bad) {
    std::string error;
    EXPECT_FALSE(readCompetencePicture(b.text, error)) << b.text;
    EXPECT_EQ(error.rfind(b.line, 0), 0u) << b.text << " -> " << error;
  }
  // The smallest picture: no case at all.
  std::string error;
  EXPECT_TRUE(readCompetencePicture("competence-picture\nlimit 1\nadg-size 0\n", error)) << error;
}

}  // namespace
}  // namespace quorvel
