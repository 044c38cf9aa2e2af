#pragma once
// A small writer of rich text (RTF 1.x) for the comparison report: paragraphs of
// runs in one font, bold and underline switched on and off as the text goes. The
// text is UTF-8; what is not plain ASCII is written as \u escapes, so that word
// processors show it whatever their code page. The reader beside the help window
// (shell/rtf_reader.h) reads it back.
#include <string>
#include <string_view>

namespace quorvel {

class RtfWriter {
 public:
  // The document's one font; halfPoints is its size (20 = 10 pt). A monospaced
  // family is declared, so that a reader without the font takes another fixed-width one.
  explicit RtfWriter(std::string fontName = "Courier New", int halfPoints = 20);

  void setStyle(bool bold, bool underline);
  // Appends text; a "\n" in it ends the paragraph.
  void write(std::string_view utf8);
  void endParagraph();
  // The complete document.
  std::string document() const;

 private:
  std::string fontName_;
  int halfPoints_;
  std::string body_;
  bool bold_ = false;
  bool underline_ = false;
};

// A whole text escaped for RTF (no styles), exposed for the tests.
std::string rtfEscape(std::string_view utf8);

}  // namespace quorvel
