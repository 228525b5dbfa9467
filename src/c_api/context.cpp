// The fill side of the MDC, the NDC and the process-wide map.
#include "c_api/boundary.h"
#include "quillet/quillet.h"
#include "quillet/thread_context.h"

using Quillet::CApi::Guarded;
using Quillet::CApi::Text;

extern "C" {

QUILLET_API void QUILLET_CALL quillet_mdc_set(const char* key, const char* value) {
    // A null key is dropped before Guarded, since the key goes to Set as a std::string_view, which
    // may not be built from null. A null value still stores: Text turns it into the empty text.
    if (key == nullptr) return;
    Guarded([&] { Quillet::ThreadContext::Map::Set(key, Text(value)); });
}

QUILLET_API void QUILLET_CALL quillet_mdc_remove(const char* key) {
    if (key == nullptr) return;
    // The key is passed whole, not cut by Text, just as quillet_mdc_set passes it, so both calls
    // name the same entry.
    Guarded([&] { Quillet::ThreadContext::Map::Remove(key); });
}

QUILLET_API void QUILLET_CALL quillet_mdc_clear(void) {
    Guarded([] { Quillet::ThreadContext::Map::Clear(); });
}

QUILLET_API void QUILLET_CALL quillet_ndc_push(const char* entry) {
    // A null entry is pushed as an empty one instead of being skipped, so the caller's matching
    // quillet_ndc_pop still has its own entry to take.
    Guarded([&] { Quillet::ThreadContext::Stack::Push(Text(entry)); });
}

QUILLET_API void QUILLET_CALL quillet_ndc_pop(void) {
    Guarded([] { Quillet::ThreadContext::Stack::Pop(); });
}

QUILLET_API void QUILLET_CALL quillet_ndc_clear(void) {
    Guarded([] { Quillet::ThreadContext::Stack::Clear(); });
}

QUILLET_API void QUILLET_CALL quillet_global_map_set(const char* key, const char* value) {
    if (key == nullptr) return;
    Guarded([&] { Quillet::GlobalContext::Map::Set(key, Text(value)); });
}

QUILLET_API void QUILLET_CALL quillet_global_map_remove(const char* key) {
    if (key == nullptr) return;
    Guarded([&] { Quillet::GlobalContext::Map::Remove(key); });
}

QUILLET_API void QUILLET_CALL quillet_global_map_clear(void) {
    Guarded([] { Quillet::GlobalContext::Map::Clear(); });
}

}  // extern "C"
