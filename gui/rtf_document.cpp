/*
 * Converts an RtfDocument's paragraphs and styled runs into blocks and character formats of a
 * QTextDocument, replacing what it held. Paragraph spacing and indents arrive in twips and are
 * turned into pixels; font size arrives in half points.
 */
#include "rtf_document.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace quorvel {
namespace {

// Twips (1/1440 inch) to the document's pixels at 96 per inch.
qreal pixels(int twips) { return twips / 15.0; }

// Left and any value not listed fall through to AlignLeft.
Qt::Alignment alignment(RtfAlign a) {
  switch (a) {
    case RtfAlign::Centre:
      return Qt::AlignHCenter;
    case RtfAlign::Right:
      return Qt::AlignRight;
    case RtfAlign::Justify:
      return Qt::AlignJustify;
    case RtfAlign::Left:
      break;
  }
  return Qt::AlignLeft;
}

}  // namespace

// Example: a leftIndent of 720 twips (half an inch) becomes 48 pixels.
void fillTextDocument(const RtfDocument& doc, QTextDocument& target) {
  target.clear();
  QTextCursor cursor(&target);
  bool first = true;
  for (const RtfParagraph& para : doc.paragraphs) {
    QTextBlockFormat block;
    block.setAlignment(alignment(para.align));
    block.setLeftMargin(pixels(para.leftIndent));
    block.setTextIndent(pixels(para.firstIndent));
    block.setTopMargin(pixels(para.spaceBefore));
    block.setBottomMargin(pixels(para.spaceAfter));
    // clear() leaves one empty block; the first paragraph reuses it, otherwise the document would
    // start with a blank block.
    if (first) {
      cursor.setBlockFormat(block);
      first = false;
    } else {
      cursor.insertBlock(block);
    }
    for (const RtfRun& run : para.runs) {
      QTextCharFormat f;
      f.setFontWeight(run.style.bold ? QFont::Bold : QFont::Normal);
      f.setFontItalic(run.style.italic);
      f.setFontUnderline(run.style.underline);
      // A halfPoints of 24 gives a 12-point font.
      f.setFontPointSize(run.style.halfPoints / 2.0);
      // A run with the default colour sets no foreground, so it keeps the document's text colour.
      if (!run.style.defaultColour) f.setForeground(QColor(QRgb(run.style.colour)));
      QString text = QString::fromUtf8(run.text.data(), static_cast<qsizetype>(run.text.size()));
      // insertText would start a new block at each newline; a line separator keeps the break
      // inside this paragraph and its format.
      text.replace(QLatin1Char('\n'), QChar::LineSeparator);
      cursor.insertText(text, f);
    }
  }
}

}  // namespace quorvel
