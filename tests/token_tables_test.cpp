// Every row of every token family reaches its writer through every handler that includes the
// family (and through a compiled layout as through the layout handler), and writes nothing
// through those that do not; the pattern check names the row for the kinds that include it. The
// rows come from the tables themselves: a row added to a table is tested here with no edit, unless
// its writer needs a tail or a fixture to write anything (kSampleTails).
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "format/bounded_out.h"
#include "pattern/date_part_tokens.h"
#include "pattern/file_name_tokens.h"
#include "pattern/layout_tokens.h"
#include "pattern/standard_tokens.h"
#include "pattern/token_handlers.h"
#include "pattern/token_row.h"
#include "quillet/compiled_layout.h"
#include "quillet/levels.h"
#include "quillet/pattern.h"
#include "quillet/pattern_check.h"
#include "quillet/thread_context.h"
#include "startup/module.h"
#include "support/sample_event.h"
#include "support/scoped_zone.h"

namespace {

using Brontal::Utility::String::StringView_Base;
using Quillet::Int64;
using Quillet::LoggingEvent;
namespace Tokens = Quillet::Tokens;

constexpr int kSize = 300;

// Tails for the tokens that write nothing by their name alone.
struct SampleTail {
    std::string_view name;
    std::string_view tail;
};
constexpr SampleTail kSampleTails[] = {{"GlobalMap", ":region"}, {"MDC", ":user"}};

std::string TailFor(std::string_view name) {
    for (const SampleTail& sample : kSampleTails) {
        if (sample.name == name) return std::string(sample.tail);
    }
    return {};
}

std::string Braced(std::string_view token) {
    std::string text(1, '{');
    text.append(token);
    text.push_back('}');
    return text;
}

enum Handler { kStandard, kDatePart, kLayout, kCompiled, kFileName, kHandlerCount };
constexpr const char* kHandlerNames[] = {"standard", "date part", "layout", "compiled layout",
                                         "file name"};

class TokenTables : public ::testing::Test {
  protected:
    TokenTables() : m_zone("UTC0") {
        quillet_test::FillSampleEvent(event);
        Quillet::ThreadContext::Map::Set("user", "alice");
        Quillet::ThreadContext::Stack::Push("req-7");
        Quillet::GlobalContext::Map::Set("region", "eu-west");
        m_savedDirectory = Quillet::gModuleDirectory;
        Quillet::gModuleDirectory = StringView_Base<char>("/opt/app/");
    }
    ~TokenTables() override {
        Quillet::ThreadContext::Map::Clear();
        Quillet::ThreadContext::Stack::Clear();
        Quillet::GlobalContext::Map::Clear();
        Quillet::gModuleDirectory = m_savedDirectory;
    }

    std::string Through(Handler handler, const std::string& token) const {
        char out[kSize] = {};
        const int length = static_cast<int>(token.size());
        int n = 0;
        switch (handler) {
            case kStandard:
                n = Quillet::Utility::OnToken_Standard(token.c_str(), length, out, kSize);
                break;
            case kDatePart:
                n = Quillet::Utility::OnToken_DatePart(token.c_str(), length, out, kSize, &time);
                break;
            case kLayout:
                n = Quillet::Utility::OnToken_Layout(token.c_str(), length, out, kSize, event);
                break;
            case kCompiled:
                n = Quillet::CompiledLayout(Braced(token).c_str()).Format(event, out, kSize);
                break;
            default:
                n = Quillet::Utility::OnToken_FileName(token.c_str(), length, out, kSize, &time);
                break;
        }
        return std::string(out, static_cast<std::size_t>(n));
    }

    // What a handler that does not include the token's family gives for it.
    static std::string Nothing(Handler handler, const std::string& token) {
        return handler == kFileName ? "{" + token + "}" : "";
    }

    // Checks one row: `expected` is what its writer gives when called directly.
    void Check(const std::string& token, const std::string& expected,
               std::initializer_list<Handler> including, bool mayBeEmpty = false) const {
        if (!mayBeEmpty) {
            ASSERT_FALSE(expected.empty()) << token << " needs a sample tail";
        }
        for (int h = 0; h < kHandlerCount; ++h) {
            const auto handler = static_cast<Handler>(h);
            bool included = false;
            for (Handler in : including)
                included = included || in == handler;
            EXPECT_EQ(included ? expected : Nothing(handler, token), Through(handler, token))
                << "{" << token << "} through the " << kHandlerNames[h] << " handler";
        }
    }

    Int64 time = 1709611382;  // 2024-03-05 04:03:02 UTC
    LoggingEvent event;

  private:
    quillet_test::ScopedZone m_zone;
    Brontal::Utility::String::DString m_savedDirectory;
};

// What a writer puts on an output over a buffer of kSize bytes.
template <class Write>
std::string Written(Write write) {
    char buffer[kSize];
    Quillet::detail::BoundedOut out = Quillet::detail::BoundedOut::Over(buffer, kSize);
    write(out);
    return std::string(buffer, static_cast<std::size_t>(out.Finish()));
}

TEST_F(TokenTables, EveryRowReachesItsWriterThroughEveryHandlerOfItsFamily) {
    using Out = Quillet::detail::BoundedOut;
    const Tokens::TokenSource source{&event, &time};
    for (const Tokens::TokenRow& row : Tokens::kStandardTokens) {
        const std::string tail = TailFor(row.name);
        const Tokens::TokenSpec spec =
            Tokens::ReadSpec(row.tail, tail.c_str(), static_cast<int>(tail.size()));
        Check(std::string(row.name) + tail,
              Written([&](Out& out) { row.write(out, spec, source); }),
              {kStandard, kLayout, kCompiled, kFileName});
    }
    for (const Tokens::TokenRow& row : Tokens::kEventTokens) {
        const std::string tail = TailFor(row.name);
        const Tokens::TokenSpec spec =
            Tokens::ReadSpec(row.tail, tail.c_str(), static_cast<int>(tail.size()));
        Check(std::string(row.name) + tail,
              Written([&](Out& out) { row.write(out, spec, source); }), {kLayout, kCompiled});
    }
    for (const Tokens::TokenRow& row : Tokens::kDatePartTokens) {
        Check(std::string(row.name),
              Written([&](Out& out) { Tokens::WriteDatePart(out, row.part, row.width, &time); }),
              {kDatePart, kLayout, kCompiled, kFileName});
    }
    for (const Tokens::TokenRow& row : Tokens::kFractionTokens) {
        Check(std::string(row.name), Written([&](Out& out) {
                  Tokens::WriteFraction(out, event.milliseconds / row.divisor, row.width,
                                        row.zeroFill);
              }),
              {kLayout, kCompiled});
    }
    // A file-name value the system cannot give is empty; the handler then still differs from
    // one that does not know the token, which writes it back.
    for (const Tokens::TokenRow& row : Tokens::kFileNameTokens) {
        Check(std::string(row.name), Written([&](Out& out) {
                  row.write(out, Tokens::ReadSpec(Tokens::TailUse::Ignored, "", 0), source);
              }),
              {kFileName}, true);
    }
}

// An exact name takes no tail: "{yyyy~}" and "{Temp~}" are no tokens.
TEST_F(TokenTables, ExactNamesTakeNoTail) {
    auto check = [this](const auto& rows, Handler handler) {
        for (const auto& row : rows) {
            if (row.match != Tokens::Match::Exactly) continue;
            const std::string token = std::string(row.name) + '~';
            EXPECT_EQ(Nothing(handler, token), Through(handler, token)) << row.name;
        }
    };
    check(Tokens::kDatePartTokens, kLayout);
    check(Tokens::kDatePartTokens, kCompiled);
    check(Tokens::kFractionTokens, kLayout);
    check(Tokens::kFractionTokens, kCompiled);
    check(Tokens::kFileNameTokens, kFileName);
}

// The check finds each row by its name, for the kinds whose handlers include its family.
TEST(TokenTablesCheck, EveryRowIsKnownToTheKindsOfItsFamily) {
    using Quillet::enPatternKind;
    using Quillet::enTokenFamily;
    auto check = [](const auto& rows, enTokenFamily family, bool layout, bool fileName) {
        for (const auto& row : rows) {
            const std::string pattern = Braced(std::string(row.name) + TailFor(row.name));
            for (const auto kind : {enPatternKind::Layout, enPatternKind::FileName}) {
                const bool included = kind == enPatternKind::Layout ? layout : fileName;
                Quillet::PatternTokenInfo info{};
                ASSERT_EQ(1,
                          Quillet::Utility::CheckPattern(pattern.c_str(), kind, nullptr, &info, 1));
                EXPECT_EQ(included ? family : enTokenFamily::Unknown, info.family) << pattern;
                EXPECT_EQ(included ? row.name : "", std::string_view(info.name)) << pattern;
                EXPECT_NE(std::string_view(info.about), "") << pattern;
            }
        }
    };
    check(Tokens::kStandardTokens, enTokenFamily::Standard, true, true);
    check(Tokens::kEventTokens, enTokenFamily::Event, true, false);
    check(Tokens::kDatePartTokens, enTokenFamily::DatePart, true, true);
    check(Tokens::kFractionTokens, enTokenFamily::Fraction, true, false);
    check(Tokens::kFileNameTokens, enTokenFamily::FileName, false, true);
}

}  // namespace
