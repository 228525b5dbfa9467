#pragma once

#include "quillet/buffer_formatter.h"
#include "quillet/config.h"
#include "quillet/date_time.h"
#include "quillet/export.h"
#include "quillet/file_name.h"
#include "quillet/levels.h"
#include "quillet/log_log.h"
#include "quillet/pattern.h"
#include "quillet/string.h"
#include "quillet/thread_context.h"
#include "quillet/types.h"
#include "quillet/version.h"
