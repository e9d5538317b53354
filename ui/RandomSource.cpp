#include "RandomSource.h"

#include <chrono>

TRandomSource::TRandomSource()
    : FEngine(static_cast<uint64_t>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count()))
{
}

void TRandomSource::Seed(uint64_t seed)
{
    FEngine.seed(seed);
}

int TRandomSource::U(int m)
{
    return std::uniform_int_distribution<int>(0, m - 1)(FEngine);
}
