/*
 * Tests the text helpers and the bit set: rounding halves to even, shortest decimal output, strict
 * integer parsing, fields between separators with their error report, and the bit set's text form.
 */
#include "ports/text.h"

#include <gtest/gtest.h>

#include "ports/bit_set.h"
#include "support/test_ports.h"

namespace quorvel {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  struct Case {
    double in;
    long long out;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {2.4999, 2}, {2.51, 3}, {-1.5, -2}, {7.0, 7}};
  for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
}

TEST(FormatDecimal, ShortestFormUpToFifteenDigits) {
  EXPECT_EQ(formatDecimal(0.015), "0.015");
  EXPECT_EQ(formatDecimal(1.5), "1.5");
  EXPECT_EQ(formatDecimal(12), "12");
  EXPECT_EQ(formatDecimal(0), "0");
  // One third stops at 15 significant digits rather than printing the full double.
  EXPECT_EQ(formatDecimal(1.0 / 3.0), "0.333333333333333");
  EXPECT_EQ(formatDecimal(0.001), "0.001");
}

TEST(ParseInt, AcceptsOnlyWholeDecimalIntegers) {
  EXPECT_EQ(parseInt("101"), 101);
  EXPECT_EQ(parseInt(" 15 "), 15);
  EXPECT_EQ(parseInt("-3"), -3);
  EXPECT_FALSE(parseInt(""));
  EXPECT_FALSE(parseInt("12a"));
  EXPECT_FALSE(parseInt("99999999999"));
  EXPECT_FALSE(parseInt("+-1"));
}

TEST(DelimitedText, FieldsBetweenSeparators) {
  testing::RecordingMessages m;
  // The leading and trailing separators open no empty fields: ";A;B;" has two, numbered from 1.
  EXPECT_EQ(delimitedFieldCount(";A;B;", ';'), 2);
  EXPECT_EQ(delimitedField(";A;B;", ';', 1, &m), "A");
  EXPECT_EQ(delimitedField(";A;B;", ';', 2, &m), "B");
  EXPECT_TRUE(m.shown.empty());
  // Beyond the last field: the error signal and the last field.
  EXPECT_EQ(delimitedField(";A;B;", ';', 3, &m), "B");
  ASSERT_EQ(m.shown.size(), 1u);
  EXPECT_EQ(m.shown[0], "SYSTEM ERROR ! GET CASE MORE THAT EXISTS");
  EXPECT_EQ(m.beeps, 7);
}

TEST(BitSet, TextRoundTripAndHighest) {
  // Character k of the 67-character text is bit k, counted from 1, so '1' at positions 2, 4 and 67
  // gives count 3, and 68 lies past the size.
  BitSet b = BitSet::fromText("0101000000000000000000000000000000000000000000000000000000000000001");
  EXPECT_EQ(b.size(), 67);
  EXPECT_TRUE(b.test(2));
  EXPECT_TRUE(b.test(67));
  EXPECT_FALSE(b.test(68));
  EXPECT_EQ(b.highest(), 67);
  EXPECT_EQ(b.count(), 3);
  EXPECT_EQ(BitSet::fromText(b.toText()), b);
  BitSet all(67, true);
  EXPECT_EQ(all.count(), 67);
  EXPECT_TRUE(b.subsetOf(all));
  EXPECT_FALSE(all.subsetOf(b));
}

}  // namespace
}  // namespace quorvel
