// A plug-in that makes its thread's first context from its constructor, that is while the
// loader that loads it holds its own lock.
#include <quillet/quillet.h>

namespace {

[[gnu::constructor]] void MakeContextWhileLoading() {
    quillet_mdc_set("plugin", "a value made while the loader loads this plug-in");
}

}  // namespace
