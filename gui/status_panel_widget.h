#pragma once
// The body of the status panel (Panel23): a light, a caption and the Load/Save
// buttons for each workspace item (domain, relation, problem, case base), the
// preprocessing report (memo12) and the memory report (Alpred). The main window
// wires the buttons; this panel only shows what it is given.
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

class QPushButton;

namespace Ui {
class StatusPanelWidget;
}

namespace quorvel {

struct StatusPanelView;

class StatusPanelWidget final : public QWidget {
  Q_OBJECT
 public:
  explicit StatusPanelWidget(QWidget* parent = nullptr);
  ~StatusPanelWidget() override;

  // The four rows: light colour, caption and caption colour.
  void showRows(const StatusPanelView& view);
  void showPreprocessingReport(const std::vector<std::string>& lines);
  void showMemoryReport(const std::vector<std::string>& lines);

  QPushButton* domainLoadButton() const;      // Button11
  QPushButton* domainFeaturesButton() const;  // Button2
  QPushButton* relationLoadButton() const;    // Button43
  QPushButton* relationSaveButton() const;    // Button41
  QPushButton* problemLoadButton() const;     // Button26
  QPushButton* caseBaseLoadButton() const;    // Button19
  QPushButton* caseBaseSaveButton() const;    // Button48
  QPushButton* caseBaseViewButton() const;    // Button1
  QPushButton* caseBaseBuildButton() const;   // "Build from problems…"
  QPushButton* competenceButton() const;      // Button53

 private:
  std::unique_ptr<Ui::StatusPanelWidget> ui_;
};

}  // namespace quorvel
