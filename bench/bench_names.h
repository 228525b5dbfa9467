#pragma once

// The names under which the cases run; the ratio table finds its results by them.
namespace quillet_bench {

inline constexpr char kPrefixOurs[] = "B1_Prefix_Quillet";
inline constexpr char kPrefixSnprintf[] = "B1_Prefix_snprintf";
inline constexpr char kPrefixFmt[] = "B1_Prefix_fmt";

inline constexpr char kLayoutOurs[] = "B2_Layout_Quillet";
inline constexpr char kLayoutSpdlog[] = "B2_Layout_spdlog_compiled_lib";
inline constexpr char kLayoutSpdlogHeaderOnly[] = "B2_Layout_spdlog_header_only";
inline constexpr char kLayoutOursWrapped[] = "B2_Layout_Quillet_TokenHandler";
inline constexpr char kLayoutCompiled[] = "B2c_Layout_CompiledLayout";
inline constexpr char kLayoutFloor[] = "B2_Layout_floor";
inline constexpr char kMdcLayoutOurs[] = "B2m_MdcLayout_Quillet";
inline constexpr char kMdcLayoutCompiled[] = "B2mc_MdcLayout_CompiledLayout";
inline constexpr char kMdcLayoutLog4cxx[] = "B2m_MdcLayout_log4cxx";

inline constexpr char kLineOurs[] = "B3_Line_Quillet";
inline constexpr char kLineWrite[] = "B3_Line_write";
inline constexpr char kLineSpdlog[] = "B3_Line_spdlog";

inline constexpr char kConvertScaling[] = "B4_Convert_Quillet";
inline constexpr int kConvertLengths[] = {16, 64, 256, 1024, 4096};
inline constexpr char kLineThreads[] = "B4_Lines_Quillet";
inline constexpr int kThreadCounts[] = {1, 2, 4, 8};

inline constexpr char kFileName[] = "B5_FileName_Quillet";

inline constexpr char kPlaceholders[] = "B6_Placeholders_FormatList";
inline constexpr char kPlaceholdersWithSpans[] = "B6_Placeholders_FormatListWithSpans";
inline constexpr int kPlaceholderCounts[] = {1000, 10000};

}  // namespace quillet_bench
