#include "load_domain.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "file_browser.h"
#include "shell/load_commands.h"
#include "shell/status_panel.h"
#include "shell/working_dirs.h"
#include "shell/workspace.h"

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

namespace {

QPlainTextEdit* memo(const QString& name, QWidget* parent) {
  auto* m = new QPlainTextEdit(parent);
  m->setObjectName(name);
  m->setLineWrapMode(QPlainTextEdit::NoWrap);
  return m;
}

QWidget* captioned(const QString& caption, QWidget* content, QWidget* parent) {
  auto* box = new QWidget(parent);
  auto* l = new QVBoxLayout(box);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(2);
  auto* label = new QLabel(caption, box);
  QFont f = label->font();
  f.setBold(true);
  label->setFont(f);
  l->addWidget(label);
  l->addWidget(content, 1);
  return box;
}

}  // namespace

TLoadDomain::TLoadDomain(Workspace& ws, const std::filesystem::path& programFolder, QWidget* parent)
    : QDialog(parent), ws_(ws) {
  setObjectName(QStringLiteral("TLoadDomain"));
  setWindowTitle(QStringLiteral("LoadDomain"));
  setModal(false);

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(dialogHeading(QStringLiteral("Load Domain"), this));
  auto* top = new QHBoxLayout;
  outer->addLayout(top, 1);

  // Left: where the file is.
  auto* left = new QVBoxLayout;
  browser_ = new FileBrowser(programFolder, true, this);
  left->addWidget(browser_, 1);
  auto* maskRow = new QHBoxLayout;
  mask_ = new QLineEdit(QStringLiteral("*.pddl"), this);
  mask_->setObjectName(QStringLiteral("Edit5"));
  auto* change = new QPushButton(QStringLiteral("Change"), this);
  change->setObjectName(QStringLiteral("Button16"));
  maskRow->addWidget(mask_, 1);
  maskRow->addWidget(change);
  left->addLayout(maskRow);
  top->addLayout(left, 2);

  // Right: what was read.
  auto* right = new QGridLayout;
  name_ = new QLineEdit(this);
  name_->setObjectName(QStringLiteral("Edit1"));
  right->addWidget(captioned(QStringLiteral("Domain Name"), name_, this), 0, 0);

  auto* req = new QGroupBox(QStringLiteral("  Requirements  "), this);
  req->setObjectName(QStringLiteral("GroupBox1"));
  auto* reqLayout = new QHBoxLayout(req);
  strips_ = new QCheckBox(QStringLiteral("Strips Actions"), req);
  strips_->setObjectName(QStringLiteral("CheckBox1"));
  adl_ = new QCheckBox(QStringLiteral("ADL Actions"), req);
  adl_->setObjectName(QStringLiteral("CheckBox2"));
  typed_ = new QCheckBox(QStringLiteral("Typed Domain"), req);
  typed_->setObjectName(QStringLiteral("CheckBox3"));
  reqLayout->addWidget(strips_);
  reqLayout->addWidget(adl_);
  reqLayout->addWidget(typed_);
  right->addWidget(req, 0, 1);

  types_ = memo(QStringLiteral("Memo1"), this);
  constants_ = memo(QStringLiteral("Memo3"), this);
  predicates_ = memo(QStringLiteral("Memo2"), this);
  actions_ = new QListWidget(this);
  actions_->setObjectName(QStringLiteral("ListBox1"));
  actions_->setToolTip(QStringLiteral("Click an action to see its schema"));
  right->addWidget(captioned(QStringLiteral("Types"), types_, this), 1, 0);
  right->addWidget(captioned(QStringLiteral("Constants"), constants_, this), 1, 1);
  right->addWidget(captioned(QStringLiteral("Predicates"), predicates_, this), 2, 0);
  right->addWidget(captioned(QStringLiteral("Actions"), actions_, this), 2, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  load_ = new QPushButton(QStringLiteral("Load"), this);
  load_->setObjectName(QStringLiteral("Button2"));
  load_->setEnabled(false);
  load_->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("Button1"));
  buttons->addWidget(load_);
  buttons->addWidget(cancel);
  right->addLayout(buttons, 3, 0, 1, 2);
  right->setRowStretch(1, 1);
  right->setRowStretch(2, 1);
  top->addLayout(right, 5);

  connect(change, &QPushButton::clicked, this, [this] { browser_->setMask(mask_->text()); });
  connect(browser_, &FileBrowser::fileChosen, this,
          [this](const QString& path) { chooseFile(std::filesystem::path(path.toStdString())); });
  connect(actions_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { showStagedAction(actions_->row(item)); });
  connect(load_, &QPushButton::clicked, this, &TLoadDomain::load);
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);

  browser_->setMask(mask_->text());
  // The dialog opens in the domains folder.
  browser_->setFolder(
      resolveWorkingDir(programFolder, "domains", statusPanel(ws_).domainRow.caption, browser_->folder())
          .folder);
  resize(980, 600);
}

void TLoadDomain::chooseFile(const std::filesystem::path& file) {
  // Clear first, so that a refused file never leaves the previous file's tables on show.
  load_->setEnabled(false);
  staged_ = StagedDomain{};
  showStaged();
  staged_ = chooseDomainFile(ws_, file);
  showStaged();
}

void TLoadDomain::showStaged() {
  name_->setText(QString::fromStdString(staged_.nameEdit));
  strips_->setChecked(staged_.strips);
  adl_->setChecked(staged_.adl);
  typed_->setChecked(staged_.typedDomain);
  setMemoLines(types_, staged_.typeLines);
  setMemoLines(constants_, staged_.constantLines);
  setMemoLines(predicates_, staged_.predicateLines);
  actions_->clear();
  for (const auto& a : staged_.actionNames) actions_->addItem(QString::fromStdString(a));
  load_->setEnabled(staged_.loadEnabled);
}

void TLoadDomain::showStagedAction(int row) {
  if (row < 0) return;
  const std::string text = stagedActionText(staged_, row + 1);
  if (!text.empty()) ws_.ports.messages.show(text);
}

void TLoadDomain::load() {
  if (!staged_.loadEnabled) return;
  commitDomain(ws_, staged_, name_->text().toStdString(), memoLines(constants_));
  emit domainLoaded();
  close();
}

void TLoadDomain::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  // Focus goes back to the main window, whose activation runs the deferred work.
  if (parentWidget()) parentWidget()->activateWindow();
}

}  // namespace quorvel
