// quorvel-plot: draws the pictures of the command line without a display. The
// command line (which links no Qt) runs it:
//   quorvel-plot competence -o FILE.svg|.png [--in DATA]   the competence picture of
//        the case-base picture text (casebase/competence_picture.h) read from DATA
//        or from stdin
//   quorvel-plot profile -o FILE.svg|.png --before 5,4,3 [--after 5,3]
//        the h profile of a plan, before and after SQUIRE
//   quorvel-plot comparison -o FILE.svg|.png [--in DATA]   the time and steps of a
//        comparison table as grouped bars, from the comparison picture text
//        (experiments/comparison_picture.h) read from DATA or from stdin
//   quorvel-plot search -o FILE.svg|.png [--in DATA]   the progress of a search from
//        its trace text (shell/search_trace_text.h) read from DATA or from stdin
// Exit codes: 0 written, 2 wrong usage, 31 data refused, 32 the file not written.
#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QTextStream>
#include <QtCharts/QChartView>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "casebase/competence_picture.h"
#include "comparison_chart.h"
#include "experiments/comparison_picture.h"
#include "picture_dialog.h"
#include "picture_file.h"
#include "profile_chart.h"
#include "search_chart.h"
#include "shell/search_trace_text.h"

namespace {

enum Exit { kDone = 0, kUsage = 2, kRefused = 31, kNotWritten = 32 };

int say(const QString& text, int code) {
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  return code;
}

// "5,4,3" as numbers; false for anything else. An empty text is an empty profile.
bool readProfile(const QString& text, std::vector<int>& out) {
  out.clear();
  if (text.trimmed().isEmpty()) return true;
  for (const QString& part : text.split(QLatin1Char(','))) {
    bool ok = false;
    const int v = part.trimmed().toInt(&ok);
    if (!ok || v < 0) return false;
    out.push_back(v);
  }
  return true;
}

// Lays the picture out as it would be shown, without showing it.
int write(QWidget& picture, const QString& path) {
  picture.setAttribute(Qt::WA_DontShowOnScreen);
  picture.show();
  QApplication::processEvents();
  QString error;
  if (!quorvel::savePicture(picture, path, &error)) return say(error, kNotWritten);
  return kDone;
}

}  // namespace

// Qt's notes about the offscreen platform are no news to the user; real errors are.
static void quietHandler(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

int main(int argc, char** argv) {
  qInstallMessageHandler(quietHandler);
  // Without a display the pictures are drawn offscreen.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr &&
      std::getenv("QT_QPA_PLATFORM") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("quorvel-plot"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Draws Quorvel's pictures into .svg or .png files"));
  parser.addHelpOption();
  parser.addPositionalArgument(QStringLiteral("kind"),
                               QStringLiteral("competence, profile, comparison or search"));
  const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                  QStringLiteral("The picture file (.svg or .png)"), QStringLiteral("FILE"));
  const QCommandLineOption input(
      QStringLiteral("in"),
      QStringLiteral("competence, comparison, search: the picture text (default stdin)"),
      QStringLiteral("DATA"));
  const QCommandLineOption before(QStringLiteral("before"),
                                  QStringLiteral("profile: h after each step of the plan, comma-separated"),
                                  QStringLiteral("H"));
  const QCommandLineOption after(QStringLiteral("after"),
                                 QStringLiteral("profile: h after each step of the plan after SQUIRE"),
                                 QStringLiteral("H"));
  parser.addOptions({output, input, before, after});
  if (!parser.parse(QApplication::arguments())) return say(parser.errorText(), kUsage);
  if (parser.isSet(QStringLiteral("help"))) {
    std::fprintf(stdout, "%s", parser.helpText().toLocal8Bit().constData());
    return kDone;
  }
  const QStringList kind = parser.positionalArguments();
  if (kind.size() != 1 || !parser.isSet(output))
    return say(
        QStringLiteral("usage: quorvel-plot competence|profile|comparison|search -o FILE [options] (--help)"),
        kUsage);
  const QString path = parser.value(output);

  // The picture text of --in, or of stdin.
  auto readInput = [&](QByteArray& data) {
    QFile in;
    const bool opened = parser.isSet(input)
                            ? (in.setFileName(parser.value(input)), in.open(QIODevice::ReadOnly))
                            : in.open(stdin, QIODevice::ReadOnly);
    if (!opened) return false;
    data = in.readAll();
    return true;
  };
  if (kind[0] == QLatin1String("comparison")) {
    QByteArray data;
    if (!readInput(data)) return say(QStringLiteral("The picture data cannot be read"), kRefused);
    std::string error;
    const auto picture =
        quorvel::readComparisonPicture(std::string_view(data.constData(), data.size()), error);
    if (!picture)
      return say(QStringLiteral("The picture data is not one: ") + QString::fromStdString(error), kRefused);
    auto sheet = quorvel::makeComparisonSheet(*picture);
    return write(*sheet, path);
  }
  if (kind[0] == QLatin1String("search")) {
    QByteArray data;
    if (!readInput(data)) return say(QStringLiteral("The picture data cannot be read"), kRefused);
    std::string error;
    const auto trace = quorvel::readSearchTrace(std::string_view(data.constData(), data.size()), error);
    if (!trace)
      return say(QStringLiteral("The picture data is not a search trace: ") + QString::fromStdString(error),
                 kRefused);
    QChartView view(quorvel::makeSearchProgressChart(*trace).release());
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(900, 560);
    return write(view, path);
  }
  if (kind[0] == QLatin1String("competence")) {
    QByteArray data;
    if (!readInput(data)) return say(QStringLiteral("The picture data cannot be read"), kRefused);
    std::string error;
    const auto picture =
        quorvel::readCompetencePicture(std::string_view(data.constData(), data.size()), error);
    if (!picture)
      return say(QStringLiteral("The picture data is not one: ") + QString::fromStdString(error), kRefused);
    auto sheet = quorvel::makeCompetenceSheet(*picture);
    return write(*sheet, path);
  }
  if (kind[0] == QLatin1String("profile")) {
    std::vector<int> h, refined;
    if (!readProfile(parser.value(before), h) || !readProfile(parser.value(after), refined))
      return say(QStringLiteral("--before and --after take whole numbers from 0, comma-separated"), kUsage);
    QChartView view(quorvel::makeHProfileChart(h, refined).release());
    view.setRenderHint(QPainter::Antialiasing);
    view.resize(900, 560);
    return write(view, path);
  }
  return say(
      QStringLiteral("The kind of picture is competence, profile, comparison or search, not ") + kind[0],
      kUsage);
}
