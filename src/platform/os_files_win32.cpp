// Files and streams on Windows: the share-mode open and the write of a line at once.

#include <share.h>

#include <cstdio>

#include "platform/os.h"
#include "platform/os_win32_common.h"

namespace Quillet::os {

std::FILE* OpenDenyWrite(const char* path) noexcept {
    if (path == nullptr) return nullptr;
    // The share check comes before the truncation: a file another writer holds is left intact.
    return _fsopen(path, "wb+", _SH_DENYWR);
}

void WriteAtOnce(std::FILE* stream, const WritePiece* pieces, int count) noexcept {
    if (!stream || !pieces) return;
    _lock_file(stream);
    for (int i = 0; i < count && i < kMaxWritePieces; ++i) {
        if (pieces[i].size > 0) std::fwrite(pieces[i].data, 1, pieces[i].size, stream);
    }
    std::fflush(stream);
    _unlock_file(stream);
}

}  // namespace Quillet::os
