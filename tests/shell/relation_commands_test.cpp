// The relation row, the load dialog and the relation editor over a workspace.
#include "shell/relation_commands.h"

#include <gtest/gtest.h>

#include "seeding/seeding_fixture.h"
#include "shell/status_panel.h"
#include "support/pddl_fixtures.h"

namespace quorvel {
namespace {

using S = RelationSection;

// Before each test the fixture loads the blocks domain with glued and the three-blocks problem, so
// every test starts from the same predicate list.
class RelationCommandsTest : public testing::LoadedWorkspace {
 protected:
  // Blocks: predicates on, ontable, clear, handempty, holding, glued (items 0..5).
  void SetUp() override {
    LoadedWorkspace::SetUp();
    load(testing::kBlocksGluedDomain, testing::kThreeBlocksProblem);
  }
  // These item numbers follow the predicate order listed above; 6 is one past the last item, which
  // is why relationEditorView returns nothing for it.
  static constexpr int kOn = 0, kHandempty = 3, kHolding = 4;
};

TEST_F(RelationCommandsTest, TheEditorShowsAPredicatesEntries) {
  ws.predicateRelation.section(S::mustBeOnInsert) = ";on(X,Y):#clear(X)#;";
  // Memo lines in an entry sit between '#' marks, so "#on(_,Y)##clear(Y)#" holds the two lines
  // on(_,Y) and clear(Y).
  ws.predicateRelation.section(S::mustNotBeOnInsert) = ";on(X,Y):#on(_,Y)##clear(Y)#;";
  ws.predicateRelation.section(S::variablesRelation) = ";on(X,Y):#X above Y#;";
  // The occurrence number packs the three check boxes as 1, 2 and 4: 5 = 1 + 4 gives the first and
  // third box ticked, as checked below.
  ws.predicateRelation.section(S::occurrence) = ";on(X,Y):5;";
  ws.predicateRelation.section(S::relevant) = ";on(X,Y):1;";
  const std::optional<RelationEditorView> v = relationEditorView(ws, kOn);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->signature, "on(X,Y)");
  // The first lines hold one "name: type" line per parameter, built from the predicate. Lines from
  // the variablesRelation section come after them.
  EXPECT_EQ(v->variables, (std::vector<std::string>{"X: OBJECTS", "Y: OBJECTS", "X above Y"}));
  EXPECT_EQ(v->mustBeOnInsert, (std::vector<std::string>{"clear(X)"}));
  EXPECT_EQ(v->mustNotBeOnInsert,
            (std::vector<std::string>{"on(_,Y)", "clear(Y)"}));  // the empty line is gone
  EXPECT_TRUE(v->mustBeOnDelete.empty());
  EXPECT_TRUE(v->restricted.empty());
  EXPECT_EQ(v->occurrence, (std::array<bool, 3>{true, false, true}));
  EXPECT_TRUE(v->relevant);
  // typeNames lists the loaded domain's types, and the blocks domain has only OBJECTS.
  EXPECT_EQ(v->typeNames, (std::vector<std::string>{"OBJECTS"}));

  // A predicate without parameters shows its bare name and no variable lines. With no occurrence
  // entry, all three boxes read false.
  const std::optional<RelationEditorView> h = relationEditorView(ws, kHandempty);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->signature, "handempty");
  EXPECT_TRUE(h->variables.empty());
  EXPECT_EQ(h->occurrence, (std::array<bool, 3>{false, false, false}));
  EXPECT_FALSE(relationEditorView(ws, 6));
  EXPECT_FALSE(relationEditorView(ws, -1));
}

TEST_F(RelationCommandsTest, LeavingMemosAndClickingChecksWriteEntries) {
  // Leaving a memo writes an entry for the predicate. Leaving it again with no lines removes that
  // entry, so only the holding entry remains.
  EXPECT_TRUE(leaveRelationMemo(ws, kOn, RelationMemo::mustNotBeOnInsert, {"on(_,Y)", "clear(Y)"}));
  EXPECT_TRUE(leaveRelationMemo(ws, kHolding, RelationMemo::mustNotBeOnInsert, {"handempty"}));
  EXPECT_TRUE(leaveRelationMemo(ws, kOn, RelationMemo::mustNotBeOnInsert, {}));
  EXPECT_EQ(ws.predicateRelation.section(S::mustNotBeOnInsert), ";holding(X):#handempty#;");
  // A grey memo cannot be edited; a line with ";" or "#" is refused with a message.
  EXPECT_FALSE(leaveRelationMemo(ws, kOn, RelationMemo::mustBeOnInsert, {"clear(X)"}));
  // A refused line shows kBadMemoLine followed by the line itself. Neither refused memo writes
  // anything to its section.
  EXPECT_FALSE(leaveRelationMemo(ws, kOn, RelationMemo::restricted, {"on(a;b)"}));
  EXPECT_EQ(ports.messages.shown, (std::vector<std::string>{std::string(kBadMemoLine) + "on(a;b)"}));
  EXPECT_EQ(ws.predicateRelation.section(S::mustBeOnInsert), "");
  EXPECT_EQ(ws.predicateRelation.section(S::restricted), "");

  // Each call replaces the predicate's entry. {false,false,true} packs to 4, and clearing all
  // boxes leaves "on(X,Y):0" rather than removing the entry.
  setOccurrence(ws, kOn, {true, true, false});
  setOccurrence(ws, kHandempty, {false, false, true});
  setOccurrence(ws, kOn, {false, false, false});
  EXPECT_EQ(ws.predicateRelation.section(S::occurrence), ";on(X,Y):0;;handempty:4;");
  setRelevant(ws, kOn, true);
  EXPECT_EQ(ws.predicateRelation.section(S::relevant), ";on(X,Y):1;");
}

// The editor shows the parameter lines above the stored lines. Leaving must strip them again, or
// each round trip would store them once more.
TEST_F(RelationCommandsTest, RvarKeepsOnlyTheLinesBelowTheParameterLines) {
  const std::vector<std::string> shown = relationEditorView(ws, kOn)->variables;
  std::vector<std::string> edited = shown;
  edited.push_back("X is never Y");
  ASSERT_TRUE(leaveRelationMemo(ws, kOn, RelationMemo::variables, edited));
  EXPECT_EQ(ws.predicateRelation.section(S::variablesRelation), ";on(X,Y):#X is never Y#;");
  // Showing and leaving again does not repeat anything.
  ASSERT_TRUE(leaveRelationMemo(ws, kOn, RelationMemo::variables, relationEditorView(ws, kOn)->variables));
  EXPECT_EQ(relationEditorView(ws, kOn)->variables,
            (std::vector<std::string>{"X: OBJECTS", "Y: OBJECTS", "X is never Y"}));
}

TEST_F(RelationCommandsTest, LoadingReplacesTheRelationOnlyWhenTheFileIsWhole) {
  const auto good = write("good.rsd", "BLOCKS\r\n\r\n\r\n\r\n\r\n;handempty:1;\r\n\r\n\r\n;on(X,Y):1;\r\n");
  // relationDomainLine reads only the first line, before anything is loaded.
  EXPECT_EQ(relationDomainLine(ws, good), "BLOCKS");
  ASSERT_TRUE(loadRelationFile(ws, good));
  // After a successful load the row shows the file name in blue on lime.
  EXPECT_EQ(statusPanel(ws).relationRow, (StatusRow{"good.rsd", "blue", "lime"}));
  EXPECT_EQ(ws.predicateRelation.section(S::relevant), ";on(X,Y):1;");
  EXPECT_TRUE(ports.messages.shown.empty());

  // A section line that is no run of entries: refused, the relation in use stays.
  const auto broken = write("broken.rsd", "BLOCKS\r\n\r\n;on(X,Y):#a#\r\n");
  EXPECT_FALSE(loadRelationFile(ws, broken));
  ASSERT_EQ(ports.messages.shown.size(), 1u);
  EXPECT_NE(ports.messages.shown[0].find("broken.rsd, line 3 (mustNotBeOnInsert)"), std::string::npos);
  EXPECT_EQ(statusPanel(ws).relationRow.caption, "good.rsd");
  EXPECT_EQ(ws.predicateRelation.section(S::relevant), ";on(X,Y):1;");

  // A short file loads: its missing lines are empty sections, and the history
  // (not a message box) names them.
  ports.messages.shown.clear();
  const auto shortFile = write("short.rsd", "BLOCKS\r\n\r\n;on(X,Y):#a#;\r\n");
  ASSERT_TRUE(loadRelationFile(ws, shortFile));
  EXPECT_TRUE(ports.messages.shown.empty());
  EXPECT_EQ(statusPanel(ws).relationRow.caption, "short.rsd");
  EXPECT_EQ(ws.predicateRelation.section(S::mustNotBeOnInsert), ";on(X,Y):#a#;");
  EXPECT_EQ(ws.predicateRelation.section(S::relevant), "");
  ASSERT_EQ(ports.trace.histLines.size(), 1u);
  EXPECT_NE(ports.trace.histLines[0].find("short.rsd has 3 lines: lines 4 to 7"), std::string::npos);
  // A missing file fails both the load and the domain-line read.
  EXPECT_FALSE(loadRelationFile(ws, dir / "absent.rsd"));
  EXPECT_FALSE(relationDomainLine(ws, dir / "absent.rsd"));

  // Foreign entries load with one message naming their lines.
  ports.messages.shown.clear();
  // The domain line "X" does not match the loaded domain, yet the file loads. Only the unknown
  // predicate lift(X) is reported, by its line and section.
  ASSERT_TRUE(loadRelationFile(ws, write("foreign.rsd", "X\r\n\r\n\r\n\r\n\r\n;lift(X):1;\r\n\r\n\r\n\r\n")));
  ASSERT_EQ(ports.messages.shown.size(), 1u);
  EXPECT_NE(ports.messages.shown[0].find("line 6 (occurrence): the loaded domain has no predicate lift(X)"),
            std::string::npos);

  // Clearing empties every section and turns the row dim grey on green.
  clearRelation(ws);
  EXPECT_TRUE(ws.predicateRelation.empty());
  EXPECT_EQ(statusPanel(ws).relationRow, (StatusRow{kNoRelationLoaded, colour::kDimGrey, "green"}));
}

TEST_F(RelationCommandsTest, LoadingADomainResetsTheRowButKeepsTheSections) {
  ASSERT_TRUE(loadRelationFile(ws, write("r.rsd", "BLOCKS\r\n\r\n\r\n\r\n\r\n;handempty:1;\r\n\r\n")));
  // Loading and committing the same domain again resets the row caption but keeps the sections
  // that are in use.
  StagedDomain d = chooseDomainFile(ws, write("again.pddl", testing::kBlocksGluedDomain));
  commitDomain(ws, d, d.nameEdit, d.constantLines);
  EXPECT_EQ(statusPanel(ws).relationRow.caption, kNoRelationLoaded);
  EXPECT_EQ(ws.predicateRelation.section(S::occurrence), ";handempty:1;");
}

TEST_F(RelationCommandsTest, SavingFromTheSavePanel) {
  // With no relation loaded, the panel proposes the domain's name.
  prepareRelationSave(ws, dir.string());
  EXPECT_EQ(ws.savePanel.title(), "Save Relation as");
  EXPECT_EQ(ws.savePanel.fileName, ws.domain.name);  // no relation loaded yet
  EXPECT_FALSE(ws.savePanel.extensibleVisible);
  ws.predicateRelation.setRelevant("on(X,Y)", true);
  ws.savePanel.fileName = "rel";
  // A name without '.' gets ".rsd" added. The saved file then becomes the loaded relation shown in
  // the row.
  EXPECT_EQ(saveRelation(ws), RelationSaveOutcome::Saved);
  EXPECT_EQ(statusPanel(ws).relationRow, (StatusRow{"rel.rsd", "blue", "lime"}));
  EXPECT_EQ(ports.messages.shown, (std::vector<std::string>{kRelationSaved}));
  EXPECT_TRUE(ws.savePanel.visible);
  // Reading the file back against the domain model gives the same relation and the domain's name
  // as its domain line.
  const RelationFileResult back = readRelationFile(dir / "rel.rsd", &ws.domain.model);
  ASSERT_TRUE(back.read);
  EXPECT_EQ(back.domainLine, ws.domain.name);
  EXPECT_EQ(back.relation, ws.predicateRelation);
  // A name with a "." is kept; the panel now proposes the caption.
  prepareRelationSave(ws, dir.string());
  EXPECT_EQ(ws.savePanel.fileName, "rel.rsd");
  ws.savePanel.fileName = "rel.v2";
  EXPECT_EQ(saveRelation(ws), RelationSaveOutcome::Saved);
  EXPECT_TRUE(std::filesystem::exists(dir / "rel.v2"));
  // An empty name writes nothing and shows the NoName message.
  ws.savePanel.fileName = "";
  EXPECT_EQ(saveRelation(ws), RelationSaveOutcome::NoName);
  EXPECT_EQ(ports.messages.shown.back(), "There is no file name");
}

}  // namespace
}  // namespace quorvel
