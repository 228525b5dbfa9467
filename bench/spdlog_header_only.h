#pragma once

#include <benchmark/benchmark.h>

#include <string>

// spdlog built header-only, as most of its users build it, in a module of its own: its inline
// definitions stay inside the module, so that the case built against the compiled library
// still calls the library.
namespace quillet_bench::spdlog_header_only {

[[gnu::visibility("default")]] std::string Line();
[[gnu::visibility("default")]] void Run(benchmark::State& state);

}  // namespace quillet_bench::spdlog_header_only
