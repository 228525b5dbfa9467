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

TEST(Headers, WideLiteralHashCoversEveryByteOfEachCharacter) {
    using Brontal::Utility::String::Fnv1a64;
    constexpr Brontal::Utility::String::StringView_Base<wchar_t> view(L"ab");
    static_assert(view.length == 2);
    // Low byte first, then the zero bytes of each wide character.
    struct Bytes {
        char data[2 * sizeof(wchar_t)]{};
    };
    constexpr Bytes bytes = [] {
        Bytes b;
        b.data[0] = 'a';
        b.data[sizeof(wchar_t)] = 'b';
        return b;
    }();
    static_assert(view.hash == Fnv1a64(bytes.data, sizeof bytes.data));
    static_assert(Brontal::Utility::String::StringView_Base<char>("").hash ==
                  0xcbf29ce484222325ull);
}
