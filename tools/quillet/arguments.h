#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace quillet_tool {

// Bad input: the dispatcher prints the message as one line on stderr and exits with 2.
struct UsageError {
    std::string message;
};
[[noreturn]] void Fail(std::string message);

struct Option {
    std::string_view name;  // with its leading "--"
    std::string_view value;
};

// Thrown by ParseArguments for "--help" or "--version" where an option stands, or "-h" or "-V"
// before the first positional: the dispatcher prints the command's help or the version.
struct HelpRequest {};
struct VersionRequest {};

// A subcommand's arguments split into options ("--name VALUE" or "--name=VALUE") and
// positional values. "--" ends the options; a single "-" prefix is a value (a negative
// number, or "-h" as the value of an option or behind a positional).
struct ParsedArguments {
    std::vector<Option> options;
    std::vector<std::string_view> positionals;
};

// `valueOptions` are the options the subcommand knows; each takes one value.
ParsedArguments ParseArguments(const std::vector<std::string_view>& arguments,
                               std::initializer_list<std::string_view> valueOptions);

// The positional at `index`, or a "missing NAME" error.
std::string_view Positional(const ParsedArguments& parsed, std::size_t index, const char* name);
// An error for positionals beyond `count`.
void ExpectAtMost(const ParsedArguments& parsed, std::size_t count);

// Whole-text numbers; anything else is bad input naming `what`.
std::int64_t ParseInt64(std::string_view text, std::string_view what);
int ParseInt(std::string_view text, std::string_view what);
// Decimal or 0x-prefixed hexadecimal, 0 to 4294967295.
std::uint32_t ParseUInt32(std::string_view text, std::string_view what);
// The same, 0 to 18446744073709551615.
std::uint64_t ParseUInt64(std::string_view text, std::string_view what);
// An unsigned number from 0 to `maximum`.
std::uint32_t ParseBounded(std::string_view text, std::uint32_t maximum, std::string_view what);
// The moments the tool takes, in whole seconds either side of 1970: those the library's time
// points hold, which count 100-nanosecond ticks in 64 bits (INT64_MAX / 10,000,000).
inline constexpr std::int64_t kLargestMoment = 922'337'203'685;
// A moment in whole seconds since 1970 within kLargestMoment, or "now".
std::int64_t ParseMoment(std::string_view text, std::string_view what);
// One character as it stands, or a byte written 0xHH (0x00 to 0xff).
char ParseChar(std::string_view text, std::string_view what);
// A level number, or a level name as configuration text names it.
int ParseLevel(std::string_view text, std::string_view what);
// KEY=VALUE with a non-empty key.
std::pair<std::string_view, std::string_view> ParseKeyValue(std::string_view text,
                                                            std::string_view what);

}  // namespace quillet_tool
