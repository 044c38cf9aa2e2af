#pragma once
// Saving a picture (any widget, usually a chart view) as PNG or SVG, chosen by the
// file's suffix. The file is replaced only once the new picture is completely written.
#include <QString>

class QWidget;

namespace quorvel {

// False, with the reason in `error`, for a suffix other than .png and .svg or a file
// that cannot be written.
bool savePicture(QWidget& picture, const QString& path, QString* error = nullptr);

}  // namespace quorvel
