#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/os.h"
#include "support/unique_name.h"

namespace quillet_test {

// A folder of the calling process's own under the tests' temporary folder (TEST_TMPDIR or
// TMPDIR, as ::testing::TempDir reads them), ending in a separator: made on first use and
// removed with what it holds when the process that made it ends, so that two runs of the
// suite at once never share a file.
inline const std::string& OwnTempFolder() {
    struct Folder {
        std::filesystem::path path;
        std::string text;
        Quillet::ULong owner;
        Folder()
            : path(std::filesystem::path(::testing::TempDir()) / ("quillet-" + UniqueNameSuffix())),
              text((path / "").string()),
              owner(Quillet::os::ProcessId()) {
            std::filesystem::create_directories(path);
        }
        ~Folder() {
            // A forked child that exits normally leaves the folder to its parent.
            std::error_code ignored;
            if (Quillet::os::ProcessId() == owner) std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.text;
}

}  // namespace quillet_test
