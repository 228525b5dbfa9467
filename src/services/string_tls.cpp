#include "quillet/string.h"

namespace Brontal::Utility::String {

namespace {
constexpr int kTlsBufferSize = 1024;
// A plain array needs no constructor or destructor, so first use costs no allocation.
thread_local char tlsBuffer[kTlsBufferSize];
}  // namespace

char* DString_TLSBuffer_Get() noexcept {
    return tlsBuffer;
}

int DString_TLSBuffer_Size() noexcept {
    return kTlsBufferSize;
}

}  // namespace Brontal::Utility::String
