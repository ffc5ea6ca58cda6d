#!/usr/bin/env python3
"""Turns the text tables (src/texts/ja.txt, src/texts/en.txt) into C++ for the core library.

    generate_texts.py --japanese JA.txt --english EN.txt --header OUT/core/text_id.h --source OUT/text_tables.cpp
    generate_texts.py --japanese JA.txt --english EN.txt          # checks only

A table is UTF-8, one text per line:

    # a comment line
    Key = text, with \\n \\r \\t and \\\\ for a line break, a carriage return, a tab and a backslash

Keys are PascalCase C++ identifiers. Blanks around "=" and at the line's end are not part of
the text. {0}, {1}, ... stand for the arguments that core::FormatText puts in.

The Japanese table's keys, in its order, become core::TextId. Both tables must have exactly the
same keys, each once, no text may be empty, and a text's placeholders must be the same in both
languages; anything else stops the build with the file and line to fix.
"""
import argparse
import os
import re
import sys

KEY = re.compile(r"[A-Z][A-Za-z0-9]*\Z")
PLACEHOLDER = re.compile(r"\{([0-9]+)\}")
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\"}


class TableError(Exception):
    pass


def unescape(raw, where):
    out = []
    i = 0
    while i < len(raw):
        c = raw[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        if i + 1 >= len(raw) or raw[i + 1] not in ESCAPES:
            shown = raw[i:i + 2]
            raise TableError(f"{where}: unknown escape '{shown}' (use \\n, \\r, \\t or \\\\)")
        out.append(ESCAPES[raw[i + 1]])
        i += 2
    return "".join(out)


def read_table(path):
    """The table's (key, text, line number) entries in file order."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as error:
        raise TableError(f"{path}: cannot read: {error.strerror}")
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]  # editors on Windows like to start UTF-8 with a byte order mark
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as error:
        line = data[:error.start].count(b"\n") + 1
        raise TableError(f"{path}:{line}: not UTF-8")
    entries = []
    seen = {}
    errors = []
    for number, line in enumerate(text.split("\n"), start=1):
        line = line.rstrip("\r")
        stripped = line.strip()
        if not stripped or stripped.startswith("#"):
            continue
        where = f"{path}:{number}"
        key, equals, raw = line.partition("=")
        key = key.strip()
        if not equals:
            errors.append(f"{where}: expected 'Key = text'")
            continue
        if not KEY.match(key):
            errors.append(f"{where}: '{key}' is not a PascalCase key")
            continue
        if key in seen:
            errors.append(f"{where}: {key} repeats (first at line {seen[key]})")
            continue
        seen[key] = number
        try:
            value = unescape(raw.strip(" \t"), where)
        except TableError as error:
            errors.append(str(error))
            continue
        if not value:
            errors.append(f"{where}: {key} has an empty text")
            continue
        entries.append((key, value, number))
    if errors:
        raise TableError("\n".join(errors))
    if not entries:
        raise TableError(f"{path}: no texts")
    return entries


def check_same_keys(japanese_path, japanese, english_path, english):
    ja = {key: number for key, _, number in japanese}
    en = {key: (text, number) for key, text, number in english}
    errors = []
    for key, _, number in japanese:
        if key not in en:
            errors.append(f"{english_path}: {key} is missing (it is at {japanese_path}:{number})")
    for key, _, number in english:
        if key not in ja:
            errors.append(f"{english_path}:{number}: {key} is not a key of {japanese_path}")
    for key, text, number in japanese:
        if key in en:
            wanted = sorted(set(PLACEHOLDER.findall(text)))
            found = sorted(set(PLACEHOLDER.findall(en[key][0])))
            if wanted != found:
                shown = lambda names: " ".join("{" + n + "}" for n in names) or "none"
                errors.append(f"{english_path}:{en[key][1]}: {key} has placeholders {shown(found)}, "
                              f"{japanese_path}:{number} has {shown(wanted)}")
    if errors:
        raise TableError("\n".join(errors))


def cpp_literal(text):
    # Escapes only, so the generated file reads the same under any source character set.
    parts = []
    for c in text:
        code = ord(c)
        if c == "\\":
            parts.append("\\\\")
        elif c == '"':
            parts.append('\\"')
        elif c == "\n":
            parts.append("\\n")
        elif c == "\r":
            parts.append("\\r")
        elif c == "\t":
            parts.append("\\t")
        elif code < 0x20 or code == 0x7F:
            parts.append(f"\\{code:03o}")
        elif code < 0x80:
            parts.append(c)
        elif code < 0x10000:
            parts.append(f"\\u{code:04X}")
        else:
            parts.append(f"\\U{code:08X}")
    return 'u"' + "".join(parts) + '"'


def header_text(japanese):
    lines = [
        "// Generated by scripts/lib/generate_texts.py from src/texts/ja.txt: do not edit.",
        "#pragma once",
        "",
        "#include <cstddef>",
        "#include <cstdint>",
        "",
        "namespace core {",
        "",
        "enum class TextId : std::uint16_t {",
    ]
    lines += [f"    {key}," for key, _, _ in japanese]
    lines += [
        "};",
        "",
        f"inline constexpr std::size_t kTextCount = {len(japanese)};",
        "",
        "}  // namespace core",
        "",
    ]
    return "\n".join(lines)


def source_text(japanese, english):
    english_texts = {key: text for key, text, _ in english}
    lines = [
        "// Generated by scripts/lib/generate_texts.py from src/texts/*.txt: do not edit.",
        '#include "core/text_tables.h"',
        "",
        "namespace core::texts {",
        "",
        "const std::array<std::string_view, kTextCount> kKeys = {{",
    ]
    lines += [f'    "{key}",' for key, _, _ in japanese]
    lines += ["}};", "", "const std::array<std::u16string_view, kTextCount> kJapanese = {{"]
    lines += [f"    {cpp_literal(text)},  // {key}" for key, text, _ in japanese]
    lines += ["}};", "", "const std::array<std::u16string_view, kTextCount> kEnglish = {{"]
    lines += [f"    {cpp_literal(english_texts[key])},  // {key}" for key, _, _ in japanese]
    lines += ["}};", "", "}  // namespace core::texts", ""]
    return "\n".join(lines)


def write_if_changed(path, text):
    # The header is left alone when the keys did not change, so that a changed
    # text rebuilds one file and not everything that names a text.
    try:
        with open(path, encoding="utf-8", newline="") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main(argv):
    parser = argparse.ArgumentParser(description="Generate the text tables of the core library.")
    parser.add_argument("--japanese", required=True)
    parser.add_argument("--english", required=True)
    parser.add_argument("--header")
    parser.add_argument("--source")
    args = parser.parse_args(argv)
    try:
        failures = []
        tables = {}
        for name in ("japanese", "english"):
            try:
                tables[name] = read_table(getattr(args, name))
            except TableError as error:
                failures.append(str(error))
        if failures:
            raise TableError("\n".join(failures))
        check_same_keys(args.japanese, tables["japanese"], args.english, tables["english"])
    except TableError as error:
        print(f"error: the text tables are not usable:\n{error}", file=sys.stderr)
        return 1
    if args.header:
        write_if_changed(args.header, header_text(tables["japanese"]))
    if args.source:
        # Always written: the build tool then knows the step is done.
        os.makedirs(os.path.dirname(args.source) or ".", exist_ok=True)
        with open(args.source, "w", encoding="utf-8", newline="\n") as f:
            f.write(source_text(tables["japanese"], tables["english"]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
