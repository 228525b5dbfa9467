#include "quillet/levels.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "levels_time/level_names.h"

namespace Quillet {

namespace {

using Brontal::Utility::String::DString;

// Built together on first use, from the table the layout tokens read; the runtime makes
// concurrent first callers wait for it.
const DString* NameConstants() {
    static const std::array<DString, Levels::kNamedLevelCount> names = [] {
        std::array<DString, Levels::kNamedLevelCount> built;
        for (int i = 0; i < Levels::kNamedLevelCount; ++i) {
            const std::string_view name = Levels::kLevelNames[i].name;
            built[static_cast<std::size_t>(i)] =
                DString(name.data(), static_cast<int>(name.size()));
        }
        return built;
    }();
    return names.data();
}

// The level a configuration text names, 0 when it names none.
int NamedLevel(std::string_view text) noexcept {
    for (const Levels::LevelName& row : Levels::kLevelNames) {
        if (text == row.name) return row.level;
    }
    for (const Levels::LevelAlias& alias : Levels::kLevelAliases) {
        if (text == alias.text) return alias.level;
    }
    return 0;
}

}  // namespace

namespace Levels {

const DString* NameOf(int level) noexcept {
    const int index = IndexOf(level);
    return index < 0 ? nullptr : NameConstants() + index;
}

}  // namespace Levels

namespace Utility {

const DString LogLevelToName(int level) {
    if (const DString* name = Levels::NameOf(level)) return *name;
    return DString::From(level);
}

char LogLevelToChar(int level) {
    return Levels::LetterOf(level);
}

enLogLevel ToLogLevel(DString text) {
    text.TrimLeft();
    text.TrimRight();
    text.MakeUpper();
    if (const int level = NamedLevel(std::string_view(text))) return static_cast<enLogLevel>(level);
    const int number = text.To<int>();
    return static_cast<enLogLevel>(number > 0 ? number : 0);
}

}  // namespace Utility

}  // namespace Quillet
