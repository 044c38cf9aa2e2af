#pragma once
// The help window (objectName "THW", "Help Window", titled "Help Files"): a read-only rich-text view of one
// help file of the HELP folder below the program's folder.
#include <QWidget>
#include <filesystem>
#include <memory>

class QTextEdit;

namespace Ui {
class THW;
}

namespace quorvel {

class Messages;

class HelpWindow final : public QWidget {
  Q_OBJECT
 public:
  HelpWindow(Messages& messages, QWidget* parent = nullptr);
  ~HelpWindow() override;
  // Loads the file and shows the window in front. A file that cannot be opened or
  // read gives an error box and the window is not shown; returns false then.
  bool showFile(const std::filesystem::path& path);
  QTextEdit* view() const;

 private:
  std::unique_ptr<Ui::THW> ui_;
  Messages& messages_;
};

// The path of a help file: HELP/<name> below the program's folder.
std::filesystem::path helpFilePath(const std::filesystem::path& programFolder, const std::string& name);

}  // namespace quorvel
