// BufferFormatter::Format over a template, an argument list of every kind and a capacity, all
// taken from the input.
//
// Fields: capacity, argument kinds (one letter each), template, then one field per argument.
// Kinds: c char, i int, u unsigned 32-bit, s unsigned 16-bit, l long long, q unsigned long
// long, t std::string-like text (not NUL-terminated), p const char*, n null const char*,
// d DString, e DString without characters.

#include <memory>

#include "fuzz_support.h"
#include "quillet/buffer_formatter.h"

using namespace quillet_fuzz;
using Brontal::Utility::String::DString;
using Quillet::BufferFormatter;
using Quillet::detail::ArgKind;
using Quillet::detail::FormatArg;
using Quillet::detail::MakeArg;

namespace {

constexpr std::size_t kFirstArgument = 3;
constexpr std::size_t kMostArguments = 12;

struct Arguments {
    std::vector<std::unique_ptr<ExactText>> texts;
    std::vector<DString> strings;
    std::vector<FormatArg> list;
};

FormatArg TextArg(Arguments& arguments, std::string_view text, bool terminated) {
    arguments.texts.push_back(std::make_unique<ExactText>(text, terminated));
    const ExactText& stored = *arguments.texts.back();
    FormatArg arg{ArgKind::Text, {}};
    arg.text = {stored.data(), stored.length()};
    return arg;
}

FormatArg MakeOne(Arguments& arguments, char kind, const Fields& fields, std::size_t field) {
    const std::string_view text = fields.Text(field);
    switch (kind) {
        case 'c':
            return MakeArg(text.empty() ? '\0' : text[0]);
        case 'i':
            return MakeArg(static_cast<int>(fields.Number(field)));
        case 'u':
            return MakeArg(static_cast<Quillet::ULong>(fields.Number(field)));
        case 's':
            return MakeArg(static_cast<unsigned short>(fields.Number(field)));
        case 'l':
            return MakeArg(static_cast<long long>(fields.Number(field)));
        case 'q':
            return MakeArg(static_cast<unsigned long long>(fields.Number(field)));
        case 't':
            return TextArg(arguments, text, false);
        case 'p':
            return TextArg(arguments, text, true);
        case 'n':
            return MakeArg(static_cast<const char*>(nullptr));
        case 'd': {
            // Reserved up front, so the references that the list holds stay valid.
            arguments.strings.emplace_back(text.data(), static_cast<int>(text.size()));
            return MakeArg(arguments.strings.back());
        }
        default:
            return MakeArg(DString{});
    }
}

Arguments MakeArguments(const Fields& fields) {
    Arguments arguments;
    std::string_view kinds = fields.Text(1).substr(0, kMostArguments);
    arguments.strings.reserve(kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        arguments.list.push_back(MakeOne(arguments, kinds[i], fields, kFirstArgument + i));
    }
    return arguments;
}

int FormatInto(GuardedBuffer& buffer, const char* formatTemplate, const Arguments& arguments) {
    BufferFormatter formatter{buffer.data(), buffer.data(), buffer.size()};
    const int count = formatter.FormatList(formatTemplate, arguments.list.data(),
                                           static_cast<int>(arguments.list.size()));
    if (buffer.size() > 0) FUZZ_CHECK(formatter.cursor == formatter.start + count);
    FUZZ_CHECK(formatter.start == buffer.data());
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fields fields(data, size);
    const int capacity = static_cast<int>(fields.NumberIn(0, 0, 4096, 64));
    const Arguments arguments = MakeArguments(fields);
    const ExactText formatTemplate(fields.Text(2), true);
    const char* templateText = fields.Has(2) ? formatTemplate.data() : nullptr;

    GuardedBuffer first(capacity, 0x00);
    const int firstCount = FormatInto(first, templateText, arguments);
    CheckWritten(first, firstCount);

    GuardedBuffer second(capacity, 0xFF);
    const int secondCount = FormatInto(second, templateText, arguments);
    CheckWritten(second, secondCount);
    CheckSameText(first, firstCount, second, secondCount);
    return 0;
}
