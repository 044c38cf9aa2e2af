#include "load_prob.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "file_browser.h"
#include "load_domain.h"
#include "shell/load_commands.h"
#include "shell/status_panel.h"
#include "shell/working_dirs.h"
#include "shell/workspace.h"

namespace quorvel {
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

TLoadProb::TLoadProb(Workspace& ws, const std::filesystem::path& programFolder, QWidget* parent)
    : QDialog(parent), ws_(ws), programFolder_(programFolder) {
  setObjectName(QStringLiteral("TLoadProb"));
  setWindowTitle(QStringLiteral("Problem File"));
  setModal(false);

  auto* outer = new QVBoxLayout(this);
  outer->addWidget(dialogHeading(QStringLiteral("Load Problem"), this));
  auto* top = new QHBoxLayout;
  outer->addLayout(top, 1);

  auto* left = new QVBoxLayout;
  browser_ = new FileBrowser(programFolder, true, this);
  left->addWidget(browser_, 1);
  auto* maskRow = new QHBoxLayout;
  mask_ = new QLineEdit(QStringLiteral("*.pddl"), this);
  mask_->setObjectName(QStringLiteral("Edit4"));
  auto* change = new QPushButton(QStringLiteral("Change"), this);
  change->setObjectName(QStringLiteral("Button3"));
  maskRow->addWidget(mask_, 1);
  maskRow->addWidget(change);
  left->addLayout(maskRow);
  top->addLayout(left, 2);

  auto* right = new QVBoxLayout;
  auto* fields = new QFormLayout;
  file_ = new QLineEdit(this);
  file_->setObjectName(QStringLiteral("Edit1"));
  domain_ = new QLineEdit(this);
  domain_->setObjectName(QStringLiteral("Edit2"));
  requirements_ = new QLineEdit(this);
  requirements_->setObjectName(QStringLiteral("Edit3"));
  fields->addRow(QStringLiteral("File"), file_);
  fields->addRow(QStringLiteral("Domain"), domain_);
  fields->addRow(QStringLiteral("Requirements"), requirements_);
  right->addLayout(fields);

  obj_ = memo(QStringLiteral("obj"), this);
  init_ = memo(QStringLiteral("init"), this);
  goal_ = memo(QStringLiteral("goal"), this);
  right->addWidget(captioned(QStringLiteral("All Objects"), obj_, this), 1);
  auto* states = new QHBoxLayout;
  states->addWidget(captioned(QStringLiteral("Initial State"), init_, this), 1);
  states->addWidget(captioned(QStringLiteral("Goal"), goal_, this), 1);
  right->addLayout(states, 3);

  auto* buttons = new QHBoxLayout;
  auto* none = new QPushButton(QStringLiteral("None"), this);
  none->setObjectName(QStringLiteral("None"));
  none->setToolTip(QStringLiteral("Clear the loaded problem"));
  buttons->addWidget(none);
  buttons->addStretch(1);
  load_ = new QPushButton(QStringLiteral("Load"), this);
  load_->setObjectName(QStringLiteral("Button1"));
  load_->setEnabled(false);
  load_->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setObjectName(QStringLiteral("Button2"));
  buttons->addWidget(load_);
  buttons->addWidget(cancel);
  right->addLayout(buttons);
  top->addLayout(right, 5);

  connect(change, &QPushButton::clicked, this, [this] { browser_->setMask(mask_->text()); });
  connect(browser_, &FileBrowser::fileChosen, this,
          [this](const QString& path) { chooseFile(std::filesystem::path(path.toStdString())); });
  connect(load_, &QPushButton::clicked, this, &TLoadProb::load);
  connect(none, &QPushButton::clicked, this, &TLoadProb::none);
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);

  browser_->setMask(mask_->text());
  pointAtProblems();
  resize(940, 600);
}

void TLoadProb::pointAtProblems() {
  browser_->setFolder(
      resolveWorkingDir(programFolder_, "problems", statusPanel(ws_).domainRow.caption, browser_->folder())
          .folder);
}

void TLoadProb::chooseFile(const std::filesystem::path& file) {
  load_->setEnabled(false);
  staged_ = StagedProblem{};
  showStaged();
  staged_ = chooseProblemFile(ws_, file);
  showStaged();
}

void TLoadProb::showStaged() {
  file_->setText(QString::fromStdString(staged_.problemName));
  domain_->setText(QString::fromStdString(staged_.domainName));
  requirements_->setText(QString::fromStdString(staged_.requirements));
  setMemoLines(obj_, staged_.objLines);
  setMemoLines(init_, staged_.initLines);
  setMemoLines(goal_, staged_.goalLines);
  load_->setEnabled(staged_.accepted);
}

void TLoadProb::load() {
  if (!staged_.accepted) return;
  commitProblem(ws_, staged_, memoLines(init_), memoLines(goal_));
  load_->setEnabled(false);
  emit problemChanged();
  close();
}

void TLoadProb::none() {
  clearProblem(ws_);
  emit problemChanged();
  close();
}

void TLoadProb::hideEvent(QHideEvent* e) {
  QDialog::hideEvent(e);
  if (parentWidget()) parentWidget()->activateWindow();
}

}  // namespace quorvel
