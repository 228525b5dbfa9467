// BSTINI::LoadFile over a file made from the input, queried by section and key names from the
// input; the same text loaded from memory must answer the same.
//
// Fields: section, key, then the file's bytes to the end of the input (NUL bytes included).

#include <unistd.h>

#include "fuzz_support.h"
#include "quillet/config.h"

using namespace quillet_fuzz;
using Brontal::Utility::BSTINI;
using Brontal::Utility::BSTTree;

namespace {

std::string g_path;

void WriteFile(std::string_view bytes) {
    std::FILE* file = std::fopen(g_path.c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    if (!bytes.empty())
        FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    FUZZ_CHECK(std::fclose(file) == 0);
}

void CheckSameAnswers(const BSTTree& fromFile, const BSTTree& fromText, std::string_view section,
                      std::string_view key) {
    const BSTTree fileSection = fromFile.Into(section);
    const BSTTree textSection = fromText.Into(section);
    FUZZ_CHECK(fileSection.TryGet(key, std::string_view("\x01")) ==
               textSection.TryGet(key, std::string_view("\x01")));
    FUZZ_CHECK(fileSection.TryGet(key, false) == textSection.TryGet(key, false));
    FUZZ_CHECK(fileSection.TryGet(key, true) == textSection.TryGet(key, true));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* directory = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    g_path = std::string(directory) + "/quillet-fuzz-" + std::to_string(getpid()) + ".ini";
    std::atexit([] { std::remove(g_path.c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fields fields(data, size);
    const std::string_view content = fields.Rest(2);
    WriteFile(content);
    const BSTTree fromFile = BSTINI::LoadFile(g_path);
    const BSTTree fromText = BSTINI::LoadText(content);
    CheckSameAnswers(fromFile, fromText, fields.Text(0), fields.Text(1));
    CheckSameAnswers(fromFile, fromText, "Quillet", "EnableLogLog");
    return 0;
}
