#include "load_domain.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "file_browser.h"
#include "shell/load_commands.h"
#include "shell/status_panel.h"
#include "shell/working_dirs.h"
#include "shell/workspace.h"
#include "ui_load_domain.h"

namespace quorvel {

std::vector<std::string> memoLines(const QPlainTextEdit* memo) {
  std::vector<std::string> lines;
  const QString text = memo->toPlainText();
  if (text.isEmpty()) return lines;
  QStringList parts = text.split(QLatin1Char('\n'));
  if (!parts.isEmpty() && parts.back().isEmpty()) parts.removeLast();
  lines.reserve(static_cast<std::size_t>(parts.size()));
  for (const QString& p : parts) lines.push_back(p.toStdString());
  return lines;
}

QLabel* dialogHeading(const QString& title, QWidget* parent) {
  auto* heading = new QLabel(title, parent);
  heading->setObjectName(QStringLiteral("Title"));
  QFont f = heading->font();
  f.setPointSizeF(f.pointSizeF() * 1.5);
  f.setBold(true);
  heading->setFont(f);
  heading->setStyleSheet(QStringLiteral("color: #16407a; padding: 2px 0 6px 0;"));
  return heading;
}

FileBrowser* placeBrowser(QWidget* placeholder, const std::filesystem::path& programFolder) {
  auto* l = new QVBoxLayout(placeholder);
  l->setContentsMargins(0, 0, 0, 0);
  auto* browser = new FileBrowser(programFolder, true, placeholder);
  l->addWidget(browser);
  return browser;
}

LoadDomainDialog::LoadDomainDialog(Workspace& ws, const std::filesystem::path& programFolder, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TLoadDomain>()), ws_(ws) {
  ui_->setupUi(this);
  scaleFont(ui_->titleLabel, 1.5, true);
  browser_ = placeBrowser(ui_->browserPlaceholder, programFolder);

  connect(ui_->changeButton, &QPushButton::clicked, this,
          [this] { browser_->setMask(ui_->maskEdit->text()); });
  connect(browser_, &FileBrowser::fileChosen, this,
          [this](const QString& path) { chooseFile(std::filesystem::path(path.toStdString())); });
  connect(ui_->actionsList, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { showStagedAction(ui_->actionsList->row(item)); });
  connect(ui_->loadButton, &QPushButton::clicked, this, &LoadDomainDialog::load);
  connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::close);

  browser_->setMask(ui_->maskEdit->text());
  // The dialog opens in the domains folder.
  browser_->setFolder(
      resolveWorkingDir(programFolder, "domains", statusPanel(ws_).domainRow.caption, browser_->folder())
          .folder);
}

LoadDomainDialog::~LoadDomainDialog() = default;

QPushButton* LoadDomainDialog::loadButton() const { return ui_->loadButton; }

void LoadDomainDialog::chooseFile(const std::filesystem::path& file) {
  // Clear first, so that a refused file never leaves the previous file's tables on show.
  ui_->loadButton->setEnabled(false);
  staged_ = StagedDomain{};
  showStaged();
  staged_ = chooseDomainFile(ws_, file);
  showStaged();
}

void LoadDomainDialog::showStaged() {
  ui_->nameEdit->setText(QString::fromStdString(staged_.nameEdit));
  ui_->stripsCheck->setChecked(staged_.strips);
  ui_->adlCheck->setChecked(staged_.adl);
  ui_->typedCheck->setChecked(staged_.typedDomain);
  setMemoLines(ui_->typesMemo, staged_.typeLines);
  setMemoLines(ui_->constantsMemo, staged_.constantLines);
  setMemoLines(ui_->predicatesMemo, staged_.predicateLines);
  ui_->actionsList->clear();
  for (const auto& a : staged_.actionNames) ui_->actionsList->addItem(QString::fromStdString(a));
  ui_->loadButton->setEnabled(staged_.loadEnabled);
}

void LoadDomainDialog::showStagedAction(int row) {
  if (row < 0) return;
  const std::string text = stagedActionText(staged_, row + 1);
  if (!text.empty()) ws_.ports.messages.show(text);
}

void LoadDomainDialog::load() {
  if (!staged_.loadEnabled) return;
  commitDomain(ws_, staged_, ui_->nameEdit->text().toStdString(), memoLines(ui_->constantsMemo));
  emit domainLoaded();
  close();
}

void LoadDomainDialog::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  // Focus goes back to the main window, whose activation runs the deferred work.
  if (parentWidget()) parentWidget()->activateWindow();
}

}  // namespace quorvel
