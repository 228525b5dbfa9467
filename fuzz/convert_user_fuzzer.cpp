// PatternToString::Convert and direct calls with the user-pattern handler, any room.
//
// Fields: room, mode (c, d or u: see handler_support.h), pattern, key, value (absent: null).

#include "handler_support.h"
#include "pattern/user_pattern.h"

using namespace quillet_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fields fields(data, size);
    const ExactText key(fields.Text(3), true);
    const ExactText value(fields.Text(4), true);
    const Quillet::Utility::UserToken user{key.data(), key.length(),
                                           fields.Has(4) ? value.data() : nullptr};
    RunHandler(fields, [&user](const char* token, int length, char* out, int room) {
        return Quillet::Utility::OnToken_User(token, length, out, room, user);
    });
    return 0;
}
