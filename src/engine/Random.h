#pragma once
#include <cstdint>
#include <random>

namespace rr::engine {

// The one random source of the game. Float ranges include both ends; integer ranges exclude the upper end.
class RandomSource {
  public:
    explicit RandomSource(std::uint32_t seed = 5489u) : generator_(seed) {}
    void Seed(std::uint32_t seed) { generator_.seed(seed); }

    float Range(float min, float max);
    int Range(int min, int max);
    float Value() { return Range(0.0f, 1.0f); }

  private:
    std::mt19937 generator_;
};

// Shorthand for the current engine's source.
namespace Random {
void Seed(std::uint32_t seed);
float Range(float min, float max);
int Range(int min, int max);
float Value();
}  // namespace Random

}  // namespace rr::engine
