#include <array>
#include <string_view>

#include "quillet/config.h"
#include "services/bst_node.h"

namespace Brontal::Utility {

namespace {

char FoldCase(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsNoCase(std::string_view left, std::string_view right) noexcept {
    if (left.size() != right.size()) return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (FoldCase(left[i]) != FoldCase(right[i])) return false;
    }
    return true;
}

bool IsTrueText(std::string_view text) noexcept {
    constexpr std::array<std::string_view, 4> kTrueTexts{"1", "true", "yes", "on"};
    for (std::string_view truth : kTrueTexts) {
        if (EqualsNoCase(text, truth)) return true;
    }
    return false;
}

}  // namespace

bool NoCaseLess::operator()(std::string_view left, std::string_view right) const noexcept {
    std::size_t common = left.size() < right.size() ? left.size() : right.size();
    for (std::size_t i = 0; i < common; ++i) {
        auto a = static_cast<unsigned char>(FoldCase(left[i]));
        auto b = static_cast<unsigned char>(FoldCase(right[i]));
        if (a != b) return a < b;
    }
    return left.size() < right.size();
}

BSTTree::BSTTree() = default;
BSTTree::BSTTree(const BSTTree& other) = default;
BSTTree::BSTTree(BSTTree&& other) noexcept = default;
BSTTree& BSTTree::operator=(const BSTTree& other) = default;
BSTTree& BSTTree::operator=(BSTTree&& other) noexcept = default;
BSTTree::~BSTTree() = default;

BSTTree::BSTTree(std::shared_ptr<const Node> node) : m_node(std::move(node)) {}

BSTTree BSTTree::Into(std::string_view section) const {
    if (!m_node) return BSTTree();
    auto found = m_node->sections.find(section);
    return found == m_node->sections.end() ? BSTTree() : BSTTree(found->second);
}

bool BSTTree::TryGet(std::string_view key, bool defaultValue) const {
    if (!m_node) return defaultValue;
    auto found = m_node->values.find(key);
    return found == m_node->values.end() ? defaultValue : IsTrueText(found->second);
}

std::string BSTTree::TryGet(std::string_view key, std::string_view defaultValue) const {
    if (m_node) {
        auto found = m_node->values.find(key);
        if (found != m_node->values.end()) return found->second;
    }
    return std::string(defaultValue);
}

}  // namespace Brontal::Utility
