#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "quillet/config.h"
#include "services/bst_node.h"

namespace Brontal::Utility {

namespace {

// Bounds that keep a hostile or broken file from exhausting memory: a longer line is
// skipped whole, and values beyond the count are not kept.
constexpr std::size_t kMaxLineLength = 32 * 1024;
constexpr std::size_t kMaxValues = 64 * 1024;
constexpr std::size_t kReadChunk = 64 * 1024;

bool IsBlank(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) noexcept {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Builds the tree line by line. The first occurrence of a section or key wins, as in
// Windows INI files; duplicate sections add their new keys to the first.
class IniBuilder {
  public:
    void AddLine(std::string_view line) {
        line = Trim(line);
        if (line.empty() || line.front() == ';' || line.front() == '#') return;
        if (line.front() == '[') {
            OpenSection(line);
        } else {
            AddValue(line);
        }
    }

    std::shared_ptr<const BSTTree::Node> Finish() { return std::move(m_root); }

  private:
    void OpenSection(std::string_view line) {
        std::size_t close = line.find(']');
        std::string_view name =
            close == std::string_view::npos ? std::string_view() : Trim(line.substr(1, close - 1));
        // Keys under a broken header belong to no section rather than to the one before it.
        m_section = nullptr;
        m_inSection = true;
        if (name.empty()) return;
        auto found = m_root->sections.find(name);
        if (found == m_root->sections.end()) {
            auto section = std::make_shared<BSTTree::Node>();
            m_section = section.get();
            m_root->sections.emplace(std::string(name), std::move(section));
        } else {
            m_section = found->second.get();
        }
    }

    void AddValue(std::string_view line) {
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos || m_count >= kMaxValues) return;
        std::string_view key = Trim(line.substr(0, equals));
        if (key.empty()) return;
        BSTTree::Node* target = m_inSection ? m_section : m_root.get();
        if (!target) return;
        if (target->values.emplace(std::string(key), std::string(Trim(line.substr(equals + 1))))
                .second) {
            ++m_count;
        }
    }

    std::shared_ptr<BSTTree::Node> m_root = std::make_shared<BSTTree::Node>();
    BSTTree::Node* m_section = nullptr;
    bool m_inSection = false;
    std::size_t m_count = 0;
};

// Cuts a stream of characters into lines; a line longer than the bound is dropped.
class LineSplitter {
  public:
    explicit LineSplitter(IniBuilder& builder) : m_builder(builder) {}

    void Feed(std::string_view chunk) {
        while (!chunk.empty()) {
            std::size_t end = chunk.find('\n');
            std::string_view piece = chunk.substr(0, end);
            Append(piece);
            if (end == std::string_view::npos) return;
            EndLine();
            chunk.remove_prefix(end + 1);
        }
    }

    void Finish() { EndLine(); }

  private:
    void Append(std::string_view piece) {
        if (m_tooLong) return;
        if (m_line.size() + piece.size() > kMaxLineLength) {
            m_tooLong = true;
            m_line.clear();
            return;
        }
        m_line.append(piece);
    }

    void EndLine() {
        if (!m_tooLong) m_builder.AddLine(StripByteOrderMark(m_line));
        m_first = false;
        m_tooLong = false;
        m_line.clear();
    }

    std::string_view StripByteOrderMark(std::string_view line) const {
        if (m_first && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        return line;
    }

    IniBuilder& m_builder;
    std::string m_line;
    bool m_tooLong = false;
    bool m_first = true;
};

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

}  // namespace

BSTTree BSTINI::LoadText(std::string_view text) {
    IniBuilder builder;
    LineSplitter splitter(builder);
    splitter.Feed(text);
    splitter.Finish();
    return BSTTree(builder.Finish());
}

BSTTree BSTINI::LoadFile(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return BSTTree();
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(std::string(path).c_str(), "rb"));
    if (!file) return BSTTree();
    IniBuilder builder;
    LineSplitter splitter(builder);
    std::unique_ptr<char[]> chunk(new char[kReadChunk]);
    std::size_t count;
    while ((count = std::fread(chunk.get(), 1, kReadChunk, file.get())) > 0) {
        splitter.Feed(std::string_view(chunk.get(), count));
    }
    if (std::ferror(file.get())) return BSTTree();
    splitter.Finish();
    return BSTTree(builder.Finish());
}

}  // namespace Brontal::Utility
