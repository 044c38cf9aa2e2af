#include "load_case_base.h"

#include <QLabel>
#include <QProgressBar>

#include "command_runner.h"
#include "file_browser.h"
#include "ports/messages.h"
#include "shell/casebase_commands.h"
#include "shell/workspace.h"
#include "ui_load_case_base.h"

namespace quorvel {

namespace {

// A gauge the chosen file will not use takes the dialog's background colour.
const char* kUsedGauge = "QProgressBar { background: white; }";
const char* kUnusedGauge = "QProgressBar { background: #bebd8f; }";

void paintGauge(QProgressBar* gauge, bool used) {
  gauge->setStyleSheet(QLatin1String(used ? kUsedGauge : kUnusedGauge));
}

}  // namespace

LoadCaseBaseDialog::LoadCaseBaseDialog(Workspace& ws, const std::filesystem::path& programFolder,
                                       QWidget* parent)
    : LoadFileDialog(ws, programFolder, parent), ui_(std::make_unique<Ui::TLoadCB>()) {
  ui_->setupUi(this);
  setUpFileChoice(
      {ui_->titleLabel, ui_->browserPlaceholder, ui_->maskEdit, ui_->changeButton, ui_->cancelButton});
  connect(ui_->loadButton, &QPushButton::clicked, this, &LoadCaseBaseDialog::load);
  showPreview();
}

LoadCaseBaseDialog::~LoadCaseBaseDialog() = default;

void LoadCaseBaseDialog::setRunner(CommandRunner* runner) {
  runner_ = runner;
  // A file chosen while another command held the runner is read once it is free.
  if (runner_)
    connect(runner_, &CommandRunner::busyChanged, this, [this](bool busy) {
      if (!busy) readChosenFile();
    });
}

QPushButton* LoadCaseBaseDialog::loadButton() const { return ui_->loadButton; }

bool LoadCaseBaseDialog::gaugeUsed(const QProgressBar* gauge) {
  return gauge->styleSheet() == QLatin1String(kUsedGauge);
}

void LoadCaseBaseDialog::followProgress(QProgressBar* gauge, QLabel* label) {
  stripGauge_ = gauge;
  stripLabel_ = label;
  connect(gauge, &QProgressBar::valueChanged, this, &LoadCaseBaseDialog::onProgress);
}

// The phase is the gauge's caption, which the reader sends as the label first.
void LoadCaseBaseDialog::onProgress(int value) {
  if (!loading_ || stripLabel_ == nullptr) return;
  const QString phase = stripLabel_->text();
  const int percent = stripGauge_->maximum() > 0 ? value * 100 / stripGauge_->maximum() : 0;
  const std::pair<const char*, QProgressBar*> phases[] = {{kGaugeCases, ui_->casesGauge},
                                                          {kGaugeProblems, ui_->problemsGauge},
                                                          {kGaugeAdg, ui_->adgGauge},
                                                          {kGaugeCompetence, ui_->competenceGauge},
                                                          {kGaugeFootprint, ui_->footprintGauge},
                                                          {kGaugeRelated, ui_->relatedGauge}};
  for (const auto& [caption, gauge] : phases)
    if (phase == QLatin1String(caption)) gauge->setValue(percent);
}

void LoadCaseBaseDialog::prepare() {
  pointAtWorkingDir("casebases");
  browser()->refresh();
  for (QProgressBar* g : {ui_->casesGauge, ui_->problemsGauge, ui_->adgGauge, ui_->competenceGauge,
                          ui_->footprintGauge, ui_->relatedGauge})
    g->setValue(0);
}

void LoadCaseBaseDialog::chooseFile(const std::filesystem::path& file) {
  file_ = file;
  ui_->fileEdit->setText(QString::fromStdString(file.filename().string()));
  preview_ = CaseBasePreview{};
  showPreview();
  readWanted_ = true;
  readChosenFile();
}

namespace {

// Reads what a case-base file holds; a file naming another domain asks first.
CaseBasePreview readPreview(Workspace& ws, const std::filesystem::path& file) {
  return askPending(ws.ports.messages, [&](std::optional<Answer> a, std::optional<PendingQuestion>& q) {
    return previewCaseBase(ws, file, a, q);
  });
}

}  // namespace

void LoadCaseBaseDialog::readChosenFile() {
  // A running read of an older choice starts the newest one when it is done.
  if (!readWanted_ || reading_) return;
  const std::filesystem::path file = file_;
  if (runner_ == nullptr) {
    readWanted_ = false;
    finishRead(file, readPreview(ws_, file), false);
    return;
  }
  reading_ = runner_->startFor<CaseBasePreview>(
      tr("Reading the case base"), [this, file](const CancelToken&) { return readPreview(ws_, file); },
      [this, file](CaseBasePreview preview, bool cancelled) {
        reading_ = false;
        finishRead(file, std::move(preview), cancelled);
      });
  // Refused while another command runs: the read starts when the runner is free.
}

void LoadCaseBaseDialog::finishRead(const std::filesystem::path& file, CaseBasePreview preview,
                                    bool cancelled) {
  if (file != file_) {
    // Superseded by a newer choice: that one is read now.
    readChosenFile();
    return;
  }
  readWanted_ = false;
  if (cancelled) return;
  preview_ = std::move(preview);
  showPreview();
}

void LoadCaseBaseDialog::showPreview() {
  const CaseBasePreview& p = preview_;
  ui_->domainEdit->setText(QString::fromStdString(p.domain));
  ui_->casesEdit->setText(QString::number(p.cases));
  ui_->footprintEdit->setText(QString::number(p.footprintCases));
  ui_->extensibleLabel->setVisible(p.extensible);
  paintGauge(ui_->casesGauge, true);
  paintGauge(ui_->problemsGauge, p.extensible);
  paintGauge(ui_->adgGauge, p.extensible);
  paintGauge(ui_->competenceGauge, p.extensible);
  paintGauge(ui_->footprintGauge, p.footprintCases != 0);
  paintGauge(ui_->relatedGauge, p.footprintCases != 0);
  ui_->loadButton->setEnabled(p.loadEnabled);
}

void LoadCaseBaseDialog::load() {
  if (!preview_.loadEnabled || file_.empty()) return;
  // A second click while the file is read does nothing.
  ui_->loadButton->setEnabled(false);
  const std::filesystem::path file = file_;
  loading_ = true;
  if (runner_ == nullptr) {
    finishLoad(computeCaseBaseLoad(ws_, file), false);
    return;
  }
  const bool started = runner_->startFor<CaseBaseLoadResult>(
      tr("Loading Cases....."), [this, file](const CancelToken&) { return computeCaseBaseLoad(ws_, file); },
      [this](CaseBaseLoadResult result, bool cancelled) { finishLoad(std::move(result), cancelled); });
  if (!started) {
    loading_ = false;
    ui_->loadButton->setEnabled(preview_.loadEnabled);
  }
}

void LoadCaseBaseDialog::finishLoad(CaseBaseLoadResult result, bool cancelled) {
  loading_ = false;
  // Refused or cancelled: the case base stays as it was and the file may be tried again.
  if (cancelled || !applyCaseBaseLoad(ws_, file_, std::move(result))) {
    ui_->loadButton->setEnabled(preview_.loadEnabled);
    return;
  }
  for (QProgressBar* g : {ui_->casesGauge, ui_->problemsGauge, ui_->adgGauge, ui_->competenceGauge,
                          ui_->footprintGauge, ui_->relatedGauge})
    if (gaugeUsed(g)) g->setValue(100);
  emit caseBaseLoaded();
  close();
}

}  // namespace quorvel
