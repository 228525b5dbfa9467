#include <mutex>
#include <new>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "platform/os.h"
#include "quillet/thread_context.h"
#include "services/thread_context_view.h"

namespace Quillet {

namespace {

struct SharedValues {
    std::shared_mutex lock;
    std::unordered_map<std::uint64_t, std::string> values;
};

SharedValues* gShared = nullptr;

// A fork copies the lock in whatever state another thread held it, and the map perhaps half
// changed. The forking thread holds the lock across the fork instead, so that the map is
// whole in both processes; the child, whose copy of the lock records a thread it does not
// have, gets a fresh one.
SharedValues& Shared();

void LockBeforeFork() {
    Shared().lock.lock();
}
void UnlockInParent() {
    gShared->lock.unlock();
}
void RenewInChild() {
    new (&gShared->lock) std::shared_mutex;
}

// Never destroyed: code running during process shutdown may still read the map. In the image's
// own storage rather than on the heap, so that an unloaded image leaves no block behind.
alignas(SharedValues) unsigned char gSharedStorage[sizeof(SharedValues)];

SharedValues& Shared() {
    static SharedValues* shared = [] {
        gShared = new (gSharedStorage) SharedValues;
        return gShared;
    }();
    return *shared;
}

// Registered while the library loads, not on the map's first use: a fork taken while another
// thread was halfway through that first use would leave the child waiting for it for ever.
// The forking thread makes the map itself if no one has yet, so that it is whole at the fork.
[[maybe_unused]] const bool gForkHandled = os::AtFork(LockBeforeFork, UnlockInParent, RenewInChild);

}  // namespace

std::string GlobalContext::Map::Get(std::uint64_t keyHash) {
    SharedValues& shared = Shared();
    std::shared_lock reading(shared.lock);
    auto found = shared.values.find(keyHash);
    return found == shared.values.end() ? std::string() : found->second;
}

int GlobalContextView::WithValue(std::uint64_t keyHash,
                                 int (*use)(std::string_view value, void* data), void* data) {
    SharedValues& shared = Shared();
    std::shared_lock reading(shared.lock);
    auto found = shared.values.find(keyHash);
    return use(found == shared.values.end() ? std::string_view() : std::string_view(found->second),
               data);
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

void GlobalContextView::ReleaseValues() noexcept {
    if (gShared == nullptr) return;
    std::unordered_map<std::uint64_t, std::string> released;
    {
        std::unique_lock writing(gShared->lock);
        released.swap(gShared->values);
    }
}

void GlobalContext::Map::Clear() {
    SharedValues& shared = Shared();
    std::unique_lock writing(shared.lock);
    shared.values.clear();
}

}  // namespace Quillet
