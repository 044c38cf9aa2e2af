#pragma once
// The status panel of the main window (objectName "Panel23"): a row for each
// workspace item (domain, relation, problem, case base) with its light, caption and
// buttons, and the preprocessing and memory reports. It shows the rows as the
// workspace holds them, enables the buttons that the workspace's state makes
// available, and tells which button was clicked; the main window opens what it asks.
#include <QObject>
#include <vector>

class QPushButton;
class QWidget;

namespace quorvel {

class PanelFrame;
class StatusPanelWidget;
class Workspace;
struct ActivationView;
struct StatusPanelView;

class StatusPanelController final : public QObject {
  Q_OBJECT
 public:
  StatusPanelController(const Workspace& ws, QWidget* root, QObject* parent);

  // The panel, for the window's layout.
  PanelFrame* frame() const { return frame_; }
  // "STATUS" of the menu bar: the panel comes back after its "X".
  void show();
  // The rows as the workspace holds them; returns what they show.
  StatusPanelView refresh();
  // The preprocessing report of the workspace and a memory report.
  void showReports(const std::vector<std::string>& memoryReport);
  // The buttons that the workspace's state makes available.
  void showAvailability(const ActivationView& view);
  // The buttons that read or write the workspace: disabled while a command runs.
  std::vector<QWidget*> workspaceButtons() const;

 signals:
  void loadDomainClicked();
  void domainFeaturesClicked();
  void loadRelationClicked();
  void saveRelationClicked();
  void loadProblemClicked();
  void loadCaseBaseClicked();
  void buildCaseBaseClicked();
  void saveCaseBaseClicked();
  void viewCaseBaseClicked();
  void competenceClicked();

 private:
  const Workspace& ws_;
  PanelFrame* frame_ = nullptr;
  StatusPanelWidget* rows_ = nullptr;
  QPushButton* loadDomainButton_ = nullptr;
  QPushButton* domainFeaturesButton_ = nullptr;
  QPushButton* loadRelationButton_ = nullptr;
  QPushButton* saveRelationButton_ = nullptr;
  QPushButton* loadProblemButton_ = nullptr;
  QPushButton* loadCaseBaseButton_ = nullptr;
  QPushButton* buildCaseBaseButton_ = nullptr;  // "Build from problems…"
  QPushButton* saveCaseBaseButton_ = nullptr;
  QPushButton* viewCaseBaseButton_ = nullptr;
  QPushButton* competenceButton_ = nullptr;
};

}  // namespace quorvel
