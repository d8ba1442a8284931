/*
 * Draws uniform floats and integers from the generator that a RandomSource owns. The free
 * functions in Random forward to the current engine's source, so they share one sequence and
 * seeding it restarts that sequence for all of them.
 */
#include "engine/Random.h"

#include "engine/Engine.h"

namespace rr::engine {

float RandomSource::Range(float min, float max) {
    if (max < min) std::swap(min, max);
    // 24 random bits over [0, 2^24] inclusive, so both ends can be drawn.
    std::uint32_t bits = generator_() % (1u << 24 | 1u);
    float t = static_cast<float>(bits) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}

int RandomSource::Range(int min, int max) {
    // An empty or reversed range gives min and uses up no random number. Otherwise (0, 3) gives 0,
    // 1 or 2.
    if (max <= min) return min;
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(generator_);
}

namespace Random {
void Seed(std::uint32_t seed) {
    Engine::Current().random().Seed(seed);
}
float Range(float min, float max) {
    return Engine::Current().random().Range(min, max);
}
int Range(int min, int max) {
    return Engine::Current().random().Range(min, max);
}
float Value() {
    return Engine::Current().random().Value();
}
}  // namespace Random

}  // namespace rr::engine
