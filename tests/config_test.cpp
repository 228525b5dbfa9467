#include <quillet/config.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/own_folder.h"

using Brontal::Utility::BSTINI;
using Brontal::Utility::BSTTree;

namespace {

std::string WriteFile(const std::string& name, const std::string& content) {
    std::string path = quillet_test::OwnTempFolder() + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

const char kSample[] =
    "\xEF\xBB\xBF"
    "top = level\r\n"
    "; a comment = not a key\r\n"
    "# another = comment\n"
    "\n"
    "  [ Quillet ]  \n"
    "  EnableLogLog =  1  \n"
    "Name=first\n"
    "name=second\n"
    "Spaced = a value with = inside \n"
    "empty=\n"
    "no equals sign here\n"
    "=no name\n"
    "[broken\n"
    "orphan=1\n"
    "[]\n"
    "orphan2=1\n"
    "[Other]\n"
    "flag=yes\n"
    "[quillet]\n"
    "late=on";

}  // namespace

TEST(Ini, MissingOrUnreadableFileGivesAnEmptyTree) {
    for (BSTTree tree : {BSTINI::LoadFile(quillet_test::OwnTempFolder() + "no-such-file.ini"),
                         BSTINI::LoadFile(""), BSTINI::LoadFile(quillet_test::OwnTempFolder()),
                         BSTINI::LoadFile(std::string_view("a\0b", 3)), BSTTree()}) {
        EXPECT_TRUE(tree.Into("Quillet").TryGet("EnableLogLog", true));
        EXPECT_FALSE(tree.Into("Quillet").TryGet("EnableLogLog", false));
        EXPECT_EQ(tree.TryGet("key", "dflt"), "dflt");
    }
}

TEST(Ini, SectionsKeysCommentsAndCase) {
    BSTTree tree = BSTINI::LoadFile(WriteFile("sample.ini", kSample));
    BSTTree quillet = tree.Into("QUILLET");
    EXPECT_TRUE(quillet.TryGet("enablelOGLOG", false));
    EXPECT_EQ(quillet.TryGet("EnableLogLog", ""), "1");
    EXPECT_EQ(quillet.TryGet("name", ""), "first");  // the first of duplicates wins
    EXPECT_EQ(quillet.TryGet("spaced", ""), "a value with = inside");
    EXPECT_EQ(quillet.TryGet("empty", "dflt"), "");
    EXPECT_TRUE(quillet.TryGet("late", false));  // a repeated section adds to the first
    EXPECT_EQ(tree.TryGet("top", ""), "level");  // keys before any section sit at the top

    // Comment lines and malformed lines are skipped, never fatal.
    EXPECT_EQ(tree.TryGet("; a comment", "none"), "none");
    EXPECT_EQ(quillet.TryGet("no equals sign here", "none"), "none");
    EXPECT_EQ(quillet.TryGet("", "none"), "none");
    // Keys under a broken header do not leak into the section before it.
    EXPECT_EQ(quillet.TryGet("orphan", "none"), "none");
    EXPECT_EQ(quillet.TryGet("orphan2", "none"), "none");
    EXPECT_EQ(tree.TryGet("orphan", "none"), "none");
    EXPECT_TRUE(tree.Into("other").TryGet("flag", false));

    // Missing section and missing key give the default; nested sections do not exist.
    EXPECT_TRUE(tree.Into("Absent").TryGet("EnableLogLog", true));
    EXPECT_FALSE(quillet.TryGet("Absent", false));
    EXPECT_TRUE(quillet.Into("Other").TryGet("flag", true));
}

TEST(Ini, TextAndFileGiveTheSameTree) {
    BSTTree tree = BSTINI::LoadText(kSample);
    EXPECT_EQ(tree.Into("quillet").TryGet("name", ""), "first");
    EXPECT_EQ(tree.TryGet("top", ""), "level");
}

TEST(Ini, Booleans) {
    struct Case {
        const char* value;
        bool expected;
    };
    const Case cases[] = {
        {"1", true},  {"true", true},        {"TRUE", true},        {"Yes", true},  {"oN", true},
        {"0", false}, {"false", false},      {"no", false},         {"off", false}, {"", false},
        {"2", false}, {"yes please", false}, {"1 ; comment", false}};
    for (const Case& c : cases) {
        BSTTree tree = BSTINI::LoadText(std::string("[s]\nk=") + c.value + "\n");
        EXPECT_EQ(tree.Into("s").TryGet("k", !c.expected), c.expected) << '"' << c.value << '"';
    }
}

TEST(Ini, OversizedInputIsBoundedNotFatal) {
    std::string text = "[s]\nbefore=1\nhuge=" + std::string(1 << 20, 'x') + "\nafter=1\n";
    BSTTree tree = BSTINI::LoadText(text);
    EXPECT_EQ(tree.Into("s").TryGet("huge", "skipped"), "skipped");
    EXPECT_TRUE(tree.Into("s").TryGet("before", false));
    EXPECT_TRUE(tree.Into("s").TryGet("after", false));

    // Tens of megabytes of keys: the file is read in pieces and what is kept is capped.
    std::string big = "[s]\nfirst=1\n";
    while (big.size() < (24u << 20))
        big += "key" + std::to_string(big.size()) + "=value\n";
    big += "[t]\nlast=1\n";
    std::string path = WriteFile("big.ini", big);
    BSTTree bigTree = BSTINI::LoadFile(path);
    EXPECT_TRUE(bigTree.Into("s").TryGet("first", false));
    EXPECT_FALSE(bigTree.Into("t").TryGet("last", false));  // beyond the cap of kept values
    std::remove(path.c_str());
}

TEST(Ini, TreesAreValues) {
    BSTTree original = BSTINI::LoadText("[s]\nk=v\n");
    BSTTree copy = original;
    BSTTree moved = std::move(original);
    EXPECT_EQ(copy.Into("s").TryGet("k", ""), "v");
    EXPECT_EQ(moved.Into("s").TryGet("k", ""), "v");
    copy = BSTTree();
    EXPECT_EQ(copy.Into("s").TryGet("k", "gone"), "gone");
    EXPECT_EQ(moved.Into("s").TryGet("k", ""), "v");
}
