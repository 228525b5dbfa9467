// Utility::UserPatternConvert against a plain model of the replacement, whenever the whole
// expansion fits into its 259 characters.
//
// Fields: pattern, key, value (absent: a null value, written as "null").

#include "fuzz_support.h"
#include "quillet/pattern.h"

using namespace quillet_fuzz;

namespace {

constexpr std::size_t kMostCharacters = 259;

// Every "{" has its "}" somewhere behind it, so the model's reading holds.
bool AllTokensClosed(std::string_view pattern) {
    for (std::size_t i = pattern.find('{'); i != std::string_view::npos;
         i = pattern.find('{', i + 1)) {
        const std::size_t close = pattern.find('}', i + 1);
        if (close == std::string_view::npos) return false;
        i = close;
    }
    return true;
}

std::string Model(std::string_view pattern, std::string_view key, std::string_view value) {
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '{') {
            text += pattern[i];
            continue;
        }
        const std::size_t close = pattern.find('}', i + 1);
        const std::string_view token = pattern.substr(i + 1, close - i - 1);
        // A token matches when it begins with the key; a key longer than the token never
        // matches (comparing it would read past the token, and past the pattern's end).
        if (token.starts_with(key)) {
            text += value;
        } else {
            text += '{';
            text += token;
            text += '}';
        }
        i = close;
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fields fields(data, size);
    const ExactText pattern(fields.Text(0), true);
    const ExactText key(fields.Text(1), true);
    const ExactText value(fields.Text(2), true);
    const char* valueText = fields.Has(2) ? value.data() : nullptr;

    const auto result = Quillet::Utility::UserPatternConvert(pattern.data(), key.data(), valueText);
    const int length = result.GetLength();
    FUZZ_CHECK(length >= 0 && static_cast<std::size_t>(length) <= kMostCharacters);
    if (result.GetString() != nullptr) {
        FUZZ_CHECK(std::strlen(result.GetString()) == static_cast<std::size_t>(length));
    } else {
        FUZZ_CHECK(length == 0);
    }

    if (AllTokensClosed(fields.Text(0))) {
        const std::string expected =
            Model(fields.Text(0), fields.Text(1), valueText ? fields.Text(2) : "null");
        if (expected.size() <= kMostCharacters) {
            FUZZ_CHECK(std::string_view(result) == expected);
        }
    }
    return 0;
}
