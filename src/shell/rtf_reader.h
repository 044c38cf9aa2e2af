#pragma once
// A small reader for the rich text of the help files and reports: paragraphs of
// styled runs (bold, italic, underline, font size, colour) with alignment and
// indents. It understands the common control words and skips the rest, so any
// ordinary RTF file gives readable text; it never fails on damaged input beyond
// refusing a text that is not RTF at all.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct RtfStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int halfPoints = 24;        // \fsN: font size in half points (24 = 12 pt)
  std::uint32_t colour = 0;   // 0xRRGGBB
  bool defaultColour = true;  // true: the text colour of the viewer
  bool operator==(const RtfStyle&) const = default;
};

struct RtfRun {
  std::string text;  // UTF-8; "\t" for a tab, "\n" for a line break inside the paragraph
  RtfStyle style;
};

enum class RtfAlign { Left, Centre, Right, Justify };

struct RtfParagraph {
  std::vector<RtfRun> runs;
  RtfAlign align = RtfAlign::Left;
  int leftIndent = 0;   // twips (1/1440 inch)
  int firstIndent = 0;  // twips, relative to leftIndent; negative for a hanging indent
  int spaceBefore = 0;  // twips
  int spaceAfter = 0;   // twips
  // The paragraph's text without styles.
  std::string text() const;
};

struct RtfDocument {
  std::vector<RtfParagraph> paragraphs;
};

struct RtfResult {
  bool ok = false;
  std::string error;  // why the text was refused
  RtfDocument document;
};

// Reads an RTF text. Refused only when it does not begin with "{\rtf".
RtfResult readRtf(std::string_view text);

// Reads an RTF file; a file that cannot be opened gives
// `Cannot open file "<path>". <reason>` as the error.
RtfResult readRtfFile(const std::filesystem::path& path);

}  // namespace quorvel
