"""The C interface from Python through ctypes: a layout over an event with context, a level,
a log-file name, and the bounded-buffer contract.

    python3 quillet_ctypes.py PATH_OF_THE_LIBRARY
"""
import ctypes
import sys


class Event(ctypes.Structure):
    _fields_ = [
        ("logger_name", ctypes.c_char_p),
        ("message", ctypes.c_char_p),
        ("location", ctypes.c_char_p),
        ("level", ctypes.c_int32),
        ("thread_id", ctypes.c_uint32),
        ("time", ctypes.c_int64),
        ("milliseconds", ctypes.c_uint16),
        ("series_no", ctypes.c_uint32),
    ]


def load(path):
    lib = ctypes.CDLL(path)
    text_out = [ctypes.c_char_p, ctypes.c_int]
    lib.quillet_version.restype = ctypes.c_char_p
    lib.quillet_layout_format.argtypes = [ctypes.c_char_p, ctypes.POINTER(Event)] + text_out
    lib.quillet_pattern_to_file_name.argtypes = [ctypes.c_char_p, ctypes.POINTER(ctypes.c_int64)] + text_out
    lib.quillet_level_to_name.argtypes = [ctypes.c_int] + text_out
    lib.quillet_to_log_level.argtypes = [ctypes.c_char_p]
    for name in ("quillet_mdc_set", "quillet_global_map_set"):
        getattr(lib, name).argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    lib.quillet_ndc_push.argtypes = [ctypes.c_char_p]
    return lib


def call_text(function, *arguments, room=256):
    out = ctypes.create_string_buffer(room)
    count = function(*arguments, out, room)
    return out.value.decode("utf-8"), count


def main():
    lib = load(sys.argv[1])
    print("library version", lib.quillet_version().decode())

    lib.quillet_mdc_set(b"user", b"alice")
    lib.quillet_ndc_push(b"req-7")
    lib.quillet_global_map_set(b"service", b"billing")
    event = Event(logger_name=b"app.db", level=lib.quillet_to_log_level(b" warning "),
                  thread_id=6700, milliseconds=7, series_no=42)
    layout = b"{level:-8}|{logger}|{thread}|{seriesNo:d05}|{FFF}|{MDC:user}|{NDC}|{GlobalMap:service}"
    line, count = call_text(lib.quillet_layout_format, layout, ctypes.byref(event))
    print(line)
    assert line == "WARN    |app.db|1A2C|00042|007|alice|req-7|billing", line
    assert count == len(line)

    # A buffer of 5 holds 4 characters and the NUL.
    short, count = call_text(lib.quillet_layout_format, layout, ctypes.byref(event), room=5)
    assert (short, count) == ("WARN", 4), (short, count)

    name, _ = call_text(lib.quillet_level_to_name, 80000)
    assert name == "ERROR", name

    moment = ctypes.c_int64(1709611382)
    path, _ = call_text(lib.quillet_pattern_to_file_name, b"logs\\{yyyy}{MM}{dd}.log",
                        ctypes.byref(moment), room=4096)
    print(path)
    assert path.endswith("20240305.log"), path
    return 0


if __name__ == "__main__":
    sys.exit(main())
