#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "quillet/export.h"
#include "quillet/string.h"
#include "quillet/types.h"

namespace Quillet {

// Expands one token: its characters (not NUL-terminated; the closing "}" follows them), its
// length, the output position and the bytes still free there, NUL included. Returns the
// number of characters written, 0 for a token it does not know.
using TokenHandler =
    std::function<int(const char* token, int tokenLength, char* out, int outRemaining)>;

// How the template overload of Convert reaches its callable; no part of the interface.
namespace detail {

// The callable comes last, so that the token's arguments reach it in the registers in which
// the expansion passed them.
using HandlerCall = int (*)(const char* token, int tokenLength, char* out, int outRemaining,
                            void* handler);

template <class Callable>
int CallHandler(const char* token, int tokenLength, char* out, int outRemaining, void* handler) {
    return static_cast<int>(
        (*static_cast<Callable*>(handler))(token, tokenLength, out, outRemaining));
}

}  // namespace detail

class QUILLET_API PatternToString {
  public:
    // The class has no data; both assignments only return the object. They are exported, as
    // the library's interface has always had them, so that hosts which import them still load.
    PatternToString& operator=(const PatternToString& other);
    PatternToString& operator=(PatternToString&& other) noexcept;

    // Copies the pattern's literal text and hands every "{token}" to the handler. The output
    // never passes `outSize` bytes and ends in a NUL; returns the characters written.
    // An empty handler throws std::bad_function_call at the first token.
    static int Convert(const char* pattern, char* out, int outSize, TokenHandler handler);

    // The same expansion for a lambda or any other callable of the handler's signature,
    // without wrapping it in a TokenHandler: the tokens reach a copy of the callable (as a
    // TokenHandler would hold one) by one direct call each. A null function pointer throws
    // std::bad_function_call at the first token, as an empty TokenHandler does.
    template <class Handler,
              std::enable_if_t<!std::is_same_v<std::decay_t<Handler>, TokenHandler> &&
                                   std::is_invocable_r_v<int, std::decay_t<Handler>&, const char*,
                                                         int, char*, int>,
                               int> = 0>
    static int Convert(const char* pattern, char* out, int outSize, Handler&& handler) {
        using Callable = std::decay_t<Handler>;
        Callable callable(std::forward<Handler>(handler));
        if constexpr (std::is_pointer_v<Callable>) {
            if (callable == nullptr) return Convert(pattern, out, outSize, TokenHandler());
        }
        return ConvertCalling(pattern, out, outSize, &detail::CallHandler<Callable>,
                              std::addressof(callable));
    }

  private:
    static QUILLET_HOT_CALL int ConvertCalling(const char* pattern, char* out, int outSize,
                                               detail::HandlerCall call, void* handler);
};

// One log event, as the layout tokens read it.
struct LoggingEvent {
    Brontal::Utility::String::DString loggerName;
    Brontal::Utility::String::DString message;
    int level = 0;
    ULong threadId = 0;
    Int64 time = 0;                   // whole seconds since 1970-01-01 00:00:00 UTC
    unsigned short milliseconds = 0;  // 0 to 999
    Brontal::Utility::String::DString location;
    ULong seriesNo = 0;
};

namespace Utility {

// Replaces every token that begins with `key` by `value` ("null" for a null value) and writes
// every other token back with its braces. At most 259 characters.
QUILLET_API Brontal::Utility::String::DString UserPatternConvert(const char* pattern,
                                                                 const char* key,
                                                                 const char* value);

// The standard tokens: docs/tokens.md#standard-tokens lists them and what each writes.
QUILLET_API int OnToken_Standard(const char* token, int tokenLength, char* out, int outRemaining);

// The standard tokens, then the event's own, the date parts of its time and the fractions of
// its second: docs/tokens.md#layout-tokens lists them and what each writes.
QUILLET_API QUILLET_HOT_CALL int OnToken_Layout(const char* token, int tokenLength, char* out,
                                                int outRemaining, const LoggingEvent& event);

}  // namespace Utility

}  // namespace Quillet
