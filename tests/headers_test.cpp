// Every public header compiles on its own and through the umbrella header.
#include <quillet/utility.h>

#include <gtest/gtest.h>

TEST(Headers, KeyHashOfNonAsciiByteIsSignExtended) {
    EXPECT_EQ(Quillet::KeyHash("\xE9"), 0x509c33b379fe2ea4ull);
    EXPECT_EQ(Brontal::Utility::String::Fnv1a64("\xE9", 1), 0xaf64644c8602d3a4ull);
}

TEST(Headers, LiteralViewCarriesItsHashFromTheCompiler) {
    constexpr Brontal::Utility::String::StringView_Base<char> view("user");
    static_assert(view.length == 4);
    static_assert(view.hash == Quillet::KeyHash("user"));
}
