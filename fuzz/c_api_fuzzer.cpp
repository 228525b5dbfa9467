// The C interface against the C++ interface it wraps: random calls with random texts, null
// pointers, rooms from -1 to a few thousand, and output buffers apart from the inputs or over
// one of them. Every call that writes must give the reference's count and bytes up to and with
// its NUL, and touch nothing else: the bytes around a separate buffer, and every byte of the
// block that holds the inputs and the overlapping output, outside that text.
//
// Fields: a list of calls, each an operation number and its fields. A writer's fields are the
// room, the input that the output overlaps (a number beyond the inputs: a separate buffer), the
// output's start from that input's first byte, a mask of the pointers passed as null (bit 0 the
// output, bit 1 on the inputs), then its texts and numbers (see kWriters). The context calls
// (set, remove, clear, push, pop) take one or two texts; they change what later layouts read.

#include <array>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "quillet/compiled_layout.h"
#include "quillet/date_time.h"
#include "quillet/file_name.h"
#include "quillet/levels.h"
#include "quillet/log_log.h"
#include "quillet/pattern.h"
#include "quillet/quillet.h"
#include "quillet/thread_context.h"

using namespace quillet_fuzz;
using Brontal::Utility::String::DString;

namespace {

constexpr int kMostTexts = 4;
constexpr int kMostNumbers = 5;
constexpr int kMostCalls = 8;

// One call's inputs: null where the mask asks for it.
struct Inputs {
    std::array<const char*, kMostTexts> texts{};
    std::array<std::int64_t, kMostNumbers> numbers{};
};

// A text or the empty one, as the C interface reads a null text.
std::string_view Read(const char* text) {
    return text == nullptr ? std::string_view() : std::string_view(text);
}

DString ToDString(const char* text) {
    const std::string_view view = Read(text);
    return DString(view.data(), static_cast<int>(view.size()));
}

// The reference's result: the count and the units up to and with the NUL, as bytes.
struct Written {
    int count = 0;
    std::string bytes;
};

template <class Unit>
Written FromUnits(const Unit* units, int count) {
    return {count, std::string(reinterpret_cast<const char*>(units),
                               (static_cast<std::size_t>(count) + 1) * sizeof(Unit))};
}

// A text cut to the room, as every writer of the C interface cuts it.
Written CutToRoom(std::string_view text, int room) {
    const std::size_t count = text.size() < static_cast<std::size_t>(room - 1)
                                  ? text.size()
                                  : static_cast<std::size_t>(room - 1);
    std::string bytes(text.substr(0, count));
    bytes += '\0';
    return {static_cast<int>(count), bytes};
}

Quillet::LoggingEvent EventOf(const Inputs& in, int firstText) {
    Quillet::LoggingEvent event;
    event.loggerName = ToDString(in.texts[firstText]);
    event.message = ToDString(in.texts[firstText + 1]);
    event.location = ToDString(in.texts[firstText + 2]);
    event.level = static_cast<int>(in.numbers[0]);
    event.threadId = static_cast<Quillet::ULong>(in.numbers[1]);
    event.time = in.numbers[2];
    event.milliseconds = static_cast<unsigned short>(in.numbers[3]);
    event.seriesNo = static_cast<Quillet::ULong>(in.numbers[4]);
    return event;
}

quillet_event CEventOf(const Inputs& in, int firstText) {
    quillet_event event{};
    event.logger_name = in.texts[firstText];
    event.message = in.texts[firstText + 1];
    event.location = in.texts[firstText + 2];
    event.level = static_cast<std::int32_t>(in.numbers[0]);
    event.thread_id = static_cast<std::uint32_t>(in.numbers[1]);
    event.time = in.numbers[2];
    event.milliseconds = static_cast<std::uint16_t>(in.numbers[3]);
    event.series_no = static_cast<std::uint32_t>(in.numbers[4]);
    return event;
}

// The file-name path as the C interface encodes it: whole characters while they fit, a pair of
// surrogates as one, any other value that is no scalar value as U+FFFD.
template <class Unit>
Written EncodePath(std::wstring_view path, int room) {
    std::vector<Unit> out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        char32_t c = static_cast<char32_t>(path[i]);
        const char32_t next = i + 1 < path.size() ? static_cast<char32_t>(path[i + 1]) : 0;
        if (c >= 0xD800 && c <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
            ++i;
        }
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
        Unit units[4];
        int count = 0;
        if constexpr (sizeof(Unit) == 1) {
            if (c < 0x80) {
                units[count++] = static_cast<Unit>(c);
            } else if (c < 0x800) {
                units[count++] = static_cast<Unit>(0xC0 | (c >> 6));
                units[count++] = static_cast<Unit>(0x80 | (c & 0x3F));
            } else if (c < 0x10000) {
                units[count++] = static_cast<Unit>(0xE0 | (c >> 12));
                units[count++] = static_cast<Unit>(0x80 | ((c >> 6) & 0x3F));
                units[count++] = static_cast<Unit>(0x80 | (c & 0x3F));
            } else {
                units[count++] = static_cast<Unit>(0xF0 | (c >> 18));
                units[count++] = static_cast<Unit>(0x80 | ((c >> 12) & 0x3F));
                units[count++] = static_cast<Unit>(0x80 | ((c >> 6) & 0x3F));
                units[count++] = static_cast<Unit>(0x80 | (c & 0x3F));
            }
        } else if (c < 0x10000) {
            units[count++] = static_cast<Unit>(c);
        } else {
            units[count++] = static_cast<Unit>(0xD800 + ((c - 0x10000) >> 10));
            units[count++] = static_cast<Unit>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
        if (out.size() + static_cast<std::size_t>(count) > static_cast<std::size_t>(room - 1))
            break;
        out.insert(out.end(), units, units + count);
    }
    out.push_back(Unit());
    return FromUnits(out.data(), static_cast<int>(out.size()) - 1);
}

Brontal::Utility::String::WString FileNameOf(const Inputs& in) {
    Quillet::Int64 moment = in.numbers[0];
    return Quillet::Utility::PatternToFileName(in.texts[0] ? in.texts[0] : "", &moment);
}

// A function of the C interface that writes text, and what the C++ interface gives for it.
struct Writer {
    int texts;
    int numbers;
    int unit;  // bytes per output unit
    int (*call)(const Inputs& in, void* out, int room);
    Written (*reference)(const Inputs& in, int room);
};

const Writer kWriters[] = {
    // quillet_layout_format: layout, logger, message, location; level, thread, time, ms, series
    {4, 5, 1,
     [](const Inputs& in, void* out, int room) {
         const quillet_event event = CEventOf(in, 1);
         return quillet_layout_format(in.texts[0], &event, static_cast<char*>(out), room);
     },
     [](const Inputs& in, int room) {
         const Quillet::LoggingEvent event = EventOf(in, 1);
         std::vector<char> out(static_cast<std::size_t>(room));
         const int count = Quillet::PatternToString::Convert(
             in.texts[0], out.data(), room,
             [&event](const char* token, int length, char* at, int remaining) {
                 return Quillet::Utility::OnToken_Layout(token, length, at, remaining, event);
             });
         return FromUnits(out.data(), count);
     }},
    // quillet_compiled_layout_format: the same fields; a null layout makes a null handle
    {4, 5, 1,
     [](const Inputs& in, void* out, int room) {
         quillet_compiled_layout* layout =
             in.texts[0] == nullptr ? nullptr : quillet_compiled_layout_create(in.texts[0]);
         const quillet_event event = CEventOf(in, 1);
         const int count =
             quillet_compiled_layout_format(layout, &event, static_cast<char*>(out), room);
         quillet_compiled_layout_destroy(layout);
         return count;
     },
     [](const Inputs& in, int room) {
         if (in.texts[0] == nullptr) return CutToRoom({}, room);
         const Quillet::CompiledLayout layout(in.texts[0]);
         std::vector<char> out(static_cast<std::size_t>(room));
         return FromUnits(out.data(), layout.Format(EventOf(in, 1), out.data(), room));
     }},
    // quillet_user_pattern_convert: pattern, key, value
    {3, 0, 1,
     [](const Inputs& in, void* out, int room) {
         return quillet_user_pattern_convert(in.texts[0], in.texts[1], in.texts[2],
                                             static_cast<char*>(out), room);
     },
     [](const Inputs& in, int room) {
         const DString text = Quillet::Utility::UserPatternConvert(
             in.texts[0] == nullptr ? "" : in.texts[0], in.texts[1], in.texts[2]);
         return CutToRoom(std::string_view(text), room);
     }},
    // quillet_pattern_to_file_name: pattern; moment
    {1, 1, 1,
     [](const Inputs& in, void* out, int room) {
         const std::int64_t moment = in.numbers[0];
         return quillet_pattern_to_file_name(in.texts[0], &moment, static_cast<char*>(out), room);
     },
     [](const Inputs& in, int room) {
         return EncodePath<char>(std::wstring_view(FileNameOf(in)), room);
     }},
    // quillet_pattern_to_file_name_utf16: pattern; moment
    {1, 1, 2,
     [](const Inputs& in, void* out, int room) {
         const std::int64_t moment = in.numbers[0];
         return quillet_pattern_to_file_name_utf16(in.texts[0], &moment,
                                                   static_cast<std::uint16_t*>(out), room);
     },
     [](const Inputs& in, int room) {
         return EncodePath<std::uint16_t>(std::wstring_view(FileNameOf(in)), room);
     }},
    // quillet_level_to_name: level
    {0, 1, 1,
     [](const Inputs& in, void* out, int room) {
         return quillet_level_to_name(static_cast<int>(in.numbers[0]), static_cast<char*>(out),
                                      room);
     },
     [](const Inputs& in, int room) {
         const DString name = Quillet::Utility::LogLevelToName(static_cast<int>(in.numbers[0]));
         return CutToRoom(std::string_view(name), room);
     }},
    // quillet_to_ymdhms: seconds
    {0, 1, 1,
     [](const Inputs& in, void* out, int room) {
         return quillet_to_ymdhms(in.numbers[0], static_cast<char*>(out), room);
     },
     [](const Inputs& in, int room) {
         constexpr std::int64_t kLargest = INT64_MAX / 10'000'000;
         const std::int64_t seconds = in.numbers[0];
         if (seconds > kLargest || seconds < -kLargest) return CutToRoom({}, room);
         const Quillet::DateTime::TimePoint point{
             Quillet::DateTime::TimePoint::duration(seconds * 10'000'000)};
         return CutToRoom(std::string_view(Quillet::Utility::toYMDHMS(point)), room);
     }},
    // quillet_error_code_to_text: code (0, the thread's last error, is not compared)
    {0, 1, 1,
     [](const Inputs& in, void* out, int room) {
         return quillet_error_code_to_text(static_cast<std::uint32_t>(in.numbers[0] | 1),
                                           static_cast<char*>(out), room);
     },
     [](const Inputs& in, int room) {
         const DString text = Quillet::LogLog::ErrorCodeToString(
             static_cast<Quillet::ULong>(static_cast<std::uint32_t>(in.numbers[0] | 1)));
         return CutToRoom(std::string_view(text), room);
     }},
};
constexpr int kWriterCount = static_cast<int>(sizeof kWriters / sizeof kWriters[0]);

// Where the output lies: apart from the inputs, or over one of them in a block that holds
// them all, each behind a gap wider than the output.
class Placement {
  public:
    Placement(const Writer& writer, const std::vector<std::string>& texts, int room,
              std::size_t overlapped, std::int64_t shift)
        : m_bytes(room > 0 ? static_cast<std::size_t>(room) * writer.unit : 0) {
        const std::size_t gap = (m_bytes + 16 + 7) & ~std::size_t{7};
        std::size_t at = gap;
        for (const std::string& text : texts) {
            m_inputAt.push_back(at);
            at += (text.size() + 1 + gap + 7) & ~std::size_t{7};
        }
        m_block.assign(at + gap, '\x5A');
        for (std::size_t i = 0; i < texts.size(); ++i)
            std::memcpy(&m_block[m_inputAt[i]], texts[i].c_str(), texts[i].size() + 1);
        if (overlapped < texts.size()) {
            const std::int64_t low = -static_cast<std::int64_t>(m_bytes) - 8;
            const std::int64_t high = static_cast<std::int64_t>(texts[overlapped].size()) + 8;
            std::int64_t from = shift < low ? low : shift > high ? high : shift;
            from &= ~std::int64_t{writer.unit - 1};
            m_outAt =
                static_cast<std::size_t>(static_cast<std::int64_t>(m_inputAt[overlapped]) + from);
        } else {
            m_outAt = m_block.size();
            m_block.resize(m_block.size() + m_bytes + GuardedBuffer::kGuard, '\x5A');
        }
    }

    const char* Input(std::size_t i) const { return &m_block[m_inputAt[i]]; }
    char* Out() { return &m_block[m_outAt]; }

    // The block holds `written` at the output and what it held before everywhere else.
    void Check(const std::string& before, const Written& written) const {
        std::string expected = before;
        expected.replace(m_outAt, written.bytes.size(), written.bytes);
        FUZZ_CHECK(m_block == expected);
    }
    const std::string& Block() const { return m_block; }

  private:
    std::size_t m_bytes;
    std::vector<std::size_t> m_inputAt;
    std::size_t m_outAt = 0;
    std::string m_block;
};

class Reader {
  public:
    explicit Reader(const Fields& fields) : m_fields(fields) {}
    bool More() const { return m_fields.Has(m_next); }
    std::int64_t Number() { return m_fields.Number(m_next++); }
    std::int64_t NumberIn(std::int64_t low, std::int64_t high, std::int64_t fallback) {
        return m_fields.NumberIn(m_next++, low, high, fallback);
    }
    std::string Text() { return std::string(m_fields.Text(m_next++)); }

  private:
    const Fields& m_fields;
    std::size_t m_next = 0;
};

void RunWriter(const Writer& writer, Reader& reader) {
    const int room = static_cast<int>(reader.NumberIn(-1, 4200, 64));
    const std::size_t overlapped = static_cast<std::size_t>(reader.NumberIn(0, kMostTexts, 0));
    const std::int64_t shift = reader.Number();
    const std::int64_t nulls = reader.Number();
    std::vector<std::string> texts;
    for (int i = 0; i < writer.texts; ++i)
        texts.push_back(reader.Text());
    Inputs in;
    for (int i = 0; i < writer.numbers; ++i)
        in.numbers[static_cast<std::size_t>(i)] = reader.Number();

    Placement placement(writer, texts, room, overlapped, shift);
    for (int i = 0; i < writer.texts; ++i) {
        const bool null = (nulls >> (i + 1)) & 1;
        in.texts[static_cast<std::size_t>(i)] =
            null ? nullptr : placement.Input(static_cast<std::size_t>(i));
    }
    const bool nullOut = nulls & 1;
    const std::string before = placement.Block();
    const int count = writer.call(in, nullOut ? nullptr : placement.Out(), room);
    if (nullOut || room <= 0) {
        FUZZ_CHECK(count == 0);
        placement.Check(before, {});
        return;
    }
    // The reference reads copies of the inputs, apart from every output.
    std::array<std::string, kMostTexts> copies;
    Inputs apart = in;
    for (int i = 0; i < writer.texts; ++i) {
        const std::size_t index = static_cast<std::size_t>(i);
        if (in.texts[index] == nullptr) continue;
        copies[index] = texts[index];
        apart.texts[index] = copies[index].c_str();
    }
    const Written expected = writer.reference(apart, room);
    FUZZ_CHECK(count == expected.count);
    placement.Check(before, expected);
}

void RunContextCall(int operation, Reader& reader) {
    const std::string first = reader.Text();
    const std::string second = reader.Text();
    const char* key = first.empty() ? nullptr : first.c_str();
    switch (operation) {
        case 0:
            quillet_mdc_set(key, second.c_str());
            break;
        case 1:
            quillet_mdc_remove(key);
            break;
        case 2:
            quillet_mdc_clear();
            break;
        case 3:
            quillet_ndc_push(key);
            break;
        case 4:
            quillet_ndc_pop();
            break;
        case 5:
            quillet_ndc_clear();
            break;
        case 6:
            quillet_global_map_set(key, second.c_str());
            break;
        case 7:
            quillet_global_map_remove(key);
            break;
        case 8:
            quillet_global_map_clear();
            break;
        default:
            quillet_log_write(static_cast<int>(reader.Number()), key);
            break;
    }
}

// Level texts and letters, which write no buffer.
void RunLevelCall(Reader& reader) {
    const std::string text = reader.Text();
    const int level = static_cast<int>(reader.Number());
    FUZZ_CHECK(quillet_to_log_level(text.c_str()) ==
               static_cast<int>(Quillet::Utility::ToLogLevel(ToDString(text.c_str()))));
    FUZZ_CHECK(quillet_to_log_level(nullptr) == 0);
    FUZZ_CHECK(quillet_level_to_char(level) == Quillet::Utility::LogLevelToChar(level));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Fields fields(data, size);
    Reader reader(fields);
    quillet_mdc_clear();
    quillet_ndc_clear();
    quillet_global_map_clear();
    for (int calls = 0; calls < kMostCalls && reader.More(); ++calls) {
        const int operation = static_cast<int>(reader.NumberIn(0, kWriterCount + 10, 0));
        if (operation < kWriterCount) {
            RunWriter(kWriters[operation], reader);
        } else if (operation == kWriterCount) {
            RunLevelCall(reader);
        } else {
            RunContextCall(operation - kWriterCount - 1, reader);
        }
    }
    return 0;
}
