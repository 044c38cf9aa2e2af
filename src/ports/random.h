#pragma once
// Random choices of the core. One seed gives one sequence of numbers on every
// machine and with every standard library: the engine is std::mt19937, whose raw
// output the standard fixes, and the mapping to a range is our own (Lemire's
// multiply-and-reject), not a std distribution, whose results differ between
// library implementations.
#include <cstdint>
#include <random>

namespace quorvel {

class Random {
 public:
  virtual ~Random() = default;
  // Uniform integer in [0, n); 0 when n <= 0.
  virtual int below(int n) = 0;
  virtual void reseed(std::uint64_t seed) = 0;
  // The seed last given (at construction or by reseed), so a run can be repeated.
  virtual std::uint64_t seed() const { return 0; }
};

// Uniform integer in [0, n) from 32-bit draws of `next`: the high half of draw * n,
// redrawn while the low half falls in the biased zone (below 2^32 mod n).
template <class Next>
std::uint32_t uniformBelow(std::uint32_t n, Next&& next) {
  std::uint64_t m = static_cast<std::uint64_t>(next()) * n;
  auto low = static_cast<std::uint32_t>(m);
  if (low < n) {
    const std::uint32_t threshold = static_cast<std::uint32_t>(-n) % n;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(next()) * n;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<std::uint32_t>(m >> 32);
}

class MersenneRandom final : public Random {
 public:
  explicit MersenneRandom(std::uint64_t seed = 1) : engine_(static_cast<std::uint32_t>(seed)), seed_(seed) {}
  int below(int n) override {
    if (n <= 0) return 0;
    return static_cast<int>(uniformBelow(static_cast<std::uint32_t>(n),
                                         [this] { return static_cast<std::uint32_t>(engine_()); }));
  }
  void reseed(std::uint64_t seed) override {
    engine_.seed(static_cast<std::uint32_t>(seed));
    seed_ = seed;
  }
  std::uint64_t seed() const override { return seed_; }

 private:
  std::mt19937 engine_;
  std::uint64_t seed_;
};

}  // namespace quorvel
