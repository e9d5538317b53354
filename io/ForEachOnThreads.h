#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

// Calls job(i) for every i below count on up to threads threads, the calling one among them.
// job must not throw: a worker has no one to throw to.
template<class TJob> void ForEachOnThreads(std::size_t count, std::size_t threads, TJob &&job)
{
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            job(i);
    };
    std::vector<std::jthread> pool;
    for (std::size_t t = 1; t < std::min(threads, count); ++t)
        pool.emplace_back(work);
    work();
}
