#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "quillet/export.h"

namespace Brontal::Utility {

// A tree of configuration values: sections holding keys. An empty tree answers every query
// with the default, so callers never need to check whether a file or a section existed.
class QUILLET_API BSTTree {
  public:
    BSTTree();
    BSTTree(const BSTTree& other);
    BSTTree(BSTTree&& other) noexcept;
    BSTTree& operator=(const BSTTree& other);
    BSTTree& operator=(BSTTree&& other) noexcept;
    virtual ~BSTTree();

    // The sub-tree of a section (names compare without regard to case). Keys that come
    // before the first section header belong to the top of the tree.
    BSTTree Into(std::string_view section) const;
    // The key's value read as a boolean: 1, true, yes and on (any case) are true.
    bool TryGet(std::string_view key, bool defaultValue) const;
    // The key's raw value, or the default when the key is missing.
    std::string TryGet(std::string_view key, std::string_view defaultValue) const;
    // Keeps a literal default from choosing the boolean form.
    std::string TryGet(std::string_view key, const char* defaultValue) const {
        return TryGet(key, std::string_view(defaultValue ? defaultValue : ""));
    }

    struct Node;

  private:
    explicit BSTTree(std::shared_ptr<const Node> node);
    std::shared_ptr<const Node> m_node;
    friend class BSTINI;
};

// INI text: [section] headers and key=value lines; blank lines and lines starting with ';' or
// '#' are ignored, names and values are trimmed of white space, and names compare without
// regard to case. The first of duplicate keys wins. A line without '=' or with an empty name,
// and the keys under a header without ']' or without a name, are skipped. There are no inline
// comments: the value runs to the line's end. Lines over 32 KiB are skipped and at most 65536
// values are kept, so an oversized file cannot exhaust memory.
class QUILLET_API BSTINI {
  public:
    // Reads an INI file; a missing or unreadable file gives an empty tree.
    static BSTTree LoadFile(std::string_view path);
    // Parses INI text held in memory.
    static BSTTree LoadText(std::string_view text);
};

}  // namespace Brontal::Utility
