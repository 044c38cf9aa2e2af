/*
 * savePicture picks the format from the lower-cased suffix and writes through a QSaveFile, so the
 * target only changes on commit. For SVG it renders the widget into a QSvgGenerator whose view box
 * is the widget's size. For PNG it renders the widget onto a white ARGB image and saves that.
 * Every failure returns through fail, which fills error when given.
 */
#include "picture_file.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <QWidget>

namespace quorvel {

namespace {
bool fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}
}  // namespace

bool savePicture(QWidget& picture, const QString& path, QString* error) {
  // The suffix is compared in lower case, so ".PNG" counts as PNG.
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
    return fail(error, QObject::tr("A picture is saved as .png or .svg, not as \"%1\"").arg(path));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return fail(error, QObject::tr("%1 cannot be written").arg(path));
  const QSize size = picture.size();
  if (suffix == QLatin1String("svg")) {
    QSvgGenerator svg;
    svg.setOutputDevice(&file);
    svg.setSize(size);
    // 96 dots an inch: the size a browser shows an SVG at, one pixel a point.
    svg.setResolution(96);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(picture.windowTitle());
    QPainter painter(&svg);
    // The painter ends when the block closes, which finishes the SVG before the commit.
    picture.render(&painter);
  } else {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.render(&painter);
    // The painter is ended before saving, so the image holds the finished drawing.
    painter.end();
    if (!image.save(&file, "PNG")) {
      // Cancelling discards the partial output and leaves any existing file untouched.
      file.cancelWriting();
      return fail(error, QObject::tr("%1 cannot be written").arg(path));
    }
  }
  if (!file.commit()) return fail(error, QObject::tr("%1 cannot be written").arg(path));
  return true;
}

}  // namespace quorvel
