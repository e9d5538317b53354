#pragma once

#include <cstdint>

// The benchmarks' random source (xorshift64): cheap, and the same sequence on every machine, so
// that a run measures the same tables as the one before it.
class TBenchRandom
{
public:
    uint64_t Next()
    {
        FState ^= FState << 13;
        FState ^= FState >> 7;
        FState ^= FState << 17;
        return FState;
    }
    // One of steps values from 0 on, each divisor apart: Score(1000, 100.0) is 0 to 9.99.
    double Score(uint64_t steps, double divisor)
    {
        return static_cast<double>(Next() % steps) / divisor;
    }

private:
    uint64_t FState = 88172645463325252ull;
};
