// Utility::PatternToFileName for any pattern (null included), any moment and context values
// from the input: the path comes back normalised and bounded.
//
// Fields: pattern (absent: null), moment in seconds, rules (w: the Windows path rules, which
// every platform can run; anything else: native), then the context fields (NDC top, MDC key
// and value, process-wide key and value).

#include <cwchar>

#include "handler_support.h"
#include "path_checks.h"
#include "pattern/file_name_path.h"
#include "pattern/file_name_tokens.h"
#include "quillet/file_name.h"
#include "startup/module.h"

using namespace quillet_fuzz;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Quillet::Startup::Attach();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fields fields(data, size);
    const ContextFromFields context(fields, 3);
    const ExactText pattern(fields.Text(0), true);
    const char* patternText = fields.Has(0) ? pattern.data() : nullptr;
    Quillet::Int64 moment = fields.Number(1, 1709611382);
    const bool windows = fields.Text(2) == "w";
    const auto& rules =
        windows ? Quillet::Paths::WindowsPathRules() : Quillet::Paths::NativePathRules();

    const auto path = windows ? Quillet::Utility::ExpandFileNamePattern(patternText, &moment, rules)
                              : Quillet::Utility::PatternToFileName(patternText, &moment);
    const int length = path.GetLength();
    FUZZ_CHECK(length >= 0 && length <= 3 * 260);
    if (path.GetString() == nullptr) {
        FUZZ_CHECK(length == 0);
        return 0;
    }
    FUZZ_CHECK(std::wcslen(path.GetString()) == static_cast<std::size_t>(length));
    const wchar_t* text = path.GetString();
    const int kept = KeptAsTheyStand(rules, text, length);
    for (int i = 0; i < length; ++i) {
        if (i < kept) continue;
        FUZZ_CHECK(text[i] < 0 || text[i] >= 0x20);
        FUZZ_CHECK(std::wcschr(rules.replaced, text[i]) == nullptr);
    }
    return 0;
}
