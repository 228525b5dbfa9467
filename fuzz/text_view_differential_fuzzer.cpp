// BufferFormatter::Format with text views against the same texts as const char*: views of a
// random text at random offsets, in a heap block of exactly the text's size with no NUL in or
// behind it, must give the bytes and the count that NUL-terminated copies of them give, as
// std::string_view and as StringView_Base<char>, and read nothing outside their characters.
//
// Fields: capacity, template, text, then an offset and a length for each of three views.

#include "fuzz_support.h"
#include "quillet/buffer_formatter.h"

using namespace quillet_fuzz;
using Brontal::Utility::String::StringView_Base;
using Quillet::BufferFormatter;

namespace {

constexpr std::size_t kViews = 3;
constexpr std::size_t kFirstView = 3;

// A view of `text` from an offset and a length read from the fields, both within the text.
std::string_view ViewOf(std::string_view text, const Fields& fields, std::size_t field) {
    const auto size = static_cast<std::uint64_t>(text.size());
    const std::uint64_t offset = static_cast<std::uint64_t>(fields.Number(field)) % (size + 1);
    const std::uint64_t length =
        static_cast<std::uint64_t>(fields.Number(field + 1)) % (size - offset + 1);
    return text.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
}

StringView_Base<char> LibraryView(std::string_view view) {
    return {view.data(), static_cast<std::int32_t>(view.size())};
}

// Formats into a buffer filled with 0x00 and one filled with 0xFF, checks both, and keeps the
// first for the comparison with the other argument forms.
template <class... Args>
GuardedBuffer Formatted(int capacity, const char* formatTemplate, int& count, const Args&... args) {
    GuardedBuffer first(capacity, 0x00);
    BufferFormatter formatter{first.data(), first.data(), capacity};
    count = formatter.Format(formatTemplate, args...);
    CheckWritten(first, count);

    GuardedBuffer second(capacity, 0xFF);
    BufferFormatter again{second.data(), second.data(), capacity};
    const int secondCount = again.Format(formatTemplate, args...);
    CheckWritten(second, secondCount);
    CheckSameText(first, count, second, secondCount);
    return first;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fields fields(data, size);
    const int capacity = static_cast<int>(fields.NumberIn(0, 0, 4096, 64));
    const ExactText formatTemplate(fields.Text(1), true);
    const ExactText text(fields.Text(2), false);  // no NUL anywhere in the block
    const std::string_view whole(text.data(), static_cast<std::size_t>(text.length()));

    std::string_view views[kViews];
    for (std::size_t i = 0; i < kViews; ++i)
        views[i] = ViewOf(whole, fields, kFirstView + 2 * i);
    // The same texts, each in a block of its own with a NUL behind it.
    const ExactText first(views[0], true);
    const ExactText second(views[1], true);
    const ExactText third(views[2], true);

    int expectedCount = 0;
    const GuardedBuffer expected = Formatted(capacity, formatTemplate.data(), expectedCount,
                                             first.data(), 7, second.data(), third.data());

    int count = 0;
    const GuardedBuffer standard =
        Formatted(capacity, formatTemplate.data(), count, views[0], 7, views[1], views[2]);
    CheckSameText(expected, expectedCount, standard, count);

    const GuardedBuffer library =
        Formatted(capacity, formatTemplate.data(), count, LibraryView(views[0]), 7,
                  LibraryView(views[1]), LibraryView(views[2]));
    CheckSameText(expected, expectedCount, library, count);
    return 0;
}
