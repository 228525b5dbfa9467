#pragma once

#include <atomic>
#include <chrono>
#include <random>
#include <string>

// A part of a file or directory name that no other test process picks. Every test case runs
// as a process of its own, in parallel with the others (and with other builds' tests), and an
// unseeded random() draws the same numbers in each of them.
inline std::string UniqueNameSuffix() {
    static const std::string process =
        std::to_string(std::random_device{}()) + "-" +
        std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    static std::atomic<int> counter{0};
    return process + "-" + std::to_string(++counter);
}
