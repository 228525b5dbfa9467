#include <string>
#include <unordered_map>
#include <vector>

#include "quillet/thread_context.h"

namespace Quillet {

namespace {

constexpr int kScratchSize = 4096;

// Plain arrays: no constructor runs, so a thread's first use neither allocates nor fails.
thread_local char tlsLayout[kScratchSize];
thread_local char tlsInternal[kScratchSize];

using ValueMap = std::unordered_map<std::uint64_t, std::string>;

ValueMap& ThreadValues() {
    thread_local ValueMap values;
    return values;
}

std::vector<std::string>& ThreadStack() {
    thread_local std::vector<std::string> entries;
    return entries;
}

}  // namespace

char* ThreadContext::TLSLayout::Get() noexcept {
    return tlsLayout;
}
int ThreadContext::TLSLayout::Size() noexcept {
    return kScratchSize;
}

char* ThreadContext::TLSInternal::Get() noexcept {
    return tlsInternal;
}
int ThreadContext::TLSInternal::Size() noexcept {
    return kScratchSize;
}

std::string ThreadContext::Map::Get(std::uint64_t keyHash) {
    const ValueMap& values = ThreadValues();
    auto found = values.find(keyHash);
    return found == values.end() ? std::string() : found->second;
}

void ThreadContext::Map::Set(std::string_view key, std::string_view value) {
    ThreadValues()[KeyHash(key)] = std::string(value);
}

void ThreadContext::Map::Remove(std::string_view key) {
    ThreadValues().erase(KeyHash(key));
}

void ThreadContext::Map::Clear() {
    ThreadValues().clear();
}

std::string ThreadContext::Stack::Peek() {
    const auto& entries = ThreadStack();
    return entries.empty() ? std::string() : entries.back();
}

void ThreadContext::Stack::Push(std::string_view entry) {
    ThreadStack().emplace_back(entry);
}

void ThreadContext::Stack::Pop() {
    auto& entries = ThreadStack();
    if (!entries.empty()) entries.pop_back();
}

void ThreadContext::Stack::Clear() {
    ThreadStack().clear();
}

}  // namespace Quillet
