#include "quillet/compiled_layout.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "pattern/date_part_tokens.h"
#include "pattern/expansion_cursor.h"
#include "pattern/expansion_state.h"
#include "pattern/pattern_check.h"
#include "pattern/token_text.h"
#include "pattern/token_writer.h"
#include "services/counted_chars.h"
#include "services/thread_context_view.h"

namespace Quillet {

namespace {

struct Step;
using Writer = int (*)(const Step& step, const LoggingEvent& event, char* out, int room);

// The literal text before one token, and the token resolved to its writer with the
// arguments that the writer needs.
struct Step {
    Writer write;
    const char* run;
    int runLength;
    const char* token;  // inside the kept pattern, so that its closing "}" follows it
    int tokenLength;
    int width;
    bool zeroFill;
    int divisor;
    Tokens::DatePart part;
};

int WriteNothing(const Step&, const LoggingEvent&, char*, int) {
    return 0;
}

int WriteDate(const Step& step, const LoggingEvent& event, char* out, int room) {
    return Tokens::WriteDatePart(step.part, step.width, out, room, &event.time);
}

int WriteFraction(const Step& step, const LoggingEvent& event, char* out, int room) {
    const int value = event.milliseconds / step.divisor;
    return Tokens::WriteDecimal(value, step.width, step.zeroFill, out, room);
}

int WriteThreadId(const Step&, const LoggingEvent& event, char* out, int room) {
    return Tokens::WriteHexZeroFilled(event.threadId, 4, out, room);
}

int WriteLoggerName(const Step&, const LoggingEvent& event, char* out, int room) {
    const char* characters = event.loggerName.GetString();
    return Tokens::CopyWithin(characters, Brontal::Utility::String::detail::LengthOf(characters),
                              out, room);
}

// An empty stack writes only the NUL, as the layout handler does.
int WriteStackTop(const Step&, const LoggingEvent&, char* out, int room) {
    const std::string_view top = ThreadContextView::StackTop();
    if (top.empty()) {
        *out = '\0';
        return 0;
    }
    return Tokens::WriteText(top.data(), static_cast<int>(top.size()), out, room);
}

int WriteThroughHandler(const Step& step, const LoggingEvent& event, char* out, int room) {
    return Utility::OnToken_Layout(step.token, step.tokenLength, out, room, event);
}

struct DateWord {
    std::string_view name;
    Tokens::DatePart part;
    int width;
};

constexpr DateWord kDateWords[] = {
    {"yyyy", Tokens::DatePart::Year, 4}, {"MM", Tokens::DatePart::Month, 2},
    {"M", Tokens::DatePart::Month, 0},   {"dd", Tokens::DatePart::Day, 2},
    {"d", Tokens::DatePart::Day, 0},     {"HH", Tokens::DatePart::Hour, 2},
    {"mm", Tokens::DatePart::Minute, 2}, {"ss", Tokens::DatePart::Second, 2},
};

// The writer of a token that the checks know: the plain forms of the hot tokens directly,
// every other known token through the layout handler.
void Resolve(Step& step, const PatternTokenInfo& info) {
    const std::string_view token(step.token, static_cast<std::size_t>(step.tokenLength));
    step.write = WriteThroughHandler;
    if (info.effect == enTokenEffect::WritesNothing) {
        step.write = WriteNothing;
    } else if (info.family == enTokenFamily::DatePart) {
        for (const DateWord& word : kDateWords) {
            if (token != word.name) continue;
            step.write = WriteDate;
            step.part = word.part;
            step.width = word.width;
        }
    } else if (info.family == enTokenFamily::Fraction) {
        constexpr int kDivisors[] = {100, 10, 1};
        step.write = WriteFraction;
        step.width = step.tokenLength;
        step.zeroFill = token[0] == 'F';
        step.divisor = kDivisors[step.tokenLength - 1];
    } else if (token == "thread") {
        step.write = WriteThreadId;
    } else if (token == "logger") {
        step.write = WriteLoggerName;
    } else if (token == "NDC") {
        step.write = WriteStackTop;
    }
}

}  // namespace

struct CompiledLayout::Program {
    explicit Program(const char* pattern) : text(pattern != nullptr ? pattern : "") {
        Tokens::TokenWalk walk(text.c_str());
        Tokens::TokenSpan span{};
        while (walk.Next(span)) {
            Step step{};
            step.run = text.c_str() + span.runStart;
            step.runLength = span.runLength;
            step.token = text.c_str() + span.start;
            step.tokenLength = span.length;
            const PatternTokenInfo info = Tokens::ClassifyToken(step.token, step.tokenLength,
                                                                enPatternKind::Layout, nullptr, 0);
            if (info.effect == enTokenEffect::WritesNothing) ++unknownCount;
            Resolve(step, info);
            steps.push_back(step);
        }
        tail = text.c_str() + walk.TailStart();
        tailLength = walk.Length() - walk.TailStart();
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    std::string text;  // the steps point into it, so the program never moves
    std::vector<Step> steps;
    const char* tail = nullptr;
    int tailLength = 0;
    int unknownCount = 0;
};

CompiledLayout::CompiledLayout(const char* pattern) : m_program(new Program(pattern)) {}

CompiledLayout::CompiledLayout(const CompiledLayout& other)
    : m_program(new Program(other.Pattern())) {}

CompiledLayout::CompiledLayout(CompiledLayout&& other) noexcept : m_program(other.m_program) {
    other.m_program = nullptr;
}

CompiledLayout& CompiledLayout::operator=(const CompiledLayout& other) {
    if (this != &other) {
        Program* copy = new Program(other.Pattern());
        delete m_program;
        m_program = copy;
    }
    return *this;
}

CompiledLayout& CompiledLayout::operator=(CompiledLayout&& other) noexcept {
    if (this != &other) {
        delete m_program;
        m_program = other.m_program;
        other.m_program = nullptr;
    }
    return *this;
}

CompiledLayout::~CompiledLayout() {
    delete m_program;
}

const char* CompiledLayout::Pattern() const noexcept {
    return m_program != nullptr ? m_program->text.c_str() : "";
}

int CompiledLayout::TokenCount() const noexcept {
    return m_program != nullptr ? static_cast<int>(m_program->steps.size()) : 0;
}

int CompiledLayout::UnknownTokenCount() const noexcept {
    return m_program != nullptr ? m_program->unknownCount : 0;
}

// One expansion, as Convert's: the date parts check the zone once per line.
int CompiledLayout::Format(const LoggingEvent& event, char* out, int outSize) const {
    if (outSize <= 0) return 0;
    if (m_program == nullptr) {
        *out = '\0';
        return 0;
    }
    const Tokens::ExpansionScope expansion;
    char* at = out;
    int room = outSize;
    for (const Step& step : m_program->steps) {
        const int copied = Tokens::CopyRunAt(at, room, step.run, step.runLength);
        at += copied;
        room -= copied;
        const int written = Tokens::WrittenWithin(step.write(step, event, at, room), room);
        at += written;
        room -= written;
    }
    at += Tokens::CopyRunAt(at, room, m_program->tail, m_program->tailLength);
    *at = '\0';
    return static_cast<int>(at - out);
}

}  // namespace Quillet
