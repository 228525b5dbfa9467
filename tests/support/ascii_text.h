#pragma once

#include <string>
#include <string_view>

#include "quillet/string.h"

namespace quillet_test {

// A DString of the text's characters.
inline Brontal::Utility::String::DString Narrow(std::string_view text) {
    return Brontal::Utility::String::DString(Brontal::Utility::String::StringView_Base<char>(
        text.data(), static_cast<int>(text.size())));
}

// The wide text of ASCII characters, each widened as it stands.
inline std::wstring Wide(std::string_view ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

}  // namespace quillet_test
