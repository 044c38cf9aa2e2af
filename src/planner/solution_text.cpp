/*
 * Turns plans into the lines of a solution file and writes them through a temporary file that is
 * renamed over the target. planActionTexts and fileFormActionText feed solutionFileLines, whose
 * lines writeLinesSafely stores.
 */
#include "planner/solution_text.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <system_error>

namespace quorvel {

std::string fileFormActionText(const std::string& actionText) {
  // Only the first '(' and the first ')' count: text after the ')' is dropped, a ')' before the
  // '(' leaves the arguments empty, and commas become spaces without trimming, so "a, b" gives two
  // spaces.
  std::size_t open = actionText.find('(');
  std::size_t close = actionText.find(')');
  if (open == std::string::npos || close == std::string::npos) return actionText;
  std::string head = actionText.substr(0, open);
  std::string args = close > open ? actionText.substr(open + 1, close - open - 1) : std::string();
  for (char& c : args)
    if (c == ',') c = ' ';
  return "(" + head + " " + args + ") ";
}

std::vector<std::string> planActionTexts(const GroundModel& g, const TPlanList& plan) {
  std::vector<std::string> texts;
  // A plan of count 0 or less gives no texts.
  if (plan.count() <= 0) return texts;
  texts.reserve(plan.actions.size());
  for (int a : plan.actions)
    texts.emplace_back(a >= 1 && a <= g.actionCount() ? g.actionText[static_cast<std::size_t>(a)]
                                                      : std::string_view());
  return texts;
}

std::vector<std::string> solutionFileLines(const std::string& runHeader, const std::string& problemName,
                                           std::int64_t timeMs, int planCount,
                                           const std::vector<std::string>& actionTexts) {
  std::vector<std::string> lines;
  lines.reserve(actionTexts.size() + 5);
  lines.push_back(";; " + runHeader);
  lines.push_back(";; " + problemName);
  lines.push_back(";; TOTAL TIME (msec): " + std::to_string(timeMs));
  lines.push_back(";; STEPS: " + std::to_string(planCount));
  // An empty plan of count 0 is written as No Solution too.
  if (planCount <= 0 || actionTexts.empty()) {
    lines.push_back(";; No Solution");
  } else {
    for (const auto& t : actionTexts) lines.push_back(fileFormActionText(t));
  }
  return lines;
}

namespace {

// The name starts with a dot and lies in the target's own folder, so the final rename stays in one
// directory; the atomic serial keeps names from calls in the same clock tick apart.
std::filesystem::path temporaryBeside(const std::filesystem::path& target) {
  static std::atomic<unsigned> serial{0};
  auto stamp = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  std::string name = "." + target.filename().string() + "." + std::to_string(stamp % 1000000007ULL) + "." +
                     std::to_string(serial++) + ".tmp";
  return target.parent_path() / name;
}

}  // namespace

bool writeLinesSafely(const std::filesystem::path& target, const std::vector<std::string>& lines,
                      std::string& error) {
  namespace fs = std::filesystem;
  error.clear();
  if (target.filename().empty()) {
    error = "no file name";
    return false;
  }
  std::error_code ec;
  // An error from this check counts as not a folder; the open below then reports the failure.
  if (fs::is_directory(target, ec)) {
    error = "it is a folder";
    return false;
  }
  fs::path temp;
  // Up to 100 names are tried for one that does not exist yet.
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = temporaryBeside(target);
    if (!fs::exists(temp, ec)) break;
  }
  {
    // Binary mode writes each newline as a single '\n'; the enclosing block closes the stream
    // before the rename.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "the folder cannot be written";
      return false;
    }
    for (const auto& line : lines) out << line << '\n';
    out.flush();
    if (!out) {
      out.close();
      fs::remove(temp, ec);
      error = "the file could not be written completely";
      return false;
    }
  }
  // Rename replaces an existing target; on failure the temporary file is removed and the system's
  // message returned.
  fs::rename(temp, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    error = ec.message();
    return false;
  }
  return true;
}

}  // namespace quorvel
