// spdlog header-only (and {fmt} with it), for the module that spdlog_header_only.h declares.
#ifndef SPDLOG_HEADER_ONLY
#error "this file is built header-only"
#endif
#include "spdlog_header_only.h"

#include <spdlog/details/log_msg.h>
#include <spdlog/pattern_formatter.h>

#include <chrono>

#include "layout_case.h"

namespace quillet_bench::spdlog_header_only {
#include "spdlog_layout_case.inc"
}  // namespace quillet_bench::spdlog_header_only
