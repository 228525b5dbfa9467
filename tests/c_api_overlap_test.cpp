// The C interface with an output buffer over its own inputs, as a host that reuses one buffer
// passes it: every function that reads texts and writes a buffer gives what separate buffers
// give, whichever input the output overlaps and however (ending inside it, starting at it,
// starting inside it or at its NUL), within the stack's room and beyond it.
#include <quillet/quillet.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<const char*>;

struct OverlapCase {
    const char* name;
    std::vector<std::string> inputs;
    int unit;  // bytes per output unit
    std::function<int(const Texts& inputs, void* out, int room)> call;
};

void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

quillet_event EventOf(const char* logger, const char* message, const char* location) {
    quillet_event event{};
    event.logger_name = logger;
    event.message = message;
    event.location = location;
    event.level = QUILLET_LEVEL_WARN;
    event.thread_id = 6700;
    event.time = 1709611382;
    event.milliseconds = 7;
    event.series_no = 42;
    return event;
}

const int64_t kMoment = 1709611382;

const OverlapCase kCases[] = {
    {"layout_format",
     {"[{level}] {logger} {thread}-{FFF} {yyyy}{MM}{dd} {level:-8}|{logger:12}|tail", "app.db",
      "a message", "main.c:12"},
     1,
     [](const Texts& in, void* out, int room) {
         const quillet_event event = EventOf(in[1], in[2], in[3]);
         return quillet_layout_format(in[0], &event, static_cast<char*>(out), room);
     }},
    {"compiled_layout_format",
     {"app.db.connections", "a message", "main.c:12"},
     1,
     [](const Texts& in, void* out, int room) {
         static quillet_compiled_layout* const layout =
             quillet_compiled_layout_create("[{level}] {logger} {seriesNo:d05} {logger:-20}|");
         const quillet_event event = EventOf(in[0], in[1], in[2]);
         return quillet_compiled_layout_format(layout, &event, static_cast<char*>(out), room);
     }},
    {"user_pattern_convert",
     {"Hello {name} and {name:x}, {other}! {names}", "name", "World-wide"},
     1,
     [](const Texts& in, void* out, int room) {
         return quillet_user_pattern_convert(in[0], in[1], in[2], static_cast<char*>(out), room);
     }},
    {"pattern_to_file_name",
     {"logs\\{yyyy}{MM}{dd}-{HH}{mm}{ss}\\app-{ProcessID}.log"},
     1,
     [](const Texts& in, void* out, int room) {
         return quillet_pattern_to_file_name(in[0], &kMoment, static_cast<char*>(out), room);
     }},
    {"pattern_to_file_name_utf16",
     {"logs\\{yyyy}{MM}{dd}-{HH}{mm}{ss}\\app-{ProcessID}.log"},
     2,
     [](const Texts& in, void* out, int room) {
         return quillet_pattern_to_file_name_utf16(in[0], &kMoment, static_cast<uint16_t*>(out),
                                                   room);
     }},
};

// The inputs lie in one block, far enough apart that an output of the largest room fits in
// front of each; the output is then placed over one of them.
class Arena {
  public:
    static constexpr std::size_t kSize = 64 * 1024;
    static constexpr std::size_t kFirstInput = 24 * 1024;
    static constexpr std::size_t kInputSpacing = 256;

    explicit Arena(const std::vector<std::string>& inputs) : m_bytes(kSize, '#') {
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            char* at = m_bytes.data() + kFirstInput + i * kInputSpacing;
            std::memcpy(at, inputs[i].c_str(), inputs[i].size() + 1);
            m_inputs.push_back(at);
        }
    }
    char* At(std::size_t offset) { return m_bytes.data() + offset; }
    const Texts& Inputs() const { return m_inputs; }
    const std::string& Bytes() const { return m_bytes; }

  private:
    std::string m_bytes;
    Texts m_inputs;
};

// What separate buffers give: the count and the units up to the NUL.
struct Written {
    int count;
    std::string units;
};

Written CallApart(const OverlapCase& c, int room) {
    Arena arena(c.inputs);
    std::string out(static_cast<std::size_t>(room * c.unit), '\x5A');
    const int count = c.call(arena.Inputs(), out.data(), room);
    const std::size_t written = static_cast<std::size_t>(count + 1) * c.unit;
    // Nothing behind the NUL is touched, so an output copied from elsewhere may copy no more.
    EXPECT_EQ(out.find_first_not_of('\x5A', written), std::string::npos);
    return {count, out.substr(0, written)};
}

class OutputOverAnInput : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(OutputOverAnInput, GivesWhatSeparateBuffersGive) {
    const OverlapCase& c = GetParam();
    // Rooms that cut the text, that hold it, and that exceed any room kept on the stack.
    for (const int room : {9, 200, 6000}) {
        const Written apart = CallApart(c, room);
        const std::ptrdiff_t bytes = static_cast<std::ptrdiff_t>(room) * c.unit;
        for (std::size_t input = 0; input < c.inputs.size(); ++input) {
            const std::ptrdiff_t length = static_cast<std::ptrdiff_t>(c.inputs[input].size());
            // Where the output starts, from the input's first byte: its end inside the input,
            // just before it, at it, just inside it, and at its NUL.
            for (const std::ptrdiff_t shift : {2 - bytes, std::ptrdiff_t{-2}, std::ptrdiff_t{0},
                                               std::ptrdiff_t{2}, length & ~std::ptrdiff_t{1}}) {
                SCOPED_TRACE("room " + std::to_string(room) + ", over input " +
                             std::to_string(input) + " at " + std::to_string(shift));
                Arena arena(c.inputs);
                const std::size_t at = static_cast<std::size_t>(
                    static_cast<std::ptrdiff_t>(Arena::kFirstInput + input * Arena::kInputSpacing) +
                    shift);
                std::string expected = arena.Bytes();
                expected.replace(at, apart.units.size(), apart.units);
                EXPECT_EQ(c.call(arena.Inputs(), arena.At(at), room), apart.count);
                // The text and its NUL, and not one byte more, as in separate buffers.
                EXPECT_TRUE(arena.Bytes() == expected);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CInterface, OutputOverAnInput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<OverlapCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
