// The command line's progress bar: drawn in place on a terminal, nothing elsewhere,
// erased when its command ends or when other text is written to its stream.
#include "cli/progress_bar.h"

#include <gtest/gtest.h>

#include <sstream>

namespace quorvel::cli {
namespace {

const std::string kErase = "\r\x1b[K";

TEST(ProgressBar, LineShowsLabelBarAndPercent) {
  EXPECT_EQ(ProgressBar::lineFor("Get ADG values...", 50),
            "Get ADG values... [###############---------------] 50%");
  EXPECT_EQ(ProgressBar::lineFor("", 0), "[------------------------------] 0%");
  EXPECT_EQ(ProgressBar::lineFor("", 250), "[##############################] 100%");
  // A long label is cut to 40 characters.
  EXPECT_EQ(ProgressBar::lineFor(std::string(60, 'x'), 1).substr(0, 41), std::string(37, 'x') + "... ");
}

TEST(ProgressBar, NothingWhenNotATerminal) {
  std::ostringstream out;
  {
    ProgressBar bar(out, false);
    bar.setLabel("Loading Cases.....");
    bar.setGauge(40, 100);
    out << "a message\n";
  }
  EXPECT_EQ(out.str(), "a message\n");
}

TEST(ProgressBar, RedrawnInPlaceAndErasedAtTheEnd) {
  std::ostringstream out;
  {
    ProgressBar bar(out, true);
    bar.setLabel("Recomputing");
    bar.setGauge(0, 100);  // nothing yet: the gauge has not moved
    bar.setGauge(1, 4);
    bar.setGauge(1, 4);  // the same percentage is not drawn again
    bar.setGauge(2, 4);
    bar.setGauge(0, 100);  // done: erased
    bar.setGauge(0, 100);
  }
  EXPECT_EQ(out.str(), kErase + ProgressBar::lineFor("Recomputing", 25) + kErase +
                           ProgressBar::lineFor("Recomputing", 50) + kErase);
}

TEST(ProgressBar, ANewLabelEndsTheBarOfThePhaseBefore) {
  std::ostringstream out;
  {
    ProgressBar bar(out, true);
    bar.setLabel("Loading Cases.....");
    bar.setGauge(100, 100);
    bar.setLabel("Get ADG values...");
    bar.setGauge(0, 100);
    bar.setGauge(100, 100);
  }
  EXPECT_EQ(out.str(), kErase + ProgressBar::lineFor("Loading Cases.....", 100) + kErase + kErase +
                           ProgressBar::lineFor("Get ADG values...", 100) + kErase);
}

TEST(ProgressBar, OtherTextErasesTheBarFirst) {
  std::ostringstream out;
  {
    ProgressBar bar(out, true);
    bar.setGauge(30, 100);
    out << "SYSTEM ERROR ! Injury is less than zero!" << '\n';
    bar.setGauge(30, 100);  // drawn again below the message
  }                         // erased when it goes
  EXPECT_EQ(out.str(), kErase + ProgressBar::lineFor("", 30) + kErase +
                           "SYSTEM ERROR ! Injury is less than zero!\n" + kErase +
                           ProgressBar::lineFor("", 30) + kErase);
  // The stream writes to its own buffer again.
  out << "x";
  EXPECT_EQ(out.str().back(), 'x');
}

}  // namespace
}  // namespace quorvel::cli
