#pragma once
// An ADG value: how far a case is from a problem. The evaluation either measures a
// distance, or stops after the initial part because the bound is below it (the case
// is out of the running), or, for an entry a case-base file leaves without a value,
// there is no value at all.
//
// Lists, reports, the competence matrix and the case-base file hold ADG values as
// plain numbers; number() and stored() give those numbers, so the three kinds meet
// the numeric comparisons of retrieval and competence exactly as the numbers do.
#include <cstdint>

namespace quorvel {

// The number of an entry with no value: above any competence limit in use.
inline constexpr int kNoAdgValue = 11000;
// Added to the initial part of a case that the bound cut off.
inline constexpr int kAdgOverBound = 11000;
// The competence model keeps values in 16 bits, clamped to this.
inline constexpr int kAdgClamp = 30000;

class AdgValue {
 public:
  enum class Kind : std::uint8_t { None, OverBound, Distance };

  static constexpr AdgValue none() { return {Kind::None, kNoAdgValue}; }
  // The bound was below the initial part (the relaxed plan length to the case's
  // initial state); the final part was not computed.
  static constexpr AdgValue overBound(int initialPart) {
    return {Kind::OverBound, initialPart + kAdgOverBound};
  }
  static constexpr AdgValue distance(int length) { return {Kind::Distance, length}; }

  constexpr Kind kind() const { return kind_; }
  constexpr bool isDistance() const { return kind_ == Kind::Distance; }
  // The distance, the initial part when over the bound, 0 when there is no value.
  constexpr int length() const {
    return kind_ == Kind::Distance ? number_ : kind_ == Kind::OverBound ? number_ - kAdgOverBound : 0;
  }

  // The number that lists and reports show: the distance, the initial part plus
  // kAdgOverBound when over the bound, kNoAdgValue when there is no value. (It is
  // kept as it is made: the evaluations of the competence model are many.)
  constexpr int number() const { return number_; }
  // The number the competence model stores: number(), except that one above
  // kAdgClamp or below 0 becomes kAdgClamp.
  constexpr std::int16_t stored() const {
    return static_cast<std::int16_t>(number_ > kAdgClamp || number_ < 0 ? kAdgClamp : number_);
  }

  constexpr bool operator==(const AdgValue&) const = default;

 private:
  constexpr AdgValue(Kind kind, int number) : number_(number), kind_(kind) {}
  int number_;
  Kind kind_;
};

}  // namespace quorvel
