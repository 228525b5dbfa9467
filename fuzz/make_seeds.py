#!/usr/bin/env python3
"""Writes the seed corpora, fuzz/corpus/<target>/, from the documented examples.

Each seed is the NUL-separated fields that the target's header comment describes. Run it again
after changing a target's fields; it replaces the seeds it made and leaves others alone.
"""

import hashlib
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
PREFIX = "{$} {$:d04}{$:d02}{$:d02} {$:d02}:{$:d02}:{$:d02}.{$:d03} [{$:X05}] - "


def fields(*parts):
    return b"\0".join(p if isinstance(p, bytes) else str(p).encode("utf-8") for p in parts)


def write(target, seeds):
    directory = os.path.join(HERE, "corpus", target)
    os.makedirs(directory, exist_ok=True)
    for seed in seeds:
        name = "seed-" + hashlib.sha1(seed).hexdigest()[:16]
        with open(os.path.join(directory, name), "wb") as f:
            f.write(seed)


def format_seeds():
    prefix_args = ["c", "i", "i", "i", "i", "i", "i", "s", "u"]
    yield fields(64, "".join(prefix_args), PREFIX, "W", 2024, 1, 23, 9, 7, 31, 42, 6700)
    yield fields(64, "p", "CurrentDirectory : [{$}]", "C:\\Temp")
    yield fields(64, "uu", "<Error Code : {$} (0x{$:x})> = ", 5, 5)
    yield fields(64, "uu", "<Error Code : {$} (0x{$:x})> = ", 3221225477, 3221225477)
    for template in ["{2}{$}", "{$}{0}{$}", "{}{$}", "{x}{$}", "{123}", "{1x}", "{:d02}",
                     "{1:$}", "{abc}{}", "a}b", "{{$}", "{$}{$}", "", "{$"]:
        yield fields(64, "".join(prefix_args), template, "W", 2024, 1, 23, 9, 7, 31, 42, 6700)
    for spec in ["d", "u", "U", "D", "x", "X04", "c", "c5", "f", "f2", "F1", "d0004", "d-5",
                 "i", "s", "e", "", "d02", "d3", "d03", "X05"]:
        yield fields(32, "i", "{$:" + spec + "}", -5)
        yield fields(32, "u", "{$:" + spec + "}", 4294967295)
        yield fields(32, "s", "{$:" + spec + "}", 65535)
        yield fields(32, "c", "{$:" + spec + "}", b"\xe9")
    for spec in ["10", "-10", "+10", "2", "d02", ""]:
        yield fields(32, "t", "{$:" + spec + "}", "abc")
        yield fields(32, "d", "{$:" + spec + "}", "abc")
        yield fields(32, "e", "{$:" + spec + "}")
        yield fields(32, "n", "{$:" + spec + "}")
    yield fields(4, "p", "abc{$}def", "long argument")
    yield fields(0, "i", "{$:d}", 7)
    yield fields(1, "i", "{$:d999}", 7)
    yield fields(8, "f", "{$:f999}", 1)


def handler_seeds(patterns, *extra):
    for pattern in patterns:
        yield fields(260, "c", pattern, *extra)
    for token in ["ProcessID", "MDC:user", "NDC:10", "tab", "GlobalMap:colour", "{"]:
        yield fields(2, "d", token, *extra)
        yield fields(0, "u", token, *extra)


CONTEXT = ["req-7", "user", "alice", "colour", "blue"]


def standard_seeds():
    patterns = ["{ProcessID}", "{ProcessIDx}", "{ProcessID:d08}", "{GlobalMap:colour}",
                "{GlobalMap}", "{GlobalMap:}", "{MDC:user}", "{MDC}", "{MDC:}", "{NDC}",
                "{NDC:10}", "{NDC:-10}", "{NDCx}", "{tab}", "{tabs}", "{tab:2}", "{Tab}",
                "{ndc}", "{Process}", "{GlobalMa}", "a{x}b", "", "{}", "a}b", "{a{b}c}",
                "{NDC:-1234567890123}", "{MDC:user"]
    yield from handler_seeds(patterns, *CONTEXT)
    yield fields(260, "c", b"{MDC:\xe9}", "", b"\xe9", "v")


def layout_seeds():
    event = ["app.db", 70000, 6700, 1709611382, 7, 42]
    patterns = ["{thread}", "{thread:X08}", "{thread:d}", "{threadX}", "{level}", "{level:1}",
                "{level:-8}", "{level:10}", "{logger}", "{logger:10}", "{logger:-10}",
                "{seriesNo}", "{seriesNo:d05}", "{fff}", "{FFF}", "{ff}", "{FF}", "{f}", "{F}",
                "{ffff}", "{fx}", "{Level}", "{Thread}", "{MDC:user} {NDC} {tab}",
                "{yyyy}-{MM}-{dd} {HH}:{mm}:{ss}.{FFF} {level:-8} [{thread}] {logger} - ",
                "{logger:-12345678901234}"]
    # Around what the scanner keeps of a pattern met again: 32 tokens, 255 characters.
    patterns += ["{level}" * 32, "{level}" * 33, "x" * 255, "x" * 256, "{f}" * 63 + "{",
                 "a" * 250 + "{level"]
    yield from handler_seeds(patterns, *event, *CONTEXT)
    yield fields(260, "c", "{logger}|{logger:10}", b"", 50000, 5, 0, 987, 0)
    yield fields(260, "c", "{logger}|{logger:10}")


def compiled_layout_seeds():
    event = ["app.db", 70000, 6700, 1709611382, 7, 42]
    patterns = ["{yyyy}-{MM}-{dd} {HH}:{mm}:{ss}.{FFF} [{thread}] {level:-8} {logger} - ",
                "{yyyy}-{MM}-{dd} {HH}:{mm}:{ss}.{FFF} [{thread}] {level:-8} {logger} "
                "{MDC:user} {NDC} - ",
                "{level:10}|{level:1}|{level:-0000000008}|{level:-00000000008}",
                "{thread:X08}|{thread:d}|{threadX}|{logger:10}|{seriesNo:d05}",
                "{tab}{F}{FF}{FFF}{f}{ff}{fff}{ffff}{fx}", "{M}{d}{yy}{YYYY}",
                "{levle}{yyy}{}{GlobalMap:colour}{GlobalMap:}{ProcessID}{NDC:-10}",
                "a}b{a{b}c}", "abc{level", "{", ""]
    for pattern in patterns:
        for room in [260, 30, 2, 1, 0, -1]:
            yield fields(room, pattern, *event, *CONTEXT)
    yield fields(260, patterns[1], b"", 70001, 5, -1, 65535, 0, "v" * 300, "user", "w" * 300)
    yield fields(260, "{logger}|{logger:10}")


DATE_PATTERNS = ["{yyyy}", "{MM}", "{M}", "{dd}", "{d}", "{HH}", "{mm}", "{ss}", "{yy}", "{y}",
                 "{YYYY}", "{H}", "{m}", "{s}", "{hh}", "{DD}", "{yyyyy}",
                 "{yyyy}{MM}{dd}-{HH}{mm}{ss}"]


def date_part_seeds():
    for moment in [1709611382, 1732398359, 0, -1, 253402300800, -9223372036854775808,
                   9223372036854775807]:
        yield from handler_seeds(DATE_PATTERNS, moment)


def user_seeds():
    cases = [("Hello {name}!", "name", "World"), ("{name}{name:x}{names}{nam}{other}{}", "name", "v"),
             ("{a}{b}", "", "all"), ("{name}", "name", None), ("{a}", "a}xyz", "v"),
             ("x" * 300, "k", "v"), ("{k}" * 100, "k", "value")]
    for pattern, key, value in cases:
        tail = [key] if value is None else [key, value]
        yield fields(260, "c", pattern, *tail)
        yield fields(8, "c", pattern, *tail)
        yield fields(3, "d", pattern.strip("{}"), *tail)


def file_name_seeds():
    patterns = ["C:\\logs\\{ProcessName}_{yyyy}{MM}{dd}.log", "logs\\{ProcessName}-{HH}{mm}{ss}.log",
                "{AppPath}x.log", "\\logs\\a.log", "", "{foo}.log", "{MDC:user}.log",
                "{ProcessName:x}.log", "{ProcessID}.log", "a{tab}b.log", "{HomePath}\\app.log",
                "{Temp}{ProcessName}.log", "x" * 300, "{unclosed"]
    yield from handler_seeds(patterns, 1709611382, *CONTEXT)


def pattern_to_file_name_seeds():
    patterns = ["C:\\logs\\{ProcessName}_{yyyy}{MM}{dd}.log", "logs\\{ProcessName}-{HH}{mm}{ss}.log",
                "{AppPath}x.log", "\\logs\\a.log", "\\\\server\\share\\a.log", "", "{foo}.log",
                "{MDC:user}.log", "{ProcessName:x}.log", "{ProcessID}.log", "a{tab}b.log",
                "{HomePath}\\app.log", "{Temp}x.log", "x" * 300, "/abs/{NDC}/file.log",
                "{NDC}" * 60, "caf\xe9\\\xff\xfe.log"]
    for pattern in patterns:
        for rules in ["n", "w"]:
            yield fields(pattern.encode("latin-1"), 1709611382, rules, *CONTEXT)
    yield fields()


def normalize_seeds():
    paths = ["C:\\logs\\app:1.log", "C:\\logs\\a*b?.log", "C:/logs/app.log", "\\\\server\\share\\a.log",
             "logs\\app.log", "app.log", "C:\\logs\\a|\"b.log", "C:\\logs\\a\tb.log",
             "C:\\lo\ngs\\app.log", "C:\\logs\\app. ", "C:\\logs\\CON", "", "/var/log/app:1.log",
             "/a/b#c/d,e^.log", "x" * 300 + "\\" + "y" * 300 + "." + "z" * 300]
    for path in paths:
        for limit in [260, 5, 0, -1]:
            for rules in ["n", "w"]:
                yield fields(limit, 1, rules, path)
    wide = "C:\\l\u00f6gs\\\u65e5\u672c.log"
    yield fields(260, 2, "w", b"".join(struct.pack("<H", ord(c)) for c in wide))
    yield fields(260, 4, "n", b"".join(struct.pack("<I", ord(c)) for c in "/\U0001F600/a.log"))
    yield fields(260, 4, "n", struct.pack("<I", 0xFFFFFFFF) + b"a\0\0\0")


def level_seeds():
    texts = [" warning ", "Warn", "WARN", "all", "Off", "70000", " 123 ", "0", "-7", "", "LOUD",
             "WARN ING", "emergency", "12abc", "99999999999", "\tinfo\n"]
    levels = [70000, 320000, 130000, 100, 70001, 0, -5, 50000, 80000, 2147483647, -2147483648]
    for text, level in zip(texts, levels * 2):
        yield fields(text, level)


def ini_seeds():
    files = [b"[Quillet]\r\nEnableLogLog=1\r\n", b"[quillet]\nenablelogLOG = true\n",
             b"; comment\n# other\n[Quillet]\nEnableLogLog=on\n[Other]\nx=1\n",
             b"", b"\0\1\2\xff[Quillet\nEnableLogLog", b"[Quillet]\nEnableLogLog=" + b"1" * 5000,
             b"[" + b"s" * 3000 + b"]\n" + b"k" * 3000 + b"=v\n", b"=\n[]\n=x\n[Quillet]\n=\n",
             b"\xef\xbb\xbf[Quillet]\nEnableLogLog=yes\n"]
    for content in files:
        yield fields("Quillet", "EnableLogLog", content)
        yield fields("Other", "x", content)


def code_page_seeds():
    texts = [b"C:\\logs\\app.log", "caf\u00e9 \u65e5\u672c \U0001F600".encode("utf-8"),
             b"\xc0\xaf", b"\xed\xa0\x80", b"\xf4\x90\x80\x80", b"\xe2\x82", b"\xff\xfe", b""]
    for text in texts:
        yield fields(65001, text)
        yield fields(0, text)
    yield fields(1252, b"caf\xe9")


def shape_differential_seeds():
    shaped = "{yyyy}-{MM} {level} [{thread}] - {n1}{b2}{z}"
    cases = [
        ("s", shaped, "{r0}|{r1}|{a}", "plain {B}{N}", "0011220"),
        ("s", "{r2}{r1}", "{r0}{x}", "{r1}{y", "0120e\x00\x03}0e\x01\x00{1"),
        ("d", "a{b}c{d}e", "{n}" * 40, "x" * 280 + "{b}", "001122"),
        ("s", "{a}{b}{c}", "{a}{b}{c}", "{a}{b}{c}", "0e\x00\x00\x000e\x00\x00{0r\x0100"),
        ("s", "{unclosed", "}{{}}{", "", "0r\x00012r\x1022"),
    ]
    for placement, first, second, third, script in cases:
        yield fields(260, placement, first, second, third, script.encode("latin-1"))
        yield fields(9, placement, first, second, third, script.encode("latin-1"))


def check_differential_seeds():
    # The name numbers run over the tables' names ("message" and "location" first); 99 is none.
    tails = ["", ":", ":8", ":-6", ":e", ":05", ":$", "q:x", "X", ":X08", ":c", ":f2", ":-10",
             ":user", ":-00000000008"]
    for number in range(27):
        for tail in tails[number % 3::3]:
            yield fields(number, tail, "level", "app.db", 70000, 6700, 42, 1709611382, 7)
    for token in ["levle", "thread:8", "seriesNo:", "threadq:x", "MDC:", "Msg", "ProcessName:x"]:
        yield fields(99, token, "", "", 70001, 0, 0, 0, 0)


def c_api_seeds():
    # Writers: operation, room, overlapped input (4: a separate buffer), shift, null mask, then
    # the texts and numbers of the operation.
    event = ["app.db", "a message", "main.c:12", 70000, 6700, 1709611382, 7, 42]
    layout = "[{level}] {logger} {thread}-{FFF} {yyyy}{MM}{dd} {level:-8}|{logger:12}|{MDC:user}"
    for room in [64, 9, 1, 0, -1, 4200]:
        for overlapped, shift in [(4, 0), (0, 0), (0, 3), (0, -5), (0, -room + 2), (1, 0), (1, -2)]:
            yield fields(0, room, overlapped, shift, 0, layout, *event)
            yield fields(1, room, overlapped, shift, 0, layout, *event)
    for nulls in [1, 2, 4, 8, 14, 16]:
        yield fields(0, 64, 4, 0, nulls, layout, *event)
        yield fields(2, 64, 0, 0, nulls, "Hi {name} and {name:x}, {other}!", "name", "World")
    for overlapped, shift in [(4, 0), (0, 0), (0, 6), (1, 0), (2, 0), (2, -30), (0, 40)]:
        yield fields(2, 48, overlapped, shift, 0, "Hi {name} and {name:x}, {other}!", "name", "World")
        yield fields(3, 300, overlapped, shift, 0, "logs\\{yyyy}{MM}{dd}\\{ProcessName}.log",
                     1709611382)
        yield fields(4, 300, overlapped, shift, 0, "caf\u00e9\\{HH}{mm}.log", 1709611382)
    yield fields(4, 5, 0, 0, 0, "\U0001F600\U0001F600.log", 0)
    for level in [70000, 130000, 100, -5]:
        yield fields(5, 6, 4, 0, 0, level)
    yield fields(6, 64, 4, 0, 0, 1709611382)
    yield fields(6, 64, 4, 0, 0, 922337203686)
    yield fields(7, 300, 4, 0, 0, 2)
    yield fields(8, " warning ", 70001)
    # Context calls, then a layout that reads them.
    yield fields(9, "user", "alice", 12, "req-7", "", 15, "colour", "blue",
                 0, 64, 0, 0, 0, "{MDC:user}|{NDC}|{GlobalMap:colour}", *event)
    yield fields(18, "", "", 50000, 0, 16, 4, 0, 0, "[{thread:c}]", "", "", "", 0, 256, 0, 0, 0)


def text_view_seeds():
    # capacity, template, text, then offset and length of three views of the text
    yield fields(64, "[{$}|{$:d03}|{$:-12}|{$:8}]", "hello, string_view world", 7, 5, 0, 24, 19, 5)
    yield fields(16, "{3}{2}{1}{0}{$:+20}", "abcdefghijklmnopqrstuvwxyz", 25, 1, 0, 0, 13, 13)
    yield fields(0, "{$}", "x", 0, 1, 1, 0, 0, 1)
    yield fields(4096, "{$:-300}{$:x}{$}{$:5}", "caf\u00e9 \u20ac tail", 3, 4, 2, 9, 7, 7)
    yield fields(8, "ab{$", "the end of the text", 4, 15, 0, 3, 18, 1)


def main():
    write("format", format_seeds())
    write("convert_standard", standard_seeds())
    write("convert_layout", layout_seeds())
    write("compiled_layout", compiled_layout_seeds())
    write("convert_date_part", date_part_seeds())
    write("convert_user", user_seeds())
    write("convert_file_name", file_name_seeds())
    write("user_pattern_convert", ((s.split(b"\0", 2)[2]) for s in user_seeds()))
    write("pattern_to_file_name", pattern_to_file_name_seeds())
    write("normalize_for_file_name", normalize_seeds())
    write("to_log_level", level_seeds())
    write("bst_ini", ini_seeds())
    write("from_code_page", code_page_seeds())
    write("shape_differential", shape_differential_seeds())
    write("check_differential", check_differential_seeds())
    write("c_api", c_api_seeds())
    write("text_view_differential", text_view_seeds())


if __name__ == "__main__":
    main()
