#pragma once

#include "quillet/string.h"
#include "quillet/types.h"

namespace Quillet::Startup {

// The fixed block of a version resource, field by field in the file's order.
struct FixedFileInfo {
    ULong signature;
    ULong structVersion;
    ULong fileVersionMS;
    ULong fileVersionLS;
    ULong productVersionMS;
    ULong productVersionLS;
    ULong fileFlagsMask;
    ULong fileFlags;
    ULong fileOS;
    ULong fileType;
    ULong fileSubtype;
    ULong fileDateMS;
    ULong fileDateLS;
};
static_assert(sizeof(FixedFileInfo) == 13 * sizeof(ULong));

inline constexpr ULong kFixedFileInfoSignature = 0xFEEF04BD;

// The fixed version information of one file; all zero and not valid when empty.
struct FileVersionInfo {
    bool valid = false;
    FixedFileInfo block{};

    FileVersionInfo() noexcept = default;
    explicit FileVersionInfo(const char* path) {
        if (path != nullptr) Load(path);
    }
    FileVersionInfo(const FileVersionInfo&) = default;
    FileVersionInfo& operator=(const FileVersionInfo&) = default;
    virtual ~FileVersionInfo() { Clear(); }

    // Reads the file's block; true when it carries the signature. A failure leaves it clear.
    bool Load(const char* path);
    void Clear() noexcept;
    // "major.minor.build.revision" of the file version, as in 8.0.1.40123; empty when not valid.
    Brontal::Utility::String::DString ToString() const;
};

}  // namespace Quillet::Startup
