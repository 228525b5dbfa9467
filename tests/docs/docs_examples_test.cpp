// The examples of the reference documents in docs/, run through the library, so that no
// document shows an output that the code does not give. The fixture below is the one that the
// documents describe under "How the examples are checked".

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "example_tables.h"
#include "levels_time/path_rules.h"
#include "pattern/file_name_path.h"
#include "pattern/file_name_tokens.h"
#include "platform/os.h"
#include "quillet/buffer_formatter.h"
#include "quillet/file_name.h"
#include "quillet/levels.h"
#include "quillet/pattern.h"
#include "quillet/thread_context.h"
#include "startup/module.h"
#include "support/canary.h"

namespace {

using Brontal::Utility::String::DString;
using Brontal::Utility::String::WString;
using Quillet::Int64;
using Quillet::ULong;
using quillet_docs::Cell;
using quillet_docs::ExampleRow;
using quillet_docs::ExampleTable;

constexpr const char* kFixtureProcessId = "812";
constexpr int kDefaultFormatCapacity = 2048;
constexpr int kDefaultPatternSize = 1024;

bool OnWindows() {
    return Quillet::os::PathSeparator() == '\\';
}

// putenv keeps the pointer it is given, so every assignment stays alive for the process.
void SetVariable(const std::string& name, const std::string& value) {
    static auto* assignments = new std::deque<std::string>();
    assignments->push_back(name + "=" + value);
    putenv(assignments->back().data());
}

void SetTimeZone(const std::string& zone) {
    SetVariable("TZ", zone);
    tzset();
}

DString Narrow(std::string_view text) {
    return DString(text.data(), static_cast<int>(text.size()));
}

template <class Number>
bool ReadNumber(std::string_view text, Number& value, int base = 10) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    return !text.empty() && error == std::errc() && stop == end;
}

std::string ToUtf8(std::wstring_view text) {
    std::string utf8;
    for (wchar_t unit : text) {
        const auto c = static_cast<unsigned long>(unit);
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | ((c >> 12) & 0x0F));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return utf8;
}

// The process id is not the document's 812: rows of {ProcessID} expect the real one.
std::string WithProcessId(const std::string& input, std::string expected) {
    if (input.find("ProcessID") == std::string::npos) return expected;
    const std::string pid = std::to_string(Quillet::os::ProcessId());
    for (std::size_t at = expected.find(kFixtureProcessId); at != std::string::npos;
         at = expected.find(kFixtureProcessId, at + pid.size())) {
        expected.replace(at, std::strlen(kFixtureProcessId), pid);
    }
    return expected;
}

// One row being checked: reports its failures at the row's line of the document.
struct RowCheck {
    const std::string& path;
    const ExampleRow& row;

    const Cell& operator[](const std::string& column) const { return row.cells.at(column); }
    bool Has(const std::string& column) const { return row.cells.count(column) != 0; }

    void Fail(const std::string& message) const {
        ADD_FAILURE_AT(path.c_str(), row.line) << message;
    }
    std::string Text(const std::string& column) const {
        const auto text = quillet_docs::TextOf((*this)[column]);
        if (!text) Fail("the " + column + " cell needs one code span, or the word nothing");
        return text.value_or("");
    }
    int Number(const std::string& column, int fallback) const {
        if (!Has(column)) return fallback;
        const auto number = quillet_docs::NumberOf((*this)[column]);
        if (!number) Fail("the " + column + " cell needs a number");
        return static_cast<int>(number.value_or(fallback));
    }
    void Expect(const std::string& input, const std::string& actual) const {
        const std::string expected = WithProcessId(input, Text("Output"));
        if (actual != expected) {
            Fail("[" + input + "] gives [" + actual + "], the document shows [" + expected + "]");
        }
    }
};

// The documented fixture: a WARN event of logger app.db on thread 6700 (1A2C) at
// 2024-03-05 04:03:02.007 UTC with series number 42; the calling thread's MDC holds
// user=alice, its NDC stack outer and req-7 (top), the process-wide map region=eu-west.
class DocumentFixture {
  public:
    DocumentFixture() { Reset(); }
    ~DocumentFixture() {
        Quillet::gModuleDirectory = m_savedDirectory;
        Quillet::ThreadContext::Map::Clear();
        Quillet::ThreadContext::Stack::Clear();
        Quillet::GlobalContext::Map::Clear();
    }

    Quillet::LoggingEvent event;

    void Reset() {
        event = Quillet::LoggingEvent{};
        event.loggerName = Narrow("app.db");
        event.level = Quillet::WARN;
        event.threadId = 6700;
        event.time = 1709611382;
        event.milliseconds = 7;
        event.seriesNo = 42;

        Quillet::ThreadContext::Map::Clear();
        Quillet::ThreadContext::Map::Set("user", "alice");
        Quillet::ThreadContext::Stack::Clear();
        Quillet::ThreadContext::Stack::Push("outer");
        Quillet::ThreadContext::Stack::Push("req-7");
        Quillet::GlobalContext::Map::Clear();
        Quillet::GlobalContext::Map::Set("region", "eu-west");

        SetTimeZone("UTC0");
        SetVariable("TMP", "C:\\Temp\\");
        SetVariable("TEMP", "C:\\Temp\\");
        SetVariable("USERPROFILE", "C:\\Users\\alice");
        SetVariable("TMPDIR", "/var/tmp");
        SetVariable("HOME", "/home/alice");
    }

    void SetModuleDirectory(std::string_view directory) {
        Quillet::gModuleDirectory = Narrow(directory);
    }

    // Applies the changes of a Fixture cell, each a "name=value" code span.
    bool Apply(const Cell& cell, std::string& error) {
        for (const std::string& change : cell.spans) {
            const std::size_t equals = change.find('=');
            if (equals == std::string::npos ||
                !ApplyOne(change.substr(0, equals), change.substr(equals + 1))) {
                error = "unknown fixture change '" + change + "'";
                return false;
            }
        }
        if (cell.spans.empty() && !quillet_docs::IsDash(cell)) {
            error =
                "fixture changes are written as code spans, or the cell is "
                "\xE2\x80\x94";
            return false;
        }
        return true;
    }

  private:
    bool ApplyOne(const std::string& name, const std::string& value) {
        if (name == "level") return ReadNumber(value, event.level);
        if (name == "thread") return ReadNumber(value, event.threadId);
        if (name == "time") return ReadNumber(value, event.time);
        if (name == "ms") return ReadNumber(value, event.milliseconds);
        if (name == "series") return ReadNumber(value, event.seriesNo);
        if (name == "logger") {
            event.loggerName = Narrow(value);  // an empty name holds a null pointer
            return true;
        }
        if (name == "tz") {
            SetTimeZone(value);
            return true;
        }
        if (name == "mdc" && value.empty()) {
            Quillet::ThreadContext::Map::Clear();
            return true;
        }
        if (name == "mdc") {
            const std::size_t equals = value.find('=');
            if (equals == std::string::npos) return false;
            Quillet::ThreadContext::Map::Set(value.substr(0, equals), value.substr(equals + 1));
            return true;
        }
        if (name == "ndc") {
            Quillet::ThreadContext::Stack::Clear();
            if (!value.empty()) Quillet::ThreadContext::Stack::Push(value);
            return true;
        }
        if (name == "home" && value.empty()) {
            SetVariable("USERPROFILE", "");
            SetVariable("HOME", "");
            return true;
        }
        return false;
    }

    DString m_savedDirectory = Quillet::gModuleDirectory;
};

// ---- Format templates ------------------------------------------------------------------

// The arguments of a format example, kept where the formatter can reference them.
class ArgumentList {
  public:
    bool Add(const std::string& argument) {
        if (argument == "null") {
            m_list.push_back(Quillet::detail::MakeArg(static_cast<const char*>(nullptr)));
            return true;
        }
        const std::size_t colon = argument.find(':');
        if (colon == std::string::npos) return false;
        const std::string kind = argument.substr(0, colon);
        const std::string_view text = std::string_view(argument).substr(colon + 1);
        if (kind == "s") {
            m_texts.emplace_back(text);
            m_list.push_back(Quillet::detail::MakeArg(m_texts.back()));
            return true;
        }
        if (kind == "ds") {
            m_strings.push_back(Narrow(text));
            m_list.push_back(Quillet::detail::MakeArg(m_strings.back()));
            return true;
        }
        if (kind == "c") return AddChar(text);
        return AddNumber(kind, text);
    }

    const Quillet::detail::FormatArg* data() const { return m_list.data(); }
    int size() const { return static_cast<int>(m_list.size()); }

  private:
    bool AddChar(std::string_view text) {
        unsigned byte = 0;
        if (text.size() == 1) {
            m_list.push_back(Quillet::detail::MakeArg(text[0]));
            return true;
        }
        if (text.size() != 4 || !text.starts_with("0x") || !ReadNumber(text.substr(2), byte, 16)) {
            return false;
        }
        m_list.push_back(Quillet::detail::MakeArg(static_cast<char>(byte)));
        return true;
    }

    bool AddNumber(const std::string& kind, std::string_view text) {
        if (kind == "i") {
            int value = 0;
            if (!ReadNumber(text, value)) return false;
            m_list.push_back(Quillet::detail::MakeArg(value));
            return true;
        }
        if (kind == "u") {
            std::uint32_t value = 0;
            const bool hex = text.starts_with("0x");
            if (!ReadNumber(hex ? text.substr(2) : text, value, hex ? 16 : 10)) return false;
            m_list.push_back(Quillet::detail::MakeArg(static_cast<ULong>(value)));
            return true;
        }
        if (kind == "h") {
            unsigned short value = 0;
            if (!ReadNumber(text, value)) return false;
            m_list.push_back(Quillet::detail::MakeArg(value));
            return true;
        }
        if (kind == "ll") {
            long long value = 0;
            if (!ReadNumber(text, value)) return false;
            m_list.push_back(Quillet::detail::MakeArg(value));
            return true;
        }
        if (kind == "ull") {
            unsigned long long value = 0;
            const bool hex = text.starts_with("0x");
            if (!ReadNumber(hex ? text.substr(2) : text, value, hex ? 16 : 10)) return false;
            m_list.push_back(Quillet::detail::MakeArg(value));
            return true;
        }
        return false;
    }

    std::deque<std::string> m_texts;
    std::deque<DString> m_strings;
    std::vector<Quillet::detail::FormatArg> m_list;
};

void CheckTemplate(const RowCheck& check, DocumentFixture&) {
    const std::string formatTemplate = check.Text("Template");
    ArgumentList arguments;
    if (check.Has("Arguments")) {
        const Cell& cell = check["Arguments"];
        if (cell.spans.empty() && !quillet_docs::IsDash(cell)) {
            return check.Fail("arguments are written as code spans");
        }
        for (const std::string& argument : cell.spans) {
            if (!arguments.Add(argument))
                return check.Fail("unreadable argument '" + argument + "'");
        }
    }
    const int capacity = check.Number("Buffer", kDefaultFormatCapacity);
    quillet_test::CanaryBuffer buffer(capacity);
    Quillet::BufferFormatter formatter{buffer.data(), buffer.data(), capacity};
    const int count =
        formatter.FormatList(formatTemplate.c_str(), arguments.data(), arguments.size());
    if (!buffer.GuardsIntact()) check.Fail("the formatter wrote outside its buffer");
    if (capacity > 0 && (count < 0 || count >= capacity || buffer.data()[count] != '\0' ||
                         formatter.cursor != buffer.data() + count)) {
        return check.Fail("the count does not end the text at its NUL");
    }
    check.Expect(formatTemplate, std::string(buffer.data(), capacity > 0 ? count : 0));
}

// ---- Patterns over a handler ---------------------------------------------------------

void ExpandWith(const RowCheck& check, const std::string& pattern,
                const Quillet::TokenHandler& handler) {
    const int size = check.Number("Buffer", kDefaultPatternSize);
    quillet_test::CanaryBuffer buffer(size);
    const int count =
        Quillet::PatternToString::Convert(pattern.c_str(), buffer.data(), size, handler);
    if (!buffer.GuardsIntact()) check.Fail("the expansion was written outside its buffer");
    if (size > 0 &&
        (!buffer.TerminatedInside() || count != static_cast<int>(std::strlen(buffer.data())))) {
        return check.Fail("the count is not the length of the text");
    }
    check.Expect(pattern, size > 0 ? buffer.Text() : std::string());
}

bool ApplyFixture(const RowCheck& check, DocumentFixture& fixture) {
    std::string error;
    if (check.Has("Fixture") && !fixture.Apply(check["Fixture"], error)) {
        check.Fail(error);
        return false;
    }
    return true;
}

void CheckStandardPattern(const RowCheck& check, DocumentFixture& fixture) {
    if (!ApplyFixture(check, fixture)) return;
    ExpandWith(check, check.Text("Standard pattern"), Quillet::Utility::OnToken_Standard);
}

void CheckLayoutPattern(const RowCheck& check, DocumentFixture& fixture) {
    if (!ApplyFixture(check, fixture)) return;
    const Quillet::LoggingEvent* event = &fixture.event;
    ExpandWith(check, check.Text("Layout pattern"),
               [event](const char* token, int length, char* out, int room) {
                   return Quillet::Utility::OnToken_Layout(token, length, out, room, *event);
               });
}

void CheckUserPattern(const RowCheck& check, DocumentFixture&) {
    const std::string pattern = check.Text("User pattern");
    const std::string key = check.Text("Key");
    const bool nullValue = quillet_docs::IsNull(check["Value"]);
    const std::string value = nullValue ? std::string() : check.Text("Value");
    const DString result = Quillet::Utility::UserPatternConvert(
        pattern.c_str(), key.c_str(), nullValue ? nullptr : value.c_str());
    check.Expect(pattern, std::string(std::string_view(result)));
}

// ---- File names ----------------------------------------------------------------------

// Windows examples run under the Windows path rules everywhere (natively on Windows); those
// that read the system's directories only where the system is Windows.
void CheckFileNamePattern(const RowCheck& check, DocumentFixture& fixture, bool windowsTable) {
    const std::string column =
        windowsTable ? "File-name pattern (Windows)" : "File-name pattern (POSIX)";
    const bool nullPattern = quillet_docs::IsNull(check[column]);
    const std::string pattern = nullPattern ? std::string() : check.Text(column);
    if (!windowsTable && OnWindows()) return;
    const bool readsSystem = pattern.find("{Temp}") != std::string::npos ||
                             pattern.find("{HomePath}") != std::string::npos;
    if (windowsTable && readsSystem && !OnWindows()) return;

    fixture.SetModuleDirectory(windowsTable ? "C:\\Apps\\" : "/opt/app/");
    if (!ApplyFixture(check, fixture)) return;
    Int64 moment = fixture.event.time;
    const char* text = nullPattern ? nullptr : pattern.c_str();
    const WString path = windowsTable && !OnWindows()
                             ? Quillet::Utility::ExpandFileNamePattern(
                                   text, &moment, Quillet::Paths::WindowsPathRules())
                             : Quillet::Utility::PatternToFileName(text, &moment);
    check.Expect(pattern, ToUtf8(std::wstring_view(path)));
}

void CheckPath(const RowCheck& check, bool windowsTable) {
    const std::string column = windowsTable ? "Path (Windows)" : "Path (POSIX)";
    const std::string path = check.Text(column);
    const int limit = check.Number("Limit", 260);
    if (!windowsTable && OnWindows()) return;
    const WString wide = WString::FromCodePage(path.c_str(), 65001);
    const wchar_t* text = wide.GetString() != nullptr ? wide.GetString() : L"";
    const WString result =
        windowsTable && !OnWindows()
            ? Quillet::Paths::NormalizePath(text, limit, Quillet::Paths::WindowsPathRules())
            : Quillet::Utility::NormalizeForFileName(text, limit);
    check.Expect(path, ToUtf8(std::wstring_view(result)));
}

// ---- The documents -------------------------------------------------------------------

struct TableKind {
    std::string heading;
    std::set<std::string> optionalColumns;
    std::function<void(const RowCheck&, DocumentFixture&)> check;
};

const std::vector<TableKind>& TableKinds() {
    static const std::vector<TableKind> kinds = {
        {"Template", {"Arguments", "Buffer"}, CheckTemplate},
        {"Standard pattern", {"Fixture", "Buffer"}, CheckStandardPattern},
        {"Layout pattern", {"Fixture", "Buffer"}, CheckLayoutPattern},
        {"User pattern", {"Key", "Value"}, CheckUserPattern},
        {"File-name pattern (Windows)",
         {"Fixture"},
         [](const RowCheck& c, DocumentFixture& f) { CheckFileNamePattern(c, f, true); }},
        {"File-name pattern (POSIX)",
         {"Fixture"},
         [](const RowCheck& c, DocumentFixture& f) { CheckFileNamePattern(c, f, false); }},
        {"Path (Windows)",
         {"Limit"},
         [](const RowCheck& c, DocumentFixture&) { CheckPath(c, true); }},
        {"Path (POSIX)",
         {"Limit"},
         [](const RowCheck& c, DocumentFixture&) { CheckPath(c, false); }},
    };
    return kinds;
}

const TableKind* FindKind(const ExampleTable& table, std::string& error) {
    for (const TableKind& kind : TableKinds()) {
        if (kind.heading != table.kind) continue;
        for (std::size_t c = 1; c + 1 < table.columns.size(); ++c) {
            if (kind.optionalColumns.count(table.columns[c]) == 0) {
                error = "a " + table.kind + " table has no column '" + table.columns[c] + "'";
                return nullptr;
            }
        }
        return &kind;
    }
    error = "no example table is headed '" + table.kind + "'";
    return nullptr;
}

// Checks every example of one document; returns how many rows it holds.
int CheckDocument(const std::string& name) {
    const std::string path = std::string(QUILLET_DOCS_DIR) + "/" + name;
    const quillet_docs::Document document = quillet_docs::ReadExampleTables(path);
    for (const std::string& error : document.errors)
        ADD_FAILURE() << error;
    int rows = 0;
    DocumentFixture fixture;
    for (const ExampleTable& table : document.tables) {
        std::string error;
        const TableKind* kind = FindKind(table, error);
        if (kind == nullptr) {
            ADD_FAILURE_AT(path.c_str(), table.line) << error;
            continue;
        }
        for (const ExampleRow& row : table.rows) {
            fixture.Reset();
            kind->check(RowCheck{path, row}, fixture);
            ++rows;
        }
    }
    return rows;
}

TEST(Documentation, TokenReferenceExamplesHold) {
    EXPECT_GT(CheckDocument("tokens.md"), 0);
}

TEST(Documentation, FormatSpecReferenceExamplesHold) {
    EXPECT_GT(CheckDocument("format-templates.md"), 0);
}

TEST(Documentation, ExamplesInTheOtherDocumentsHold) {
    CheckDocument("diagnostic-log.md");
    CheckDocument("platforms.md");
}

}  // namespace
