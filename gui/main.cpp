// quorvel-gui: the desktop workbench.
//
// Start options (for demonstrations and screenshots; not shown in --help):
//   --load DOMAIN PROBLEM  load a domain file and a problem file at start
//   --screenshot FILE      after start-up, save a picture of the main window and quit
//   --open PANEL           show the panel of that name before the picture is taken
//   --show-help FILE       open a help file; the picture is then of the help window
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>

#include "gui_ports.h"
#include "help_window.h"
#include "main_form.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvel"));
  QApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION " (" QUORVEL_GIT_REVISION ")"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Quorvel: a workbench for case-based planning over PDDL."));
  parser.addHelpOption();
  parser.addVersionOption();
  QCommandLineOption load(QStringLiteral("load"));
  load.setFlags(QCommandLineOption::HiddenFromHelp);
  QCommandLineOption screenshot(QStringLiteral("screenshot"), QString(), QStringLiteral("FILE"));
  screenshot.setFlags(QCommandLineOption::HiddenFromHelp);
  QCommandLineOption open(QStringLiteral("open"), QString(), QStringLiteral("PANEL"));
  open.setFlags(QCommandLineOption::HiddenFromHelp);
  QCommandLineOption showHelp(QStringLiteral("show-help"), QString(), QStringLiteral("FILE"));
  showHelp.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(showHelp);
  parser.addOption(load);
  parser.addOption(screenshot);
  parser.addOption(open);
  parser.process(app);

  quorvel::QtMessages messages;
  quorvel::TMainForm form(messages);
  if (parser.isSet(load)) {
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

  if (parser.isSet(screenshot)) {
    const QString file = parser.value(screenshot);
    const QString panel = parser.value(open);
    const QString helpFile = parser.value(showHelp);
    QTimer::singleShot(300, &form, [&form, file, panel, helpFile] {
      // The refresh a window manager's activation would run.
      form.refreshOnActivation();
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
    });
  }
  return QApplication::exec();
}
