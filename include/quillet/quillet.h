/* The C interface of the library: plain C types and C linkage, for hosts built by another
 * compiler (MSVC among them) and for other languages (through their foreign-function
 * interfaces). Valid C99 and C++.
 *
 * Texts passed in are NUL-terminated UTF-8 (the process code page on Windows); a null text
 * counts as the empty one. Every function that writes text takes the buffer and its room in
 * characters, NUL included: the text is cut to fit, stays NUL-terminated inside the buffer,
 * and the count of characters written (NUL excluded) is returned. A null buffer or a room of
 * 0 or less writes nothing and returns 0. No function throws or lets a fault of the library
 * escape: a failure gives the empty result.
 *
 * The output buffer may overlap any text passed in (the layout, a pattern, a key, a value, an
 * event's texts), as when a host reuses one buffer: the result, count and bytes, is then what
 * separate buffers give, and nothing behind the NUL is touched. Where a function reads an
 * input while it writes (quillet_layout_format reads its layout), an overlapping call writes
 * its text apart and copies it over: on the stack up to 4 KB of room, beyond that in memory
 * allocated for the call, whose failure gives the empty result.
 *
 * The library counts characters in int. A text of more than INT_MAX (2^31 - 1) characters
 * counts as its first INT_MAX wherever its length is counted (an event's texts, a level text,
 * a context value, a user key), never as a wrapped or negative length; a layout or pattern is
 * still read to its end. No buffer holds more than INT_MAX characters.
 *
 * A text written through the number spec "c" ({thread:c}) holds the number's low-order byte,
 * which may be 0: that NUL is part of the text and counts. */
#ifndef QUILLET_QUILLET_H
#define QUILLET_QUILLET_H

#include <stdint.h>

#include "quillet/export.h"

/* The calling convention of every function here, fixed so that a host compiled with another
 * default convention still calls them correctly. */
#if defined(_WIN32)
#define QUILLET_CALL __cdecl
#else
#define QUILLET_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The levels of the scale, as the C++ interface numbers them. */
enum {
    QUILLET_LEVEL_ALL = 100,
    QUILLET_LEVEL_VERBOSE = 10000,
    QUILLET_LEVEL_TRACE = 20000,
    QUILLET_LEVEL_DETAIL = 30000,
    QUILLET_LEVEL_DEBUG = 40000,
    QUILLET_LEVEL_INFO = 50000,
    QUILLET_LEVEL_NOTICE = 60000,
    QUILLET_LEVEL_WARN = 70000,
    QUILLET_LEVEL_ERROR = 80000,
    QUILLET_LEVEL_SEVERE = 90000,
    QUILLET_LEVEL_CRITICAL = 100000,
    QUILLET_LEVEL_ALERT = 110000,
    QUILLET_LEVEL_FATAL = 120000,
    QUILLET_LEVEL_EMERGENCY = 130000,
    QUILLET_LEVEL_OFF = 320000
};

/* One log event, as the layout tokens read it. Null texts are empty. */
typedef struct quillet_event {
    const char* logger_name;
    const char* message;
    const char* location;
    int32_t level;
    uint32_t thread_id;
    int64_t time;          /* whole seconds since 1970-01-01 00:00:00 UTC */
    uint16_t milliseconds; /* 0 to 999 */
    uint32_t series_no;
} quillet_event;

/* A layout kept for repeated expansion. */
typedef struct quillet_compiled_layout quillet_compiled_layout;

/* The library's version, "major.minor.patch.tweak". Never null. */
QUILLET_API const char* QUILLET_CALL quillet_version(void);

/* Expands a layout for an event (a null event is an empty one). */
QUILLET_API int QUILLET_CALL quillet_layout_format(const char* layout, const quillet_event* event,
                                                   char* out, int out_size);

/* Keeps a copy of the layout; null only when memory ran out. A null layout is the empty one. */
QUILLET_API quillet_compiled_layout* QUILLET_CALL quillet_compiled_layout_create(
    const char* layout);
/* The same text as quillet_layout_format with the kept layout; a null handle writes nothing. */
QUILLET_API int QUILLET_CALL quillet_compiled_layout_format(const quillet_compiled_layout* layout,
                                                            const quillet_event* event, char* out,
                                                            int out_size);
/* Frees the handle; a null handle is ignored. */
QUILLET_API void QUILLET_CALL quillet_compiled_layout_destroy(quillet_compiled_layout* layout);

/* Expands a log-file name pattern for the moment *time (seconds since 1970; null for now) into
 * a normalised path, as UTF-8 or as UTF-16 code units. A path cut to fit ends at a whole
 * character. */
QUILLET_API int QUILLET_CALL quillet_pattern_to_file_name(const char* pattern, const int64_t* time,
                                                          char* out, int out_size);
QUILLET_API int QUILLET_CALL quillet_pattern_to_file_name_utf16(const char* pattern,
                                                                const int64_t* time,
                                                                uint16_t* out, int out_size);

/* The level's name, or its decimal text when it has none. */
QUILLET_API int QUILLET_CALL quillet_level_to_name(int level, char* out, int out_size);
/* The level's letter (the levels table of docs/tokens.md lists them), a blank for a level
   without one. */
QUILLET_API char QUILLET_CALL quillet_level_to_char(int level);
/* A level name (trimmed, any case), else a positive number, else 0. */
QUILLET_API int QUILLET_CALL quillet_to_log_level(const char* text);

/* Replaces every token that begins with `key` by `value` ("null" for a null value) and writes
 * every other token back; a null key matches no token. */
QUILLET_API int QUILLET_CALL quillet_user_pattern_convert(const char* pattern, const char* key,
                                                          const char* value, char* out,
                                                          int out_size);

/* "yyyy-MM-dd HH:mm:ss" in local time of a moment in seconds since 1970. A moment beyond the
 * library's range (about 29,000 years either side of 1970) writes nothing; one the system
 * cannot convert (on Windows, before 1970 or after 3000) gives "1900-01-00 00:00:00". */
QUILLET_API int QUILLET_CALL quillet_to_ymdhms(int64_t seconds, char* out, int out_size);

/* "<Error Code : N (0xH)> = " and the system's text for the code; 0 is the calling thread's
 * last error. */
QUILLET_API int QUILLET_CALL quillet_error_code_to_text(uint32_t code, char* out, int out_size);

/* Whether the configuration switched the diagnostic log on, and whether its file is open. */
QUILLET_API int QUILLET_CALL quillet_log_is_on(void);
QUILLET_API int QUILLET_CALL quillet_log_is_enabled(void);
/* Writes one line of text to the diagnostic log; nothing when no file is open. */
QUILLET_API void QUILLET_CALL quillet_log_write(int level, const char* text);

/* The calling thread's mapped context (MDC); a null key changes nothing. */
QUILLET_API void QUILLET_CALL quillet_mdc_set(const char* key, const char* value);
QUILLET_API void QUILLET_CALL quillet_mdc_remove(const char* key);
QUILLET_API void QUILLET_CALL quillet_mdc_clear(void);

/* The calling thread's nested context (NDC). */
QUILLET_API void QUILLET_CALL quillet_ndc_push(const char* entry);
QUILLET_API void QUILLET_CALL quillet_ndc_pop(void);
QUILLET_API void QUILLET_CALL quillet_ndc_clear(void);

/* The process-wide context map; a null key changes nothing. */
QUILLET_API void QUILLET_CALL quillet_global_map_set(const char* key, const char* value);
QUILLET_API void QUILLET_CALL quillet_global_map_remove(const char* key);
QUILLET_API void QUILLET_CALL quillet_global_map_clear(void);

#ifdef __cplusplus
}
#endif

#endif /* QUILLET_QUILLET_H */
