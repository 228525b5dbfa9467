// The C interface when the C++ side fails: an allocation refused inside a call gives the
// call's neutral result (the empty text and 0, a null handle, level 0), never an exception
// across the boundary, and an output over its own input that needs room apart from the
// caller's buffer leaves the empty text when that room cannot be had.
#include <quillet/quillet.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "support/allocation_counter.h"

namespace {

using quillet_test::AllocationsFail;

quillet_event SampleEvent() {
    quillet_event event{};
    event.logger_name = "app.db";
    event.level = QUILLET_LEVEL_WARN;
    event.thread_id = 6700;
    event.time = 1709611382;
    event.milliseconds = 7;
    return event;
}

const int64_t kMoment = 1709611382;

struct WriterCase {
    const char* name;
    std::function<int(char* out, int room)> call;
};

// Each call that builds its text with the library's strings, which allocate.
const WriterCase kWriters[] = {
    {"user_pattern_convert",
     [](char* out, int room) {
         return quillet_user_pattern_convert("Hello {name}!", "name", "World", out, room);
     }},
    {"pattern_to_file_name",
     [](char* out, int room) {
         return quillet_pattern_to_file_name("x.log", &kMoment, out, room);
     }},
    {"pattern_to_file_name_utf16",
     [](char* out, int room) {
         return quillet_pattern_to_file_name_utf16("x.log", &kMoment,
                                                   reinterpret_cast<std::uint16_t*>(out), room / 2);
     }},
    {"error_code_to_text",
     [](char* out, int room) { return quillet_error_code_to_text(2, out, room); }},
    {"level_to_name of an unnamed level",
     [](char* out, int room) { return quillet_level_to_name(70001, out, room); }},
};

TEST(CInterfaceFailure, AWriterWhoseAllocationFailsGivesTheEmptyText) {
    for (const WriterCase& c : kWriters) {
        alignas(std::uint16_t) char before[64];
        ASSERT_GT(c.call(before, sizeof before), 0) << c.name;
        alignas(std::uint16_t) char out[64];
        std::memset(out, '#', sizeof out);
        int count;
        {
            const AllocationsFail fail;
            count = c.call(out, sizeof out);
        }
        EXPECT_EQ(count, 0) << c.name;
        EXPECT_EQ(out[0], '\0') << c.name;
    }
}

TEST(CInterfaceFailure, ReadersAndHandlesGiveTheirNeutralResult) {
    ASSERT_EQ(quillet_to_log_level("WARN"), QUILLET_LEVEL_WARN);
    int level;
    quillet_compiled_layout* layout;
    {
        const AllocationsFail fail;
        level = quillet_to_log_level("WARN");
        layout = quillet_compiled_layout_create("{level} {logger}");
        // Setters give up without a word.
        quillet_mdc_set("user", "alice");
        quillet_ndc_push("outer");
        quillet_global_map_set("service", "billing");
    }
    EXPECT_EQ(level, 0);
    EXPECT_EQ(layout, nullptr);
}

// A layout over the output with more room than the stack keeps: the text is written apart on
// the heap, and where that fails the caller gets the empty text, the rest of the buffer as it
// was.
TEST(CInterfaceFailure, AnOverlappingWriteWithoutRoomApartGivesTheEmptyText) {
    constexpr int kRoom = 6000;
    const quillet_event event = SampleEvent();
    quillet_compiled_layout* const kept = quillet_compiled_layout_create("[{level}] {logger}");
    ASSERT_NE(kept, nullptr);
    const std::function<int(char*, int)> calls[] = {
        [&event](char* buffer, int room) {
            return quillet_layout_format(buffer, &event, buffer, room);
        },
        [&event, kept](char* buffer, int room) {
            quillet_event over = event;
            over.logger_name = buffer;
            return quillet_compiled_layout_format(kept, &over, buffer, room);
        },
    };
    for (const auto& call : calls) {
        std::string buffer(kRoom, '#');
        std::strcpy(buffer.data(), "[{level}] {logger}");
        const std::string expected = std::string(1, '\0') + buffer.substr(1);
        int count;
        {
            const AllocationsFail fail;
            count = call(buffer.data(), kRoom);
        }
        EXPECT_EQ(count, 0);
        EXPECT_TRUE(buffer == expected) << buffer.substr(0, 40);
    }
    quillet_compiled_layout_destroy(kept);
}

}  // namespace
