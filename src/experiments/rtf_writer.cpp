/*
 * Builds rich text. rtfEscape turns UTF-8 into RTF-safe ASCII, RtfWriter gathers styled paragraphs
 * into a body, and document wraps that body in a header that declares the one font and its size.
 * setStyle emits control words only when bold or underline actually changes, so repeating the
 * current style adds nothing.
 */
#include "experiments/rtf_writer.h"

#include <cstdint>

namespace quorvel {

namespace {

void appendUnicode(std::string& out, std::uint32_t cp) {
  // \uN takes a signed 16-bit number; "?" is what readers without Unicode show.
  auto unit = [&](std::uint32_t u) {
    const int value = u > 0x7FFF ? static_cast<int>(u) - 0x10000 : static_cast<int>(u);
    out += "\\u" + std::to_string(value) + "?";
  };
  // A code point above U+FFFF is written as a UTF-16 surrogate pair. For U+1F600 the offset 0xF600
  // gives the units 0xD83D and 0xDE00, each then written as a negative number.
  if (cp > 0xFFFF) {
    cp -= 0x10000;
    unit(0xD800 + (cp >> 10));
    unit(0xDC00 + (cp & 0x3FF));
  } else {
    unit(cp);
  }
}

}  // namespace

std::string rtfEscape(std::string_view s) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c == '\t') {
      out += "\\tab ";
      ++i;
    } else if (c == '\n') {
      out += "\\line ";
      ++i;
    } else if (c == '\r') {
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else {
      // The lead byte sets the sequence length. Bytes 0x80 to 0xC1 and 0xF5 upward get 0 and fall
      // through to the byte escape.
      std::size_t len = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
      std::uint32_t cp = len == 4 ? c & 0x07u : len == 3 ? c & 0x0Fu : c & 0x1Fu;
      bool valid = len > 0 && i + len <= s.size();
      for (std::size_t k = 1; valid && k < len; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        valid = (cc & 0xC0) == 0x80;
        cp = (cp << 6) | (cc & 0x3Fu);
      }
      // Sequences that are cut short or broken, surrogate code points, and values past U+10FFFF
      // are escaped one byte at a time; reading resumes at the next byte.
      if (valid && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
        appendUnicode(out, cp);
        i += len;
      } else {
        // A byte that is no part of UTF-8: as a byte of the ANSI code page.
        out += "\\'";
        out += hex[c >> 4];
        out += hex[c & 15];
        ++i;
      }
    }
  }
  return out;
}

RtfWriter::RtfWriter(std::string fontName, int halfPoints)
    : fontName_(std::move(fontName)), halfPoints_(halfPoints) {}

void RtfWriter::setStyle(bool bold, bool underline) {
  if (bold != bold_) body_ += bold ? "\\b " : "\\b0 ";
  if (underline != underline_) body_ += underline ? "\\ul " : "\\ulnone ";
  bold_ = bold;
  underline_ = underline;
}

void RtfWriter::write(std::string_view text) {
  std::size_t start = 0;
  // Each "\n" becomes a \par. Text after the last "\n" stays open in the current paragraph, so a
  // later write continues it.
  while (start <= text.size()) {
    const std::size_t nl = text.find('\n', start);
    const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    body_ += rtfEscape(text.substr(start, end - start));
    if (nl == std::string_view::npos) break;
    endParagraph();
    start = nl + 1;
  }
}

void RtfWriter::endParagraph() { body_ += "\\par\n"; }

std::string RtfWriter::document() const {
  return "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fmodern\\fprq1\\fcharset0 " +
         rtfEscape(fontName_) + ";}}\n\\pard\\plain\\f0\\fs" + std::to_string(halfPoints_) + " " + body_ +
         "}\n";
}

}  // namespace quorvel
