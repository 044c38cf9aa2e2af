/*
 * Checks that readRtf turns RTF text into paragraphs, each carrying its alignment, indents,
 * spacing and runs of text that share one character style. Destination groups, escapes, Unicode
 * fallbacks, colour tables and damaged input are covered, along with readRtfFile's report when a
 * file cannot be opened. Each check reads text through the helper and then inspects paragraphs,
 * runs and styles.
 */
#include "shell/rtf_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quorvel {
namespace {

// A failed read is recorded with the reader's error, but the document is still returned so the
// test can go on.
RtfDocument read(const std::string& text) {
  RtfResult r = readRtf(text);
  EXPECT_TRUE(r.ok) << r.error;
  return r.document;
}

TEST(RtfReader, ParagraphsAndCharacterStyles) {
  // \qc centres the paragraph, \fs gives the size in half points, and \par ends a paragraph.
  const RtfDocument d = read(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n"
      "\\pard\\qc\\fs36\\b Help Title\\b0\\par\n"
      "\\pard\\fs20 Plain {\\i italic} and \\ul under\\ulnone  again.\\par\n"
      "}");
  ASSERT_EQ(d.paragraphs.size(), 2u);

  const RtfParagraph& title = d.paragraphs[0];
  EXPECT_EQ(title.align, RtfAlign::Centre);
  ASSERT_EQ(title.runs.size(), 1u);
  EXPECT_EQ(title.runs[0].text, "Help Title");
  EXPECT_TRUE(title.runs[0].style.bold);
  EXPECT_EQ(title.runs[0].style.halfPoints, 36);

  const RtfParagraph& body = d.paragraphs[1];
  EXPECT_EQ(body.align, RtfAlign::Left);  // \pard resets the alignment
  EXPECT_EQ(body.text(), "Plain italic and under again.");
  // A new run starts at each style change, which gives five runs here, while text() joins them
  // back together.
  ASSERT_EQ(body.runs.size(), 5u);
  EXPECT_EQ(body.runs[0].text, "Plain ");
  EXPECT_FALSE(body.runs[0].style.bold);
  EXPECT_EQ(body.runs[0].style.halfPoints, 20);
  EXPECT_EQ(body.runs[1].text, "italic");
  EXPECT_TRUE(body.runs[1].style.italic);
  // The group ends the italics again.
  EXPECT_EQ(body.runs[2].text, " and ");
  EXPECT_FALSE(body.runs[2].style.italic);
  EXPECT_EQ(body.runs[3].text, "under");
  EXPECT_TRUE(body.runs[3].style.underline);
  // The blank after \ulnone delimits the control word; the second one is text.
  EXPECT_EQ(body.runs[4].text, " again.");
}

TEST(RtfReader, FontTableAndInfoAreNotText) {
  // The font table, info, \* and stylesheet groups are skipped, so only "Body" is left as text.
  const RtfDocument d = read(
      "{\\rtf1{\\fonttbl{\\f0 Times;}{\\f1 Courier;}}{\\info{\\title Secret}{\\author Me}}"
      "{\\*\\generator Tool 1.0;}{\\stylesheet{\\s0 Normal;}}Body\\par}");
  ASSERT_EQ(d.paragraphs.size(), 1u);
  EXPECT_EQ(d.paragraphs[0].text(), "Body");
}

TEST(RtfReader, EscapesAndSpecialCharacters) {
  const RtfDocument d =
      read("{\\rtf1 a\\{b\\}c\\\\d\\tab e\\line f \\'e9\\'93x\\'94 \\u8364?\\emdash\\bullet\\~g\\par}");
  ASSERT_EQ(d.paragraphs.size(), 1u);
  EXPECT_EQ(d.paragraphs[0].text(),
            "a{b}c\\d\te\nf \xC3\xA9\xE2\x80\x9Cx\xE2\x80\x9D \xE2\x82\xAC\xE2\x80\x94\xE2\x80\xA2\xC2\xA0g");
}

TEST(RtfReader, UnicodeFallbackCountFollowsUc) {
  // \uc2 : two fallback characters follow each \u and are dropped.
  const RtfDocument d = read("{\\rtf1\\uc2 A\\u233??B\\uc0\\u233 C\\par}");
  ASSERT_EQ(d.paragraphs.size(), 1u);
  EXPECT_EQ(d.paragraphs[0].text(),
            "A\xC3\xA9"
            "B\xC3\xA9"
            "C");
}

TEST(RtfReader, ColourTableAndIndents) {
  const RtfDocument d = read(
      "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}"
      "\\pard\\li720\\fi-360\\sb120\\sa60\\cf2 navy\\cf0  plain\\cf1 red\\par}");
  ASSERT_EQ(d.paragraphs.size(), 1u);
  const RtfParagraph& p = d.paragraphs[0];
  EXPECT_EQ(p.leftIndent, 720);
  EXPECT_EQ(p.firstIndent, -360);
  EXPECT_EQ(p.spaceBefore, 120);
  EXPECT_EQ(p.spaceAfter, 60);
  ASSERT_EQ(p.runs.size(), 3u);
  EXPECT_FALSE(p.runs[0].style.defaultColour);
  EXPECT_EQ(p.runs[0].style.colour, 0x000080u);
  EXPECT_TRUE(p.runs[1].style.defaultColour);
  EXPECT_EQ(p.runs[2].style.colour, 0xFF0000u);
}

TEST(RtfReader, EmptyParagraphsAreKeptAndALastOpenParagraphIsFlushed) {
  // The doubled \par gives a paragraph with no runs. "three" has no \par but is still kept when
  // the input ends.
  const RtfDocument d = read("{\\rtf1 one\\par\\par three}");
  ASSERT_EQ(d.paragraphs.size(), 3u);
  EXPECT_EQ(d.paragraphs[0].text(), "one");
  EXPECT_TRUE(d.paragraphs[1].runs.empty());
  EXPECT_EQ(d.paragraphs[2].text(), "three");
}

TEST(RtfReader, BoldWithParameterZeroSwitchesOffAndPlainResets) {
  // \b0 turns bold off and leaves italic on, while \plain resets the style to RtfStyle{}, dropping
  // the \fs40 too.
  const RtfDocument d = read("{\\rtf1\\b\\i\\fs40 x\\b0 y\\plain z\\par}");
  const auto& runs = d.paragraphs.at(0).runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_TRUE(runs[0].style.bold);
  EXPECT_FALSE(runs[1].style.bold);
  EXPECT_TRUE(runs[1].style.italic);
  EXPECT_EQ(runs[2].style, RtfStyle{});
}

TEST(RtfReader, RefusesTextThatIsNotRtf) {
  // Empty text, plain text, a cut-off header and a group that does not start with \rtf are all
  // refused with an error.
  for (const char* text : {"", "plain text", "{\\rt", "{\\pard hello}"}) {
    RtfResult r = readRtf(text);
    EXPECT_FALSE(r.ok) << text;
    EXPECT_FALSE(r.error.empty());
  }
}

TEST(RtfReader, DamagedInputGivesTextWithoutCrashing) {
  // Unclosed groups, extra closing braces, a trailing backslash, bad hex, overflowing numbers and
  // overlong control words must all still read as ok.
  const char* damaged[] = {
      "{\\rtf1 unclosed {group {deeper",
      "{\\rtf1 too many }}}} closes\\par}",
      "{\\rtf1 trailing backslash \\",
      "{\\rtf1 bad hex \\'zz and \\'4",
      "{\\rtf1 huge \\fs99999999999999999999 number\\u-99999999999 x}",
      "{\\rtf1 \\verylongcontrolwordthatgoesonandonandonandonandonandonandon text}",
  };
  for (const char* text : damaged) {
    RtfResult r = readRtf(text);
    EXPECT_TRUE(r.ok) << text;
  }
  // The extra '}' marks are dropped but the blanks on either side stay, which is why two spaces
  // remain. Text after the braces is still read.
  EXPECT_EQ(readRtf("{\\rtf1 too many }}}} closes\\par}").document.paragraphs.at(0).text(),
            "too many  closes");
}

TEST(RtfReader, FileThatCannotBeOpenedNamesThePath) {
  const auto missing = std::filesystem::temp_directory_path() / "quorvel-no-such-help.rtf";
  RtfResult r = readRtfFile(missing);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("Cannot open file"), std::string::npos);
  EXPECT_NE(r.error.find(missing.string()), std::string::npos);

  const auto present = std::filesystem::temp_directory_path() / "quorvel-rtf-reader-test.rtf";
  { std::ofstream(present) << "{\\rtf1 Hello\\par}"; }
  r = readRtfFile(present);
  // The file is removed before the result is asserted, so a failing check does not leave it
  // behind.
  std::filesystem::remove(present);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.document.paragraphs.at(0).text(), "Hello");
}

}  // namespace
}  // namespace quorvel
