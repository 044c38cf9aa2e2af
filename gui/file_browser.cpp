/*
 * Lets a dialog pick a folder and, optionally, a file, through a places box, a path label, a
 * folder list and a file list. Every item keeps its full path under kPathRole, so a choice reads
 * that path and never parses the shown text. Both a place choice and a folder activation end in
 * setFolder, the one method that sets folder_: it normalises the path, marks the matching place
 * and calls refresh, which rebuilds the lists. A file choice only emits fileChosen.
 */
#include "file_browser.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QStyle>
#include <QVBoxLayout>
#include <system_error>

namespace quorvel {
namespace {

namespace fs = std::filesystem;

QString toQt(const fs::path& p) { return QString::fromStdString(p.string()); }
fs::path fromQt(const QString& s) { return fs::path(s.toStdString()); }

// Holds each item's full path; the shown text is indented or decorated and cannot be turned back
// into one.
constexpr int kPathRole = Qt::UserRole + 1;

}  // namespace

FileBrowser::FileBrowser(const fs::path& programFolder, bool withFiles, QWidget* parent)
    : QWidget(parent), programFolder_(programFolder) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  places_ = new QComboBox(this);
  places_->setObjectName(QStringLiteral("DriveComboBox1"));
  places_->setToolTip(tr("Places"));
  layout->addWidget(places_);
  path_ = new QLabel(this);
  path_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  path_->setWordWrap(true);
  QFont small = path_->font();
  small.setPointSizeF(small.pointSizeF() * 0.9);
  path_->setFont(small);
  layout->addWidget(path_);
  folders_ = new QListWidget(this);
  folders_->setObjectName(QStringLiteral("DirectoryListBox1"));
  folders_->setToolTip(tr("Double-click a folder to open it"));
  layout->addWidget(folders_, 1);
  if (withFiles) {
    files_ = new QListWidget(this);
    files_->setObjectName(QStringLiteral("FileListBox1"));
    layout->addWidget(files_, 1);
    // A click chooses a file; so does Enter on the current one. (Not itemActivated:
    // a double click would choose the file twice.)
    connect(files_, &QListWidget::itemClicked, this, &FileBrowser::onFileChosen);
    files_->installEventFilter(this);
  }
  fillPlaces();
  connect(folders_, &QListWidget::itemActivated, this, &FileBrowser::onFolderActivated);
  connect(places_, &QComboBox::activated, this, [this](int index) {
    const QString p = places_->itemData(index, kPathRole).toString();
    if (!p.isEmpty()) setFolder(fromQt(p));
  });
  // The error-code overload keeps a failure to read the working folder from throwing out of the
  // constructor.
  std::error_code ec;
  setFolder(fs::current_path(ec));
}

void FileBrowser::fillPlaces() {
  const QIcon driveIcon = style()->standardIcon(QStyle::SP_DriveHDIcon);
  auto add = [&](const QString& text, const QString& path, const QIcon& icon) {
    // Skips empty paths, non-directories and paths already listed, so the first text given for a
    // path wins; a program folder equal to the home folder keeps the name Program folder.
    if (path.isEmpty() || !QFileInfo(path).isDir()) return;
    for (int i = 0; i < places_->count(); ++i)
      if (places_->itemData(i, kPathRole).toString() == path) return;
    places_->addItem(icon, text, QVariant());
    places_->setItemData(places_->count() - 1, path, kPathRole);
  };
  if (!programFolder_.empty())
    add(tr("Program folder"), toQt(programFolder_), style()->standardIcon(QStyle::SP_ComputerIcon));
  add(tr("Home"), QDir::homePath(), style()->standardIcon(QStyle::SP_DirHomeIcon));
  add(tr("File system (/)"), QDir::rootPath(), driveIcon);
  int volumes = 0;
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
    // The root was added just above; the checks below drop tmpfs, proc, sysfs and overlay mounts
    // and anything under /proc, /sys, /dev or /run.
    if (!v.isValid() || !v.isReady() || v.rootPath() == QDir::rootPath()) continue;
    const QString fs = QString::fromUtf8(v.fileSystemType());
    if (fs == QLatin1String("tmpfs") || fs == QLatin1String("proc") || fs == QLatin1String("sysfs") ||
        fs == QLatin1String("overlay") || v.rootPath().startsWith(QLatin1String("/proc")) ||
        v.rootPath().startsWith(QLatin1String("/sys")) || v.rootPath().startsWith(QLatin1String("/dev")) ||
        v.rootPath().startsWith(QLatin1String("/run")))
      continue;
    add(v.displayName() == v.rootPath() ? v.rootPath()
                                        : v.displayName() + QStringLiteral(" (") + v.rootPath() + ")",
        v.rootPath(), driveIcon);
    // At most eight volumes reach add, and the count rises even when add turns one down as a
    // duplicate.
    if (++volumes == 8) break;
  }
}

void FileBrowser::selectPlaceFor(const fs::path& folder) {
  // The place whose path is the longest prefix of the folder.
  const QString f = toQt(folder);
  // Example: with places / and /home/u, the folder /home/u/docs matches / (length 1) and /home/u/
  // (length 7), so /home/u wins. /home/user2 matches only /, because a slash is added before
  // comparing. With no match the current place stays as it was.
  int best = -1;
  int bestLength = -1;
  for (int i = 0; i < places_->count(); ++i) {
    QString p = places_->itemData(i, kPathRole).toString();
    const bool prefix = f == p || f.startsWith(p.endsWith(QLatin1Char('/')) ? p : p + QLatin1Char('/'));
    if (prefix && p.size() > bestLength) {
      best = i;
      bestLength = static_cast<int>(p.size());
    }
  }
  if (best >= 0) places_->setCurrentIndex(best);
}

void FileBrowser::setFolder(const fs::path& folder) {
  std::error_code ec;
  // weakly_canonical makes the path absolute and resolves dot segments and links in the parts that
  // exist. A failure or a non-directory leaves the browser untouched and emits nothing.
  fs::path f = fs::weakly_canonical(folder, ec);
  if (ec || !fs::is_directory(f, ec)) return;
  folder_ = f;
  path_->setText(toQt(folder_));
  selectPlaceFor(folder_);
  refresh();
  emit folderChanged(toQt(folder_));
}

void FileBrowser::setMask(const QString& mask) {
  // A blank or whitespace-only mask becomes *, so every file is listed.
  mask_ = mask.trimmed().isEmpty() ? QStringLiteral("*") : mask.trimmed();
  refresh();
}

void FileBrowser::refresh() {
  folders_->clear();
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  // The chain from the root down to the current folder, then the subfolders.
  std::vector<fs::path> chain;
  // Example: for /home/u the chain is /home/u, /home, /. The loop stops at the root, and the
  // parent_path check stops it on any path that is its own parent.
  for (fs::path p = folder_; !p.empty(); p = p.parent_path()) {
    chain.push_back(p);
    if (p == p.root_path() || p.parent_path() == p) break;
  }
  int depth = 0;
  // Walking backwards lists the root first, with two more spaces of indent each level: /, then
  // home, then u. The current folder becomes the current row, and its subfolders follow six spaces
  // in.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it, ++depth) {
    const QString name = it->has_filename() ? QString::fromStdString(it->filename().string()) : toQt(*it);
    auto* item = new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + name, folders_);
    item->setData(kPathRole, toQt(*it));
  }
  if (!chain.empty()) folders_->setCurrentRow(folders_->count() - 1);
  const QDir dir(toQt(folder_));
  for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
    auto* item = new QListWidgetItem(closed, QString(depth * 2, QLatin1Char(' ')) + sub, folders_);
    item->setData(kPathRole, dir.filePath(sub));
  }
  if (!files_) return;
  files_->clear();
  // Split on semicolons and whitespace, "*.pddl; *.txt" gives two name filters.
  const QStringList filters = mask_.split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
  for (const QString& name : dir.entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase)) {
    auto* item = new QListWidgetItem(name, files_);
    item->setData(kPathRole, dir.filePath(name));
  }
}

void FileBrowser::onFolderActivated(QListWidgetItem* item) {
  if (!item) return;
  const QString p = item->data(kPathRole).toString();
  // The list is rebuilt on a change of folder: not inside its own signal.
  if (!p.isEmpty())
    QMetaObject::invokeMethod(
        this, [this, p] { setFolder(fromQt(p)); }, Qt::QueuedConnection);
}

bool FileBrowser::eventFilter(QObject* watched, QEvent* event) {
  // Enter chooses the current file and is consumed; every other key and watched object goes on to
  // the default handling.
  if (watched == files_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && files_->currentItem()) {
      onFileChosen(files_->currentItem());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FileBrowser::onFileChosen(QListWidgetItem* item) {
  if (!item) return;
  emit fileChosen(item->data(kPathRole).toString());
}

}  // namespace quorvel
