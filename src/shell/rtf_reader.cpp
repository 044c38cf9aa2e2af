#include "shell/rtf_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace quorvel {
namespace {

// Windows-1252 code points of the bytes 0x80..0x9F (0 where the code page has none).
constexpr char32_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Encodes one code point as one to four UTF-8 bytes, chosen by range. For example, U+2014 falls
// under 0x10000 and gives 0xE2 0x80 0x94. Values from 0x110000 up append nothing.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x110000) {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Only bytes 0x80..0x9F go through the table, and a 0 entry there gives '?'. Every other byte is
// used as the code point of the same value, e.g. 0xE9 gives U+00E9.
char32_t fromCp1252(unsigned byte) {
  if (byte >= 0x80 && byte < 0xA0) {
    char32_t c = kCp1252High[byte - 0x80];
    return c == 0 ? U'?' : c;
  }
  return byte;
}

// Returns -1 for a non-hex character; callers check both digits for this before combining them.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// What a group is doing with its text.
enum class Dest { Text, Skip, ColourTable };

struct GroupState {
  RtfStyle style;
  Dest dest = Dest::Text;
  int unicodeSkip = 1;  // \ucN: characters that stand in for a \u character
};

// Reset only by \pard and copied into each paragraph when it is flushed.
struct ParaProps {
  RtfAlign align = RtfAlign::Left;
  int leftIndent = 0, firstIndent = 0, spaceBefore = 0, spaceAfter = 0;
};

// Destinations whose text is not part of the document.
bool isSkippedDestination(std::string_view word) {
  // Any of these words sets the group's destination to Skip. Nested groups copy that destination,
  // so everything inside stays hidden until the group closes.
  static constexpr std::string_view kSkipped[] = {"fonttbl",   "stylesheet",
                                                  "info",      "pict",
                                                  "object",    "header",
                                                  "footer",    "headerl",
                                                  "headerr",   "footerl",
                                                  "footerr",   "footnote",
                                                  "listtable", "listoverridetable",
                                                  "revtbl",    "rsidtbl",
                                                  "generator", "xmlnstbl",
                                                  "themedata", "colorschememapping",
                                                  "datastore", "latentstyles",
                                                  "pgdsctbl",  "filetbl",
                                                  "fldinst",   "bkmkstart",
                                                  "bkmkend"};
  for (auto s : kSkipped)
    if (s == word) return true;
  return false;
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  // The bottom stack entry is the default state. Unmatched closing braces never pop it, so state()
  // always has an entry.
  RtfDocument run() {
    stack_.push_back(GroupState{});
    std::size_t i = 0;
    // The opening brace of the document: parsed as any group.
    while (i < text_.size()) {
      char c = text_[i];
      if (c == '{') {
        stack_.push_back(stack_.back());
        pendingIgnorable_ = false;
        ++i;
      } else if (c == '}') {
        if (stack_.size() > 1) stack_.pop_back();
        ++i;
      } else if (c == '\\') {
        i = controlAt(i);
      } else if (c == '\r' || c == '\n') {
        ++i;
      } else if (c == '\t') {
        addText("\t");
        ++i;
      } else {
        addChar(static_cast<unsigned char>(c));
        ++i;
      }
    }
    // A trailing paragraph without \par is kept only when it has runs, whereas flushParagraph on
    // its own also pushes empty paragraphs.
    if (!para_.runs.empty()) flushParagraph();
    return std::move(doc_);
  }

 private:
  GroupState& state() { return stack_.back(); }

  // Inside a colour table, each ';' closes one entry by appending the colour built from \red,
  // \green and \blue and then resetting it. The usual leading ';' therefore makes entry 0 a black
  // entry, and all other characters there are dropped.
  void addChar(unsigned byte) {
    if (state().dest == Dest::ColourTable) {
      if (byte == ';') {
        colours_.push_back(currentColour_);
        currentColour_ = {};
      }
      return;
    }
    std::string s;
    appendUtf8(s, fromCp1252(byte));
    addText(s);
  }

  // Text is kept only in a Text destination. It joins the last run when the styles compare equal
  // in every field, so toggling \b between words starts new runs.
  void addText(std::string_view s) {
    if (state().dest != Dest::Text || s.empty()) return;
    if (!para_.runs.empty() && para_.runs.back().style == state().style) {
      para_.runs.back().text += s;
    } else {
      para_.runs.push_back(RtfRun{std::string(s), state().style});
    }
  }

  // Properties are copied at flush time, so a \qc anywhere before the \par applies to the whole
  // paragraph.
  void flushParagraph() {
    para_.align = props_.align;
    para_.leftIndent = props_.leftIndent;
    para_.firstIndent = props_.firstIndent;
    para_.spaceBefore = props_.spaceBefore;
    para_.spaceAfter = props_.spaceAfter;
    doc_.paragraphs.push_back(std::move(para_));
    para_ = RtfParagraph{};
  }

  // Reads the control at text_[i] == '\\'; returns the position after it.
  std::size_t controlAt(std::size_t i) {
    ++i;
    if (i >= text_.size()) return i;
    char c = text_[i];
    // A backslash followed by a non-letter is a control symbol, not a word.
    if (!isLetter(c)) return controlSymbol(i);
    std::size_t start = i;
    while (i < text_.size() && isLetter(text_[i]) && i - start < 32) ++i;
    std::string_view word = text_.substr(start, i - start);
    bool hasParam = false;
    long param = 0;
    bool negative = false;
    if (i < text_.size() && text_[i] == '-' && i + 1 < text_.size() && isDigit(text_[i + 1])) {
      negative = true;
      ++i;
    }
    int digits = 0;
    while (i < text_.size() && isDigit(text_[i])) {
      if (digits < 9) param = param * 10 + (text_[i] - '0');  // longer numbers are clamped
      ++digits;
      ++i;
    }
    if (digits > 0) hasParam = true;
    if (negative) param = -param;
    if (i < text_.size() && text_[i] == ' ') ++i;  // the delimiting blank belongs to the control
    i = controlWord(word, hasParam, static_cast<int>(param), i);
    // \* applies only to the control word directly after it, so the flag is cleared here and at
    // each '{'.
    pendingIgnorable_ = false;
    return i;
  }

  std::size_t controlSymbol(std::size_t i) {
    char c = text_[i];
    switch (c) {
      case '\\':
      case '{':
      case '}':
        addText(std::string_view(&text_[i], 1));
        return i + 1;
      case '~':
        addText("\u00A0");
        return i + 1;
      case '_':
        addText("-");
        return i + 1;
      case '-':
        return i + 1;  // optional hyphen
      case '*':
        pendingIgnorable_ = true;
        return i + 1;
      case '\r':
      case '\n':
        if (state().dest == Dest::Text) flushParagraph();
        return i + 1;
      // \'hh needs two hex digits. With fewer, only the apostrophe is consumed and the characters
      // after it are read as text. A decoded byte goes through addChar, so a \'3b inside a colour
      // table also closes an entry.
      case '\'': {
        if (i + 2 < text_.size() && hexValue(text_[i + 1]) >= 0 && hexValue(text_[i + 2]) >= 0) {
          unsigned byte = static_cast<unsigned>(hexValue(text_[i + 1]) * 16 + hexValue(text_[i + 2]));
          addChar(byte);
          return i + 3;
        }
        return i + 1;
      }
      default:
        return i + 1;
    }
  }

  // The order of checks matters. A word after \*, other than colortbl, or a listed destination
  // sets Skip before anything else is considered. Inside a colour table, only \red, \green and
  // \blue have an effect.
  std::size_t controlWord(std::string_view w, bool hasParam, int param, std::size_t next) {
    GroupState& g = state();
    if (pendingIgnorable_ && w != "colortbl") {
      // {\*\word ...}: a destination this reader does not know; its text is not shown.
      g.dest = Dest::Skip;
      return next;
    }
    if (isSkippedDestination(w)) {
      g.dest = Dest::Skip;
      return next;
    }
    if (w == "colortbl") {
      g.dest = Dest::ColourTable;
      return next;
    }
    if (g.dest == Dest::ColourTable) {
      // Each component is clamped to 0..255 and placed in its byte of 0xRRGGBB, e.g.
      // \red255\green128 gives 0xFF8000.
      int v = std::clamp(param, 0, 255);
      if (w == "red") currentColour_ = (currentColour_ & 0x00FFFFu) | (static_cast<std::uint32_t>(v) << 16);
      if (w == "green") currentColour_ = (currentColour_ & 0xFF00FFu) | (static_cast<std::uint32_t>(v) << 8);
      if (w == "blue") currentColour_ = (currentColour_ & 0xFFFF00u) | static_cast<std::uint32_t>(v);
      return next;
    }
    // Toggles are on with no parameter or a non-zero one: \b and \b1 set bold, \b0 clears it.
    const bool on = !hasParam || param != 0;
    if (w == "par") {
      if (g.dest == Dest::Text) flushParagraph();
    } else if (w == "line") {
      addText("\n");
    } else if (w == "tab") {
      addText("\t");
    } else if (w == "b") {
      g.style.bold = on;
    } else if (w == "i") {
      g.style.italic = on;
    } else if (w == "ul") {
      g.style.underline = on;
    } else if (w == "ulnone") {
      g.style.underline = false;
    } else if (w == "fs") {
      // Missing or non-positive sizes leave the size unchanged, and larger ones are capped at 400
      // half points (200 pt).
      if (hasParam && param > 0) g.style.halfPoints = std::min(param, 400);
    } else if (w == "cf") {
      // \cf0, a missing index or an index past the table falls back to the viewer's colour. For
      // example, with the table ";\red255\green0\blue0;", \cf1 gives 0xFF0000.
      if (hasParam && param > 0 && static_cast<std::size_t>(param) < colours_.size()) {
        g.style.colour = colours_[static_cast<std::size_t>(param)];
        g.style.defaultColour = false;
      } else {
        g.style.defaultColour = true;
        g.style.colour = 0;
      }
    } else if (w == "plain") {
      g.style = RtfStyle{};
    } else if (w == "pard") {
      props_ = ParaProps{};
    } else if (w == "ql") {
      props_.align = RtfAlign::Left;
    } else if (w == "qc") {
      props_.align = RtfAlign::Centre;
    } else if (w == "qr") {
      props_.align = RtfAlign::Right;
    } else if (w == "qj") {
      props_.align = RtfAlign::Justify;
    } else if (w == "li") {
      // Indents are clamped to ±20000 twips, and spacing before and after to 0..20000.
      props_.leftIndent = std::clamp(param, -20000, 20000);
    } else if (w == "fi") {
      props_.firstIndent = std::clamp(param, -20000, 20000);
    } else if (w == "sb") {
      props_.spaceBefore = std::clamp(param, 0, 20000);
    } else if (w == "sa") {
      props_.spaceAfter = std::clamp(param, 0, 20000);
    } else if (w == "uc") {
      g.unicodeSkip = std::clamp(param, 0, 8);
    } else if (w == "u") {
      long code = param < 0 ? param + 65536 : param;
      std::string s;
      appendUtf8(s, static_cast<char32_t>(code));
      addText(s);
      return skipFallback(next, g.unicodeSkip);
    } else if (w == "emdash") {
      addText("\u2014");
    } else if (w == "endash") {
      addText("\u2013");
    } else if (w == "bullet") {
      addText("\u2022");
    } else if (w == "lquote") {
      addText("\u2018");
    } else if (w == "rquote") {
      addText("\u2019");
    } else if (w == "ldblquote") {
      addText("\u201C");
    } else if (w == "rdblquote") {
      addText("\u201D");
    } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
      addText(" ");
    }
    return next;
  }

  // Skips the n characters that stand in for a \u character (a \'hh counts as one).
  std::size_t skipFallback(std::size_t i, int n) {
    while (n > 0 && i < text_.size()) {
      char c = text_[i];
      if (c == '{' || c == '}') break;
      if (c == '\\') {
        if (i + 1 < text_.size() && text_[i + 1] == '\'') {
          i = std::min(text_.size(), i + 4);
        } else {
          break;  // another control word ends the fallback
        }
      } else {
        ++i;
      }
      --n;
    }
    return i;
  }

  std::string_view text_;
  // One entry per open group, plus the bottom default entry.
  std::vector<GroupState> stack_;
  // Indexed by \cf; entry 0 is whatever came before the first ';'.
  std::vector<std::uint32_t> colours_;
  std::uint32_t currentColour_ = 0;
  bool pendingIgnorable_ = false;
  ParaProps props_;
  RtfParagraph para_;
  RtfDocument doc_;
};

}  // namespace

// Concatenates the runs' texts in order, dropping their styles.
std::string RtfParagraph::text() const {
  std::string s;
  for (const auto& r : runs) s += r.text;
  return s;
}

// Leading blanks, tabs and line ends are skipped. The "{\rtf" check is the only way to fail, since
// the reader accepts any text after it.
RtfResult readRtf(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() &&
         (text[start] == ' ' || text[start] == '\r' || text[start] == '\n' || text[start] == '\t'))
    ++start;
  if (text.substr(start, 5) != "{\\rtf")
    return RtfResult{false, "The file is not a rich-text (RTF) document.", {}};
  RtfResult result;
  result.ok = true;
  // The text from the opening brace is handed over, so the document's outer group is parsed like
  // any other group.
  result.document = Reader(text.substr(start)).run();
  return result;
}

// A directory is refused up front with the EISDIR text. errno is cleared before opening so that a
// failure which sets none gets a generic reason. The file is read whole in binary, and a parse
// refusal is prefixed with the quoted path.
RtfResult readRtfFile(const std::filesystem::path& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    return RtfResult{false, "Cannot open file \"" + path.string() + "\". " + std::strerror(EISDIR), {}};
  errno = 0;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    const int err = errno;
    std::string reason = err != 0 ? std::strerror(err) : "The file could not be read";
    return RtfResult{false, "Cannot open file \"" + path.string() + "\". " + reason, {}};
  }
  std::ostringstream s;
  s << in.rdbuf();
  RtfResult r = readRtf(s.str());
  if (!r.ok) r.error = "\"" + path.string() + "\": " + r.error;
  return r;
}

}  // namespace quorvel
