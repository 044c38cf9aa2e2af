// quorvel-gui: the desktop workbench.
//
// Start options (for demonstrations and screenshots; not shown in --help):
//   --load DOMAIN PROBLEM  load a domain file and a problem file at start
//   --screenshot FILE      after start-up, save a picture of the main window and quit
//   --open PANEL           show the panel of that name before the picture is taken
//   --show-help FILE       open a help file; the picture is then of the help window
//   --run                  open the planning panel and run the loaded problem; with
//                          --screenshot the picture is taken while the result is shown,
//                          and every message box is closed by the program (No to questions)
//   --dump-object-names FILE  write every named widget of every window (its path of
//                          object names, its Qt class and its caption) to FILE and quit
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <string>

#include "command_runner.h"
#include "file_browser.h"
#include "gui_ports.h"
#include "help_window.h"
#include "load_domain.h"
#include "load_prob.h"
#include "main_form.h"
#include "ports/version.h"
#include "shell/data_folder.h"
#include "shell/workspace.h"

namespace {

namespace fs = std::filesystem;

// The user's data folder: quorvel in the platform's data location
// (~/.local/share/quorvel, or below $XDG_DATA_HOME); empty when there is none.
fs::path userDataFolder() {
  const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (base.isEmpty()) return {};
  return fs::path(base.toStdString()) / "quorvel";
}

// Chooses a file in a dialog's file list as a click would, after checking that the
// list shows it. Returns an empty text or what went wrong.
template <class Dialog>
std::string chooseListed(Dialog* dialog, const QString& name) {
  auto* list = dialog->template findChild<QListWidget*>(QStringLiteral("FileListBox1"));
  if (!list || list->findItems(name, Qt::MatchExactly).isEmpty())
    return name.toStdString() + " is not listed in " + dialog->browser()->folder().string();
  dialog->chooseFile(dialog->browser()->folder() / name.toStdString());
  if (!dialog->loadButton()->isEnabled()) return name.toStdString() + " could not be loaded";
  dialog->loadButton()->click();
  return {};
}

// --check-install: the domain and the problem through their dialogs.
int checkInstall(quorvel::MainWindow& form, const QString& domain, const QString& problem) {
  std::printf("data folder: %s\n", form.programFolder().c_str());
  form.refreshOnActivation();
  form.commandRunner()->waitUntilIdle();
  quorvel::LoadDomainDialog* domainDialog = form.loadDomainDialog();
  domainDialog->show();
  std::printf("domain dialog: %s\n", domainDialog->browser()->folder().c_str());
  std::string error = chooseListed(domainDialog, domain);
  if (error.empty()) {
    quorvel::LoadProblemDialog* problemDialog = form.loadProbDialog();
    problemDialog->show();
    std::printf("problem dialog: %s\n", problemDialog->browser()->folder().c_str());
    error = chooseListed(problemDialog, problem);
  }
  if (error.empty()) {
    form.refreshOnActivation();
    form.commandRunner()->waitUntilIdle(600 * 1000);
    const quorvel::Workspace& ws = form.workspace();
    if (!ws.domain.loaded() || !ws.problem.loaded() || !ws.grounding.preprocessDone)
      error = "the problem was not loaded and preprocessed";
  }
  if (!error.empty()) {
    std::fprintf(stderr, "check-install: %s\n", error.c_str());
    return 1;
  }
  std::printf("loaded and preprocessed: %s, %s\n", qPrintable(domain), qPrintable(problem));
  return 0;
}

// --dump-object-names: one line a named widget, "path<TAB>Qt class<TAB>caption", sorted,
// so that two builds' windows can be compared line by line.
int dumpObjectNames(const QString& file) {
  QStringList lines;
  for (QWidget* w : QApplication::allWidgets()) {
    if (w->objectName().isEmpty()) continue;
    QString path = w->objectName();
    for (QObject* p = w->parent(); p; p = p->parent()) path = p->objectName() + QLatin1Char('/') + path;
    const QMetaObject* meta = w->metaObject();
    while (meta && !QString::fromLatin1(meta->className()).startsWith(QLatin1Char('Q')))
      meta = meta->superClass();
    QString caption = w->isWindow() ? w->windowTitle() : QString();
    for (const char* property : {"text", "title"})
      if (const QVariant v = w->property(property); v.typeId() == QMetaType::QString) caption = v.toString();
    lines << path + QLatin1Char('\t') + QString::fromLatin1(meta ? meta->className() : "") +
                 QLatin1Char('\t') + caption.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
  }
  lines.sort();
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) {
    std::fprintf(stderr, "could not write %s\n", qPrintable(file));
    return 1;
  }
  out.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
  return 0;
}

// The start options; all but --help and --version are hidden from --help.
struct StartOptions {
  QCommandLineOption load{QStringLiteral("load")};
  QCommandLineOption screenshot{QStringLiteral("screenshot"), QString(), QStringLiteral("FILE")};
  QCommandLineOption open{QStringLiteral("open"), QString(), QStringLiteral("PANEL")};
  QCommandLineOption showHelp{QStringLiteral("show-help"), QString(), QStringLiteral("FILE")};
  QCommandLineOption run{QStringLiteral("run")};
  QCommandLineOption checkInstall{QStringLiteral("check-install")};
  QCommandLineOption dumpNames{QStringLiteral("dump-object-names"), QString(), QStringLiteral("FILE")};

  void addTo(QCommandLineParser& parser) {
    for (QCommandLineOption* option :
         {&showHelp, &load, &screenshot, &open, &run, &checkInstall, &dumpNames}) {
      option->setFlags(QCommandLineOption::HiddenFromHelp);
      parser.addOption(*option);
    }
  }
};

// Tells the user that the data folder cannot be used: on the error stream, and in a
// message box unless the program was started for a picture or a check, where nobody
// is there to close it.
void reportDataFolder(const quorvel::DataFolder& data, const QCommandLineParser& parser,
                      const StartOptions& o, quorvel::QtMessages& messages, quorvel::MainWindow& form) {
  if (data.error.empty()) return;
  const std::string text = "The data folder cannot be used: " + data.error + "\nThe installed examples in " +
                           data.folder.string() + " are opened read-only; save into a folder of your own.";
  std::fprintf(stderr, "%s\n", text.c_str());
  if (!parser.isSet(o.screenshot) && !parser.isSet(o.run) && !parser.isSet(o.checkInstall) &&
      !parser.isSet(o.dumpNames))
    QTimer::singleShot(0, &form, [&messages, text] { messages.show(text); });
}

// --check-install DOMAIN PROBLEM.
int runCheckInstall(quorvel::MainWindow& form, const QStringList& files) {
  if (files.size() != 2) {
    std::fprintf(stderr, "--check-install needs a domain file name and a problem file name\n");
    return 2;
  }
  form.show();
  QTimer::singleShot(300, &form,
                     [&form, files] { QApplication::exit(checkInstall(form, files[0], files[1])); });
  return QApplication::exec();
}

// --dump-object-names FILE, after the first refresh.
int runDumpObjectNames(quorvel::MainWindow& form, const QString& file) {
  form.show();
  QTimer::singleShot(300, &form, [&form, file] {
    form.refreshOnActivation();
    form.commandRunner()->waitUntilIdle();
    QApplication::exit(dumpObjectNames(file));
  });
  return QApplication::exec();
}

// The picture of --run: the main window with the solution's message box over it.
// Without a window manager the box has no frame of its own: one is drawn.
bool savePictureWithBox(quorvel::MainWindow& form, QMessageBox* box, const QString& file) {
  QPixmap picture = form.grab();
  QPainter painter(&picture);
  const QRect where(box->frameGeometry().topLeft() - form.geometry().topLeft(), box->size());
  painter.fillRect(where.translated(5, 5), QColor(0, 0, 0, 70));
  painter.drawPixmap(where.topLeft(), box->grab());
  painter.setPen(QColor(44, 74, 120));
  painter.drawRect(where.adjusted(0, 0, -1, -1));
  painter.end();
  const bool saved = picture.save(file);
  if (!saved) std::fprintf(stderr, "could not save %s\n", qPrintable(file));
  return saved;
}

// --run [--screenshot FILE]: opens the planning panel and runs the loaded problem.
void planAtStart(quorvel::MainWindow& form, const QString& file) {
  form.refreshOnActivation();
  form.commandRunner()->waitUntilIdle();
  form.openPlanningPanel();
  bool saved = false;
  // Message boxes are answered from here: the result is pictured with the
  // window behind it, questions are answered No, the rest is closed.
  QTimer answer;
  answer.setInterval(100);
  QObject::connect(&answer, &QTimer::timeout, &form, [&form, &saved, file] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    if (!file.isEmpty() && !saved && box->text().contains(QStringLiteral("SOLUTION:")))
      saved = savePictureWithBox(form, box, file);
    if (file.isEmpty()) return;  // without a picture to take, the user answers
    box->done(box->standardButtons().testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok);
  });
  answer.start();
  form.planningPanel()->run();
  form.commandRunner()->waitUntilIdle(24 * 3600 * 1000);
  answer.stop();
  if (file.isEmpty()) return;
  QApplication::exit(saved ? 0 : 1);
}

// --screenshot FILE [--open PANEL] [--show-help FILE]: a picture of the main window,
// or of the help window, after the first refresh.
void takeScreenshot(quorvel::MainWindow& form, const QString& file, const QString& panel,
                    const QString& helpFile) {
  // The refresh a window manager's activation would run.
  form.refreshOnActivation();
  form.commandRunner()->waitUntilIdle();
  if (!panel.isEmpty()) {
    if (QWidget* w = form.findChild<QWidget*>(panel)) {
      w->show();
      w->raise();
    }
  }
  QWidget* target = &form;
  if (!helpFile.isEmpty()) {
    if (!form.showHelp(helpFile)) {
      QApplication::exit(1);
      return;
    }
    target = form.helpWindow();
  }
  QTimer::singleShot(300, &form, [target, file] {
    const bool saved = target->grab().save(file);
    if (!saved) std::fprintf(stderr, "could not save %s\n", qPrintable(file));
    QApplication::exit(saved ? 0 : 1);
  });
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvel"));
  QApplication::setApplicationVersion(QStringLiteral("%1 (%2)").arg(
      QString::fromLatin1(quorvel::programVersion()), QString::fromLatin1(quorvel::gitRevision())));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Quorvel: a workbench for case-based planning over PDDL."));
  parser.addHelpOption();
  parser.addVersionOption();
  StartOptions o;
  o.addTo(parser);
  parser.process(app);

  const quorvel::DataFolder data = quorvel::chooseDataFolder(
      fs::path(QCoreApplication::applicationDirPath().toStdString()), userDataFolder());
  quorvel::QtMessages messages;
  quorvel::MainFormOptions options;
  options.programFolder = data.folder;
  quorvel::MainWindow form(messages, options);
  reportDataFolder(data, parser, o, messages, form);
  if (parser.isSet(o.checkInstall)) return runCheckInstall(form, parser.positionalArguments());
  if (parser.isSet(o.dumpNames)) return runDumpObjectNames(form, parser.value(o.dumpNames));
  if (parser.isSet(o.load)) {
    const QStringList files = parser.positionalArguments();
    if (files.size() != 2) {
      std::fprintf(stderr, "--load needs a domain file and a problem file\n");
      return 2;
    }
    if (!form.loadFiles(files[0].toStdString(), files[1].toStdString())) {
      std::fprintf(stderr, "the files could not be loaded\n");
      return 31;
    }
  }
  form.show();
  form.activateWindow();

  const QString file = parser.value(o.screenshot);
  if (parser.isSet(o.run)) {
    QTimer::singleShot(300, &form, [&form, file] { planAtStart(form, file); });
  } else if (parser.isSet(o.screenshot)) {
    const QString panel = parser.value(o.open);
    const QString helpFile = parser.value(o.showHelp);
    QTimer::singleShot(300, &form,
                       [&form, file, panel, helpFile] { takeScreenshot(form, file, panel, helpFile); });
  }
  return QApplication::exec();
}
