// The relation sections: signatures, entry lookup and update, occurrence flags, line
// lists; and the relation file: its nine lines, short and long files, foreign entries.
#include "seeding/relation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "seeding/relation_file.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

using S = RelationSection;

// A signature is the name plus the stored parameter names, joined by commas in parentheses. A
// predicate with no parameters gives the bare name, and the third field does not appear.
TEST(PredicateSignature, NameAndStoredParameterNames) {
  EXPECT_EQ(predicateSignature(Predicate{"on", {"X", "Y"}, {0, 0}}), "on(X,Y)");
  EXPECT_EQ(predicateSignature(Predicate{"holding", {"Obj"}, {0}}), "holding(Obj)");
  EXPECT_EQ(predicateSignature(Predicate{"handempty", {}, {}}), "handempty");
}

TEST(RelationEntries, LookupEndsTheKeyAtTheColon) {
  PredicateRelation r;
  // A section is a run of ";key:value;" entries. Lookup needs the key followed by a colon, so
  // "handempty2" is not read for "handempty" and the prefix "hand" finds nothing.
  r.section(S::occurrence) = ";handempty2:4;;handempty:1;;holding(X):0;";
  EXPECT_EQ(r.value(S::occurrence, "handempty"), "1");
  EXPECT_EQ(r.value(S::occurrence, "handempty2"), "4");
  EXPECT_EQ(r.value(S::occurrence, "holding(X)"), "0");
  EXPECT_FALSE(r.value(S::occurrence, "hand").has_value());
  EXPECT_FALSE(r.value(S::relevant, "handempty").has_value());
  // No entry reads as code 0 and not relevant.
  EXPECT_EQ(r.occurrenceCode("on(X,Y)"), 0);
  EXPECT_FALSE(r.isRelevant("on(X,Y)"));
}

// The code is a bit sum (1 at most one, 2 at least one, 4 fixed), tested as text: a flag holds
// when the code occurs in its list of codes, for example "1357" for at most one. So "6" is at
// least one and fixed, and "9" sets nothing.
TEST(RelationEntries, OccurrenceFlagsAreTestedOnTheCodeText) {
  struct Case {
    const char* code;
    bool atMostOne, atLeastOne, fixed;
  };
  const Case cases[] = {{"0", false, false, false},
                        {"1", true, false, false},
                        {"2", false, true, false},
                        {"3", true, true, false},
                        {"4", false, false, true},
                        {"5", true, false, true},
                        {"6", false, true, true},
                        {"7", true, true, true},
                        // A text that is no single digit: "13" occurs in "1357" only.
                        {"13", true, false, false},
                        {"9", false, false, false}};
  for (const Case& c : cases) {
    PredicateRelation r;
    r.section(S::occurrence) = std::string(";p:") + c.code + ";";
    EXPECT_EQ(r.occurrenceFlag("p", kAtMostOne), c.atMostOne) << c.code;
    EXPECT_EQ(r.occurrenceFlag("p", kAtLeastOne), c.atLeastOne) << c.code;
    EXPECT_EQ(r.occurrenceFlag("p", kFixedPredicate), c.fixed) << c.code;
  }
}

TEST(RelationEntries, MemoUpdateReplacesInPlaceAppendsOrRemoves) {
  PredicateRelation r;
  r.setLines(S::mustNotBeOnInsert, "a", {"x(A)"});
  r.setLines(S::mustNotBeOnInsert, "b(X)", {"y(X)", "z"});
  r.setLines(S::mustNotBeOnInsert, "c", {"w"});
  // An entry's line list opens with '#' and ends each line with '#'. Entries keep the order in
  // which they were added.
  EXPECT_EQ(r.section(S::mustNotBeOnInsert), ";a:#x(A)#;;b(X):#y(X)#z#;;c:#w#;");
  // Rewriting the first keeps its place.
  r.setLines(S::mustNotBeOnInsert, "a", {"p", "q"});
  EXPECT_EQ(r.section(S::mustNotBeOnInsert), ";a:#p#q#;;b(X):#y(X)#z#;;c:#w#;");
  // An emptied memo removes the entry; the others keep their order.
  r.setLines(S::mustNotBeOnInsert, "b(X)", {});
  EXPECT_EQ(r.section(S::mustNotBeOnInsert), ";a:#p#q#;;c:#w#;");
  // Empty lines are stored, and dropped when read.
  r.setLines(S::restricted, "c", {"", "c(_)", ""});
  // Each empty line is stored as an extra '#', giving "##" pairs, and lines() skips them.
  EXPECT_EQ(r.section(S::restricted), ";c:##c(_)##;");
  EXPECT_EQ(r.lines(S::restricted, "c"), (std::vector<std::string>{"c(_)"}));
}

TEST(RelationEntries, OccurrenceZeroAndRelevantStayAsEntries) {
  PredicateRelation r;
  // Unlike an emptied line list, occurrence code 0 and relevant false stay as entries (":0") at
  // their first place.
  r.setOccurrence("on(X,Y)", 3);
  r.setOccurrence("handempty", 1);
  r.setOccurrence("on(X,Y)", 0);
  EXPECT_EQ(r.section(S::occurrence), ";on(X,Y):0;;handempty:1;");
  r.setRelevant("on(X,Y)", true);
  r.setRelevant("on(X,Y)", false);
  EXPECT_EQ(r.section(S::relevant), ";on(X,Y):0;");
  EXPECT_FALSE(r.isRelevant("on(X,Y)"));
  r.clear();
  EXPECT_TRUE(r.empty());
}

TEST(RelationText, LineListsAndAtomArguments) {
  // The empty line between "a" and "b" is dropped, and an empty value gives no lines.
  EXPECT_EQ(lineListLines("#a##b#"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(lineListLines(""), std::vector<std::string>{});
  EXPECT_EQ(lineListValue({"a", "b"}), "#a#b#");
  EXPECT_EQ(atomArguments("on(InSt,_)"), (std::vector<std::string>{"InSt", "_"}));
  // Arguments are split on commas without trimming. Only the first parenthesised group is read,
  // and "p()" gives no argument rather than one empty one.
  EXPECT_EQ(atomArguments("on(a, b)"), (std::vector<std::string>{"a", " b"}));  // blanks stay
  EXPECT_EQ(atomArguments("handempty"), std::vector<std::string>{});
  EXPECT_EQ(atomArguments("p()"), std::vector<std::string>{});
  EXPECT_EQ(atomArguments("p(a,b)c(d)"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(atomName("on(a,b)"), "on");
  EXPECT_EQ(atomName("handempty"), "handempty");
}

// --- The relation file ---

DomainModel blocks() {
  DomainModel d;
  d.name = "BLOCKS";
  d.predicates = {Predicate{"on", {"X", "Y"}, {1, 1}}, Predicate{"handempty", {}, {}},
                  Predicate{"holding", {"X"}, {1}}};
  return d;
}

// Every line, the last included, gets the line end: CRLF unless a test passes "\n".
std::string lines(std::initializer_list<const char*> ls, const char* eol = "\r\n") {
  std::string t;
  for (const char* l : ls) t += std::string(l) + eol;
  return t;
}

std::string lines(const std::vector<std::string>& ls) {
  std::string t;
  for (const std::string& l : ls) t += l + "\r\n";
  return t;
}

TEST(RelationFile, NineLinesReadBackAsWritten) {
  PredicateRelation r;
  r.setLines(S::mustNotBeOnInsert, "on(X,Y)", {"on(X,_)", "clear(Y)"});
  r.setOccurrence("handempty", 1);
  r.setOccurrence("holding(X)", 1);
  r.setLines(S::restricted, "on(X,Y)", {"on(InSt,_)"});
  r.setRelevant("on(X,Y)", true);
  // The file has nine lines: the domain name, then mustBeOnInsert, mustNotBeOnInsert,
  // mustBeOnDelete, mustNotBeOnDelete, occurrence, variablesRelation, restricted and relevant.
  const std::string text = relationFileText(r, "BLOCKS");
  EXPECT_EQ(text, lines({"BLOCKS", "", ";on(X,Y):#on(X,_)#clear(Y)#;", "", "", ";handempty:1;;holding(X):1;",
                         "", ";on(X,Y):#on(InSt,_)#;", ";on(X,Y):1;"}));
  const DomainModel d = blocks();
  const RelationFileResult back = parseRelationText(text, &d);
  // There are no warnings because each signature written names a predicate of blocks(), and the
  // whole relation compares equal after the round trip.
  ASSERT_TRUE(back.read) << back.refusal;
  EXPECT_EQ(back.domainLine, "BLOCKS");
  EXPECT_EQ(back.relation, r);
  EXPECT_TRUE(back.warnings.empty());
}

TEST(RelationFile, SevenAndEightLineFilesLeaveTheLastSectionsEmpty) {
  const DomainModel d = blocks();
  // A seven-line file has no restricted or relevant line; both read as empty.
  RelationFileResult seven = parseRelationText(lines({"BLOCKS", "", "", "", "", ";handempty:1;", ""}), &d);
  ASSERT_TRUE(seven.read) << seven.refusal;
  EXPECT_EQ(seven.relation.section(S::occurrence), ";handempty:1;");
  EXPECT_EQ(seven.relation.section(S::restricted), "");
  EXPECT_EQ(seven.relation.section(S::relevant), "");
  // LF line ends, eight lines.
  RelationFileResult eight =
      parseRelationText(lines({"BLOCKS", "", "", "", "", "", "", ";on(X,Y):#on(_,_)#;"}, "\n"), &d);
  ASSERT_TRUE(eight.read) << eight.refusal;
  EXPECT_EQ(eight.relation.section(S::restricted), ";on(X,Y):#on(_,_)#;");
  EXPECT_EQ(eight.relation.section(S::relevant), "");
}

TEST(RelationFile, FilesShorterThanSevenLinesReadTheMissingLinesAsEmpty) {
  const DomainModel d = blocks();
  struct Case {
    std::vector<std::string> fileLines;
    std::string mustNotBeOnInsert, occurrence;
    std::string note;
  };
  // Files shorter than seven lines are still read. Their missing sections are empty, and the
  // single note names the missing line numbers and sections, with no warning.
  const Case cases[] = {
      {{"BLOCKS"},
       "",
       "",
       "The relation file has 1 line: lines 2 to 7 (mustBeOnInsert, mustNotBeOnInsert, mustBeOnDelete, "
       "mustNotBeOnDelete, occurrence, variablesRelation) and the sections after them read as empty."},
      {{"BLOCKS", "", ";on(X,Y):#clear(Y)#;", "", ""},
       ";on(X,Y):#clear(Y)#;",
       "",
       "The relation file has 5 lines: lines 6 to 7 (occurrence, variablesRelation) and the sections after "
       "them read as empty."},
      // The file of a user who left out the empty variablesRelation line.
      {{"BLOCKS", "", ";handempty:#holding(_)#;", "", "", ";holding(X):3;"},
       ";handempty:#holding(_)#;",
       ";holding(X):3;",
       "The relation file has 6 lines: line 7 (variablesRelation) and the sections after them read as "
       "empty."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileLines.size());
    const RelationFileResult r = parseRelationText(lines(c.fileLines), &d);
    ASSERT_TRUE(r.read) << r.refusal;
    EXPECT_EQ(r.domainLine, "BLOCKS");
    EXPECT_EQ(r.relation.section(S::mustNotBeOnInsert), c.mustNotBeOnInsert);
    EXPECT_EQ(r.relation.section(S::occurrence), c.occurrence);
    for (S empty : {S::mustBeOnInsert, S::mustBeOnDelete, S::mustNotBeOnDelete, S::variablesRelation,
                    S::restricted, S::relevant})
      EXPECT_EQ(r.relation.section(empty), "");
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(r.notes, std::vector<std::string>{c.note});
  }
  // Seven lines are the older layout: read without a note.
  EXPECT_TRUE(parseRelationText(lines({"BLOCKS", "", "", "", "", "", ""}), &d).notes.empty());
}

TEST(RelationFile, EmptyFilesAndBrokenSectionsAreRefusedNamingTheLine) {
  const DomainModel d = blocks();
  // An empty text is refused, because even the domain-name line is absent.
  const RelationFileResult empty = parseRelationText("", &d);
  EXPECT_FALSE(empty.read);
  EXPECT_NE(empty.refusal.find("line 1 (the domain name) is missing"), std::string::npos) << empty.refusal;

  const RelationFileResult broken =
      parseRelationText(lines({"BLOCKS", "", "on(X,Y):#a#", "", "", "", "", "", ""}), &d);
  EXPECT_FALSE(broken.read);
  EXPECT_NE(broken.refusal.find("line 3 (mustNotBeOnInsert)"), std::string::npos) << broken.refusal;
  const RelationFileResult open =
      parseRelationText(lines({"BLOCKS", "", "", "", "", ";handempty:1", "", "", ""}), &d);
  EXPECT_FALSE(open.read);
  EXPECT_NE(open.refusal.find("line 6 (occurrence)"), std::string::npos) << open.refusal;
}

TEST(RelationFile, ForeignEntriesAndExtraLinesAreWarnedAboutAndKept) {
  const DomainModel d = blocks();
  const RelationFileResult r =
      parseRelationText(lines({"OTHER", "", "", "", "", ";handempty:1;;clear(X):9;;handempty:2;", "", "",
                               ";on(A,B):1;", "an extra line", "", "another", "", ""}),
                        &d);
  ASSERT_TRUE(r.read) << r.refusal;
  EXPECT_EQ(r.domainLine, "OTHER");
  // Kept as written; the first entry of a signature is the one read.
  EXPECT_EQ(r.relation.section(S::occurrence), ";handempty:1;;clear(X):9;;handempty:2;");
  // For the duplicated handempty, lookup reads the first entry, 1, and warns that the second, 2,
  // is never read.
  EXPECT_EQ(r.relation.occurrenceCode("handempty"), 1);
  EXPECT_EQ(r.relation.section(S::relevant), ";on(A,B):1;");
  const std::vector<std::string> expected = {
      "The relation file, line 6 (occurrence): the loaded domain has no predicate clear(X); the entry is "
      "kept but "
      "never used.",
      "The relation file, line 6 (occurrence): the occurrence of clear(X) is \"9\", not a code from 0 to 7.",
      "The relation file, line 6 (occurrence): a second entry for handempty is never read.",
      "The relation file, line 9 (relevant): the loaded domain has no predicate on(A,B); the entry is kept "
      "but "
      "never used.",
      "The relation file: lines 10 to 12 follow the nine lines of a relation file and were not read."};
  EXPECT_EQ(r.warnings, expected);
}

TEST(RelationFile, WritingReplacesTheFileWholeOrNotAtAll) {
  const auto dir = std::filesystem::temp_directory_path() / "quorvel_relation_file_write";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  testing::RecordingMessages messages;
  PredicateRelation r;
  r.setRelevant("on(X,Y)", true);
  const auto path = dir / "rel.rsd";
  // A shorter old content is written first so that the check sees it replaced.
  std::ofstream(path) << "old";
  EXPECT_EQ(writeRelationFile(path, r, "BLOCKS", messages), RelationWriteStatus::Written);
  const RelationFileResult back = readRelationFile(path, nullptr);
  ASSERT_TRUE(back.read);
  EXPECT_EQ(back.relation, r);
  EXPECT_EQ(relationFileDomainLine(path), "BLOCKS");
  // After a successful write, the ".writing~" file beside the target no longer exists.
  EXPECT_FALSE(std::filesystem::exists(dir / "rel.rsd.writing~"));
  // A folder that does not exist: reported, nothing left behind.
  EXPECT_EQ(writeRelationFile(dir / "missing" / "rel.rsd", r, "BLOCKS", messages),
            RelationWriteStatus::WriteFailed);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].rfind("ERROR ! The relation file ", 0), 0u);
  // Reading a file that does not exist gives read false rather than an empty relation.
  EXPECT_FALSE(readRelationFile(dir / "nothing.rsd", nullptr).read);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quorvel
