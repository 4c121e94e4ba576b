#pragma once

#include "exam/RandomSource.h"

#include <random>

// A random source for tests whose draws follow a seed: the same seed, the
// same draws, reseeds included.
class SeededRandomSource : public RandomSource {
public:
    explicit SeededRandomSource(unsigned seed) : m_engine(seed) {}
    void randomize() override { m_engine.seed(unsigned(m_engine())); }
    double rnd() override { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }

private:
    std::mt19937 m_engine;
};
