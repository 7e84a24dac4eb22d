#pragma once
// Deterministic noise on every standard library: the engine is specified bit for bit, the
// distributions are written out here.
#include <cmath>
#include <cstdint>
#include <random>

namespace CurveStandardSpace {

class Noise {
public:
    explicit Noise(std::uint64_t seed) : engine_(seed) {}
    double Uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    double Normal()
    {
        const double u1 = 1.0 - Uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * M_PI * Uniform());
    }

private:
    std::mt19937_64 engine_;
};

} // namespace CurveStandardSpace
