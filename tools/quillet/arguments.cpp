#include "arguments.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>

#include <quillet/levels.h>

namespace quillet_tool {

void Fail(std::string message) {
    throw UsageError{std::move(message)};
}

namespace {

std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('\'');
    quoted.append(text);
    quoted.push_back('\'');
    return quoted;
}

template <class Number>
bool ReadWhole(std::string_view text, Number& value, int base = 10) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    return !text.empty() && error == std::errc() && stop == end;
}

// Decimal or 0x-prefixed hexadecimal, 0 to the type's largest value.
template <class Number>
Number ParseUnsigned(std::string_view text, std::string_view what) {
    Number value = 0;
    const bool hex = text.size() > 2 && (text.substr(0, 2) == "0x" || text.substr(0, 2) == "0X");
    if (!(hex ? ReadWhole(text.substr(2), value, 16) : ReadWhole(text, value))) {
        Fail(std::string(what) + " needs a number from 0 to " +
             std::to_string(std::numeric_limits<Number>::max()) + " (or 0x...), not " +
             Quoted(text));
    }
    return value;
}

}  // namespace

ParsedArguments ParseArguments(const std::vector<std::string_view>& arguments,
                               std::initializer_list<std::string_view> valueOptions) {
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        // The short forms only before the first positional: behind one, "-h" is a value.
        if (!optionsEnded && parsed.positionals.empty()) {
            if (argument == "-h") throw HelpRequest{};
            if (argument == "-V") throw VersionRequest{};
        }
        if (optionsEnded || argument.size() < 2 || argument.substr(0, 2) != "--") {
            parsed.positionals.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        if (name == "--help") throw HelpRequest{};
        if (name == "--version") throw VersionRequest{};
        if (std::find(valueOptions.begin(), valueOptions.end(), name) == valueOptions.end()) {
            Fail("unknown option " + Quoted(name));
        }
        if (equals != std::string_view::npos) {
            parsed.options.push_back({name, argument.substr(equals + 1)});
        } else if (i + 1 < arguments.size()) {
            parsed.options.push_back({name, arguments[++i]});
        } else {
            Fail("option " + Quoted(name) + " needs a value");
        }
    }
    return parsed;
}

std::string_view Positional(const ParsedArguments& parsed, std::size_t index, const char* name) {
    if (index >= parsed.positionals.size()) Fail(std::string("missing ") + name);
    return parsed.positionals[index];
}

void ExpectAtMost(const ParsedArguments& parsed, std::size_t count) {
    if (parsed.positionals.size() > count) {
        Fail("unexpected argument " + Quoted(parsed.positionals[count]));
    }
}

std::int64_t ParseInt64(std::string_view text, std::string_view what) {
    std::int64_t value = 0;
    if (!ReadWhole(text, value))
        Fail(std::string(what) + " needs a whole number, not " + Quoted(text));
    return value;
}

int ParseInt(std::string_view text, std::string_view what) {
    int value = 0;
    if (!ReadWhole(text, value)) {
        Fail(std::string(what) + " needs a whole number of 32 bits, not " + Quoted(text));
    }
    return value;
}

std::uint32_t ParseUInt32(std::string_view text, std::string_view what) {
    return ParseUnsigned<std::uint32_t>(text, what);
}

std::uint64_t ParseUInt64(std::string_view text, std::string_view what) {
    return ParseUnsigned<std::uint64_t>(text, what);
}

std::uint32_t ParseBounded(std::string_view text, std::uint32_t maximum, std::string_view what) {
    std::uint32_t value = 0;
    if (!ReadWhole(text, value) || value > maximum) {
        Fail(std::string(what) + " needs a number from 0 to " + std::to_string(maximum) + ", not " +
             Quoted(text));
    }
    return value;
}

std::int64_t ParseMoment(std::string_view text, std::string_view what) {
    if (text == "now") {
        using namespace std::chrono;
        return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    }
    std::int64_t value = 0;
    if (!ReadWhole(text, value)) {
        Fail(std::string(what) + " needs seconds since 1970 or 'now', not " + Quoted(text));
    }
    if (value > kLargestMoment || value < -kLargestMoment) {
        Fail(std::string(what) + " must lie from -" + std::to_string(kLargestMoment) + " to " +
             std::to_string(kLargestMoment) +
             ", about 29,000 years either side of 1970 (the years -27258 to 31197), not " +
             Quoted(text));
    }
    return value;
}

char ParseChar(std::string_view text, std::string_view what) {
    unsigned byte = 0;
    if (text.size() == 1) return text[0];
    if (text.size() != 4 || text.substr(0, 2) != "0x" || !ReadWhole(text.substr(2), byte, 16)) {
        Fail(std::string(what) + " needs one character or a byte 0x00 to 0xff, not " +
             Quoted(text));
    }
    return static_cast<char>(byte);
}

int ParseLevel(std::string_view text, std::string_view what) {
    int number = 0;
    if (ReadWhole(text, number)) return number;
    const Brontal::Utility::String::DString level(text.data(), static_cast<int>(text.size()));
    const int named = Quillet::Utility::ToLogLevel(level);
    if (named == 0) Fail(std::string(what) + " needs a level name or number, not " + Quoted(text));
    return named;
}

std::pair<std::string_view, std::string_view> ParseKeyValue(std::string_view text,
                                                            std::string_view what) {
    const std::size_t equals = text.find('=');
    if (equals == 0 || equals == std::string_view::npos) {
        Fail(std::string(what) + " needs KEY=VALUE, not " + Quoted(text));
    }
    return {text.substr(0, equals), text.substr(equals + 1)};
}

}  // namespace quillet_tool
