#pragma once

#include <string_view>

namespace Quillet::Startup {

// "Quillet.Utility, Build @ " and a build moment, as in "Quillet.Utility, Build @ Jan 23 2024,
// 09:07:31", with a NUL behind the text.
struct BuildIdentificationText {
    static constexpr int kCapacity = 64;
    char characters[kCapacity]{};
    int length = 0;

    constexpr void Append(std::string_view text) {
        for (char c : text) {
            if (length + 1 >= kCapacity) return;
            characters[length++] = c;
        }
    }
    constexpr std::string_view view() const {
        return {characters, static_cast<std::size_t>(length)};
    }
};

// Made from the compiler's date ("Jan 23 2024", a day below 10 padded with a blank, as in
// "Jan  3 2024") and time ("09:07:31"). The day is written without the padding: "Jan 3 2024".
constexpr BuildIdentificationText MakeBuildIdentification(std::string_view date,
                                                          std::string_view time) {
    BuildIdentificationText result;
    result.Append("Quillet.Utility, Build @ ");
    const std::size_t firstBlank = date.find(' ');
    if (firstBlank == std::string_view::npos) {
        result.Append(date);
    } else {
        std::string_view rest = date.substr(firstBlank);
        while (rest.starts_with(' '))
            rest.remove_prefix(1);
        result.Append(date.substr(0, firstBlank + 1));
        result.Append(rest);
    }
    result.Append(", ");
    result.Append(time);
    return result;
}

// The text for the moment this library was compiled.
const char* BuildIdentification() noexcept;

}  // namespace Quillet::Startup
