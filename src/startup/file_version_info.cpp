/*
 * Reads a file's fixed version block and turns its file version into dotted text. Load marks the
 * block valid only when the signature matches, and ToString relies on that mark.
 */
#include "startup/file_version_info.h"

#include <cstring>

#include "platform/os.h"
#include "quillet/buffer_formatter.h"

namespace Quillet::Startup {

using Brontal::Utility::String::DString;

bool FileVersionInfo::Load(const char* path) {
    // Cleared first, so an early return cannot leave an earlier file's version behind.
    Clear();
    if (path == nullptr) return false;
    ULong raw[13] = {};
    if (!os::ReadFixedVersion(path, raw)) return false;
    std::memcpy(&block, raw, sizeof block);
    valid = block.signature == kFixedFileInfoSignature;
    if (!valid) Clear();
    return valid;
}

void FileVersionInfo::Clear() noexcept {
    valid = false;
    block = {};
}

DString FileVersionInfo::ToString() const {
    if (!valid) return {};
    // Each field is a 16-bit half, so the text needs at most 23 characters. High and low halves of
    // 0x00080000 and 0x00019CBB give 8.0.1.40123.
    char text[48];
    BufferFormatter formatter{text, text, sizeof text};
    const int length =
        formatter.Format("{$}.{$}.{$}.{$}", static_cast<ULong>(block.fileVersionMS >> 16),
                         static_cast<ULong>(block.fileVersionMS & 0xFFFF),
                         static_cast<ULong>(block.fileVersionLS >> 16),
                         static_cast<ULong>(block.fileVersionLS & 0xFFFF));
    return DString(text, length);
}

}  // namespace Quillet::Startup
