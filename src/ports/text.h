#pragma once
// Small text and number helpers shared by every subsystem.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

class Messages;

std::string toUpper(std::string_view s);
std::string toLower(std::string_view s);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
std::string trim(std::string_view s);
// Cuts a name to at most n characters, as the fixed-width name fields do.
std::string cutTo(std::string_view s, std::size_t n);
// Splits at runs of blanks; no empty words.
std::vector<std::string> splitWords(std::string_view s);
std::vector<std::string> splitLines(std::string_view s);

// A whole decimal integer (optional sign, digits only, surrounding blanks allowed);
// nothing for anything else or for a value outside int.
std::optional<int> parseInt(std::string_view s);

// Rounds to the nearest integer, halves to the even neighbour.
std::int64_t roundHalfEven(double value);

// The shortest decimal form of a value with up to 15 significant digits
// (0.015, 1.5, 12, 0.333333333333333).
std::string formatDecimal(double value);

// Delimited lists: the separator stands before and after every element (;A;B;).
int delimitedFieldCount(std::string_view text, char sep);
// Field n (1-based). Asking beyond the last gives the error signal with
// "SYSTEM ERROR ! GET CASE MORE THAT EXISTS" and yields the last field.
std::string delimitedField(std::string_view text, char sep, int n, Messages* messages);

}  // namespace quorvel
