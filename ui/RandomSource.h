#pragma once

#include <cstdint>
#include <random>

// The uniform whole numbers behind the test data, seeded once from a high-resolution clock so
// that every run draws differently; tests seed it to replay a run.
class TRandomSource
{
public:
    TRandomSource();

    void Seed(uint64_t seed);
    // 0..m-1
    int U(int m);

private:
    std::mt19937_64 FEngine;
};
