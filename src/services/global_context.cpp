#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "quillet/thread_context.h"

namespace Quillet {

namespace {

struct SharedValues {
    std::shared_mutex lock;
    std::unordered_map<std::uint64_t, std::string> values;
};

// Never destroyed: code running during process shutdown may still read the map.
SharedValues& Shared() {
    static SharedValues* shared = new SharedValues;
    return *shared;
}

}  // namespace

std::string GlobalContext::Map::Get(std::uint64_t keyHash) {
    SharedValues& shared = Shared();
    std::shared_lock reading(shared.lock);
    auto found = shared.values.find(keyHash);
    return found == shared.values.end() ? std::string() : found->second;
}

void GlobalContext::Map::Set(std::string_view key, std::string_view value) {
    std::string copy(value);
    SharedValues& shared = Shared();
    std::unique_lock writing(shared.lock);
    shared.values[KeyHash(key)] = std::move(copy);
}

void GlobalContext::Map::Remove(std::string_view key) {
    SharedValues& shared = Shared();
    std::unique_lock writing(shared.lock);
    shared.values.erase(KeyHash(key));
}

void GlobalContext::Map::Clear() {
    SharedValues& shared = Shared();
    std::unique_lock writing(shared.lock);
    shared.values.clear();
}

}  // namespace Quillet
