#pragma once
// The desk of the main window: the large background with the three command pictures
// (planning, seeding, batch test) and the panels that open over it (planning
// execution, the planning problem and its shadow, the history report, planning and
// seeding setup, the relation editor, about, the domain's features and object groups,
// the save panel, competence), the preprocessing sign and the progress strip. It
// builds them, lays them out when the desk changes size and decides which shows.
// The main window wires what the panels ask for.
#include <QObject>
#include <filesystem>

#include "shell/activation.h"

class QFrame;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace quorvel {

class CommandPictureWidget;
class CommandProgressPanel;
class CompetencePanel;
class DomainFeaturesPanel;
class FileSavePanel;
class HistoryPanel;
class ObjectGroupPanel;
class PanelFrame;
class PlanningExecutionPanel;
class PlanningSetupPanel;
class PreprocessingSign;
class ProblemPanel;
class RelationEditor;
class SeedingSetupPanel;
class Workspace;
struct StatusPanelView;

class DeskController final : public QObject {
  Q_OBJECT
 public:
  // Builds the desk with its headings and pictures into `root`; the panels follow
  // with addPanels().
  DeskController(Workspace& ws, const std::filesystem::path& programFolder, QWidget* root, QObject* parent);

  QWidget* desk() const;
  // Builds the panels over the desk, hidden.
  void addPanels();
  // The strip that shows a running command, placed at the foot of the desk.
  void setProgressPanel(CommandProgressPanel* panel);
  // Lays the panels out for the desk's size.
  void placePanels();

  // Which pictures are available, with the colours of their captions.
  void showPictures(const ActivationView& view);
  // The problem panel's name, its colour and the problem's memos.
  void showProblem(const StatusPanelView& view);
  void showPreprocessingSign(bool on);
  // How often the preprocessing sign has been shown.
  int preprocessingSignShows() const { return signShows_; }

  // The planning panel in front, with the problem panel beside it.
  void showPlanningPanel();
  void openPlanningSetup();
  void openSeedingSetup();
  void openAbout();
  void openDomainFeatures();
  // The competence panel with its report.
  void openCompetence();
  // The problem panel with its shadow in front.
  void showProblemPanel();
  void hideProblemPanel();
  // The history report in front, or hidden.
  void showHistory();
  void hideHistory();
  void hideSeedingSetup();
  // Closes the planning panel and the problem panel with it.
  void closePlanning();
  // The relation editor forgets the predicate of a replaced domain and closes.
  void forgetRelation();
  // The relation editor shows a changed relation in place.
  void showChangedRelation();

  PlanningExecutionPanel* planningPanel() const { return planningPanel_; }
  PlanningSetupPanel* planningSetupPanel() const { return planningSetupPanel_; }
  SeedingSetupPanel* seedingSetupPanel() const { return seedingSetupPanel_; }
  RelationEditor* relationEditor() const { return relationEditor_; }
  DomainFeaturesPanel* featuresPanel() const { return featuresPanel_; }
  HistoryPanel* historyPanel() const { return historyPanel_; }
  CompetencePanel* competencePanel() const { return competencePanel_; }
  PanelFrame* saveFrame() const { return saveFrame_; }
  FileSavePanel* fileSavePanel() const { return fileSavePanel_; }
  CommandPictureWidget* planningPicture() const { return planningPicture_; }
  CommandPictureWidget* seedingPicture() const { return seedingPicture_; }
  CommandPictureWidget* batchTestPicture() const { return batchTestPicture_; }

 signals:
  void planningPictureClicked();
  void seedingPictureClicked();
  void batchTestPictureClicked();

 private:
  void addPictures(QVBoxLayout* deskColumn);
  void addPlanningPanels(QWidget* desk);
  void addDomainPanels(QWidget* desk);
  void showObjectGroup(int index);
  void showPredicateRelation(int row);
  static void setPicture(CommandPictureWidget* picture, QLabel* caption, const CommandPicture& state);

  Workspace& ws_;
  std::filesystem::path programFolder_;
  QWidget* desk_ = nullptr;
  int signShows_ = 0;
  // The pictures and their captions, shown while the pointer is over a picture.
  CommandPictureWidget* planningPicture_ = nullptr;  // Image4
  CommandPictureWidget* seedingPicture_ = nullptr;
  CommandPictureWidget* batchTestPicture_ = nullptr;
  QLabel* planningCaption_ = nullptr;
  QLabel* seedingCaption_ = nullptr;
  QLabel* batchTestCaption_ = nullptr;
  // The panels over the desk: each frame with the form it holds.
  PanelFrame* planningFrame_ = nullptr;
  PlanningExecutionPanel* planningPanel_ = nullptr;
  PanelFrame* problemFrame_ = nullptr;
  QFrame* problemShadow_ = nullptr;
  ProblemPanel* problemPanel_ = nullptr;
  PanelFrame* historyFrame_ = nullptr;
  HistoryPanel* historyPanel_ = nullptr;
  PanelFrame* planningSetupFrame_ = nullptr;
  PlanningSetupPanel* planningSetupPanel_ = nullptr;
  PanelFrame* seedingSetupFrame_ = nullptr;
  SeedingSetupPanel* seedingSetupPanel_ = nullptr;
  PanelFrame* relationEditorFrame_ = nullptr;
  RelationEditor* relationEditor_ = nullptr;
  PanelFrame* aboutFrame_ = nullptr;
  PanelFrame* featuresFrame_ = nullptr;
  DomainFeaturesPanel* featuresPanel_ = nullptr;
  PanelFrame* objectGroupFrame_ = nullptr;
  ObjectGroupPanel* objectGroupPanel_ = nullptr;
  PanelFrame* saveFrame_ = nullptr;
  FileSavePanel* fileSavePanel_ = nullptr;
  PanelFrame* competenceFrame_ = nullptr;
  CompetencePanel* competencePanel_ = nullptr;
  PreprocessingSign* preprocessingSign_ = nullptr;
  CommandProgressPanel* progressPanel_ = nullptr;
};

}  // namespace quorvel
