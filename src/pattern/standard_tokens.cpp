#include "pattern/standard_tokens.h"

#include <string>
#include <string_view>

#include "pattern/tail_template.h"
#include "pattern/token_text.h"
#include "pattern/token_writer.h"
#include "platform/os.h"
#include "quillet/buffer_formatter.h"
#include "quillet/pattern.h"
#include "quillet/thread_context.h"
#include "services/thread_context_view.h"

namespace Quillet::Tokens {

namespace {

// The context key stands behind the name and one separator (":" by convention), up to the
// end of the token. An empty key asks no map.
bool ContextKey(const char* token, int tokenLength, int nameLength, std::string_view& key) {
    const int keyStart = nameLength + 1;
    if (tokenLength <= keyStart) return false;
    key = std::string_view(token + keyStart, static_cast<std::size_t>(tokenLength - keyStart));
    return true;
}

int WriteValue(const std::string& text, char* out, int outRemaining) {
    return WriteText(text.data(), static_cast<int>(text.size()), out, outRemaining);
}

int WriteProcessId(const char* token, int tokenLength, char* out, int outRemaining) {
    if (!StartsWith(token, tokenLength, "ProcessID")) return 0;
    BufferFormatter formatter{out, out, outRemaining};
    return formatter.Format("{$}", os::ProcessId());
}

int WriteGlobalValue(const char* token, int tokenLength, char* out, int outRemaining) {
    std::string_view key;
    if (!StartsWith(token, tokenLength, "GlobalMap") || !ContextKey(token, tokenLength, 9, key)) {
        return 0;
    }
    return WriteValue(GlobalContext::Map::Get(KeyHash(key)), out, outRemaining);
}

int WriteThreadValue(const char* token, int tokenLength, char* out, int outRemaining) {
    std::string_view key;
    if (!StartsWith(token, tokenLength, "MDC") || !ContextKey(token, tokenLength, 3, key)) {
        return 0;
    }
    return WriteValue(ThreadContext::Map::Get(KeyHash(key)), out, outRemaining);
}

int WriteStackTop(const char* token, int tokenLength, char* out, int outRemaining) {
    if (!StartsWith(token, tokenLength, "NDC")) return 0;
    if (tokenLength == 3) {
        const std::string_view top = ThreadContextView::StackTop();
        return WriteText(top.data(), static_cast<int>(top.size()), out, outRemaining);
    }
    const SpecTemplate spec(token + 3, tokenLength - 3);
    if (!spec.IsUsable()) return 0;
    BufferFormatter formatter{out, out, outRemaining};
    return formatter.Format(spec.Text(), ThreadContext::Stack::Peek());
}

// Written directly, without the engine; it needs a byte for itself and one for the NUL.
int WriteTab(const char* token, int tokenLength, char* out, int outRemaining) {
    if (!StartsWith(token, tokenLength, "tab")) return 0;
    return CopyWithin("\t", 1, out, outRemaining);
}

}  // namespace

int StandardToken(const char* token, int tokenLength, char* out, int outRemaining) {
    if (tokenLength <= 0 || outRemaining <= 0) return 0;
    switch (token[0]) {
        case 'P':
            return WriteProcessId(token, tokenLength, out, outRemaining);
        case 'G':
            return WriteGlobalValue(token, tokenLength, out, outRemaining);
        case 'M':
            return WriteThreadValue(token, tokenLength, out, outRemaining);
        case 'N':
            return WriteStackTop(token, tokenLength, out, outRemaining);
        case 't':
            return WriteTab(token, tokenLength, out, outRemaining);
        default:
            return 0;
    }
}

}  // namespace Quillet::Tokens

namespace Quillet::Utility {

int OnToken_Standard(const char* token, int tokenLength, char* out, int outRemaining) {
    return Tokens::StandardToken(token, tokenLength, out, outRemaining);
}

}  // namespace Quillet::Utility
