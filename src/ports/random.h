#pragma once
#include <cstdint>
#include <random>

namespace quorvel {

class Random {
 public:
  virtual ~Random() = default;
  // Uniform integer in [0, n); 0 when n <= 0.
  virtual int below(int n) = 0;
  virtual void reseed(std::uint64_t seed) = 0;
};

class MersenneRandom final : public Random {
 public:
  explicit MersenneRandom(std::uint64_t seed = 1) : engine_(seed) {}
  int below(int n) override {
    if (n <= 0) return 0;
    return std::uniform_int_distribution<int>(0, n - 1)(engine_);
  }
  void reseed(std::uint64_t seed) override { engine_.seed(seed); }

 private:
  std::mt19937 engine_;
};

}  // namespace quorvel
