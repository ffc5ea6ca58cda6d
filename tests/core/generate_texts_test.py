#!/usr/bin/env python3
"""The text table generator (scripts/lib/generate_texts.py): what it makes of good tables, and
that it stops, naming the file and line, on tables the programs could not use.

    generate_texts_test.py GENERATOR [unittest options]
"""
import os
import subprocess
import sys
import tempfile
import unittest

GENERATOR = None

JAPANESE = """\
# comment
SettingsButtonApply = 適用

TrayMenuExit=終了
SettingsFileNotWritten = ファイル "{0}" を作成できません。\\r\\n{1}
UpdateCaption = a\\tb \\\\ c
"""

ENGLISH = """\
TrayMenuExit = Exit
SettingsButtonApply = Apply
   # an indented comment
SettingsFileNotWritten = Cannot create the file "{0}".\\r\\n{1}
UpdateCaption = x
"""


class Generator(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def path(self, name):
        return os.path.join(self.dir.name, name)

    def run_generator(self, japanese, english):
        for name, text in (("ja.txt", japanese), ("en.txt", english)):
            with open(self.path(name), "wb") as f:
                f.write(text.encode("utf-8") if isinstance(text, str) else text)
        return subprocess.run(
            [sys.executable, GENERATOR, "--japanese", self.path("ja.txt"), "--english", self.path("en.txt"),
             "--header", self.path("out/core/text_id.h"), "--source", self.path("out/text_tables.cpp")],
            capture_output=True, text=True)

    def read(self, name):
        with open(self.path(name), encoding="utf-8") as f:
            return f.read()

    def assertFails(self, japanese, english, *wanted):
        done = self.run_generator(japanese, english)
        self.assertNotEqual(done.returncode, 0)
        for text in wanted:
            self.assertIn(text, done.stderr)
        self.assertFalse(os.path.exists(self.path("out/text_tables.cpp")), "nothing is written")

    def test_good_tables_give_the_ids_in_japanese_order_and_both_tables_in_that_order(self):
        done = self.run_generator(JAPANESE, ENGLISH)
        self.assertEqual(done.returncode, 0, done.stderr)
        header = self.read("out/core/text_id.h")
        self.assertIn("    SettingsButtonApply,\n    TrayMenuExit,\n    SettingsFileNotWritten,\n    UpdateCaption,\n",
                      header)
        self.assertIn("kTextCount = 4;", header)
        source = self.read("out/text_tables.cpp")
        japanese = source[source.index("kJapanese"):source.index("kEnglish")]
        english = source[source.index("kEnglish"):]
        self.assertLess(japanese.index("// SettingsButtonApply"), japanese.index("// TrayMenuExit"))
        self.assertLess(english.index('u"Apply"'), english.index('u"Exit"'))
        # Escapes only: the generated file reads the same under any source character set.
        self.assertIn('u"\\u9069\\u7528",  // SettingsButtonApply', japanese)
        self.assertIn('u"\\u30D5\\u30A1\\u30A4\\u30EB \\"{0}\\" ', japanese)
        self.assertIn('\\r\\n{1}",  // SettingsFileNotWritten', japanese)
        self.assertIn('u"a\\tb \\\\ c",  // UpdateCaption', japanese)
        self.assertTrue(source.isascii())

    def test_windows_line_ends_and_a_byte_order_mark_are_read_as_plain_lines(self):
        done = self.run_generator(b"\xef\xbb\xbf" + JAPANESE.replace("\n", "\r\n").encode("utf-8"),
                                  ENGLISH.replace("\n", "\r\n"))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn('u"Exit",  // TrayMenuExit', self.read("out/text_tables.cpp"))

    def test_a_changed_text_leaves_the_ids_alone(self):
        self.assertEqual(self.run_generator(JAPANESE, ENGLISH).returncode, 0)
        header = self.path("out/core/text_id.h")
        os.utime(header, (1000000000, 1000000000))
        self.assertEqual(self.run_generator(JAPANESE, ENGLISH.replace("= Exit", "= Quit")).returncode, 0)
        self.assertEqual(os.stat(header).st_mtime, 1000000000)
        self.assertIn('u"Quit"', self.read("out/text_tables.cpp"))
        # A new key is a new id: the header follows.
        self.assertEqual(self.run_generator(JAPANESE + "TrayTip = Sombrix\n", ENGLISH + "TrayTip = Sombrix\n")
                         .returncode, 0)
        self.assertNotEqual(os.stat(header).st_mtime, 1000000000)
        self.assertIn("TrayTip,", self.read("out/core/text_id.h"))

    def test_a_key_missing_from_english(self):
        self.assertFails(JAPANESE, ENGLISH.replace("TrayMenuExit = Exit\n", ""),
                         "en.txt: TrayMenuExit is missing", "ja.txt:4")

    def test_a_key_only_english_has(self):
        self.assertFails(JAPANESE, ENGLISH + "TrayTip = Sombrix\n",
                         "en.txt:6: TrayTip is not a key of")

    def test_a_repeated_key(self):
        self.assertFails(JAPANESE + "TrayMenuExit = 閉じる\n", ENGLISH,
                         "ja.txt:7: TrayMenuExit repeats (first at line 4)")

    def test_an_empty_text(self):
        self.assertFails(JAPANESE, ENGLISH.replace("= Exit", "=  "), "en.txt:1: TrayMenuExit has an empty text")

    def test_placeholders_that_differ_between_the_languages(self):
        self.assertFails(JAPANESE, ENGLISH.replace('"{0}"', '"{2}"'),
                         "SettingsFileNotWritten has placeholders {1} {2}", "has {0} {1}")

    def test_lines_that_are_not_texts(self):
        cases = [
            ("a line without '='", "TrayMenuExit Exit\n", "en.txt:1: expected 'Key = text'"),
            ("a key that is not PascalCase", "trayMenuExit = Exit\n", "'trayMenuExit' is not a PascalCase key"),
            ("a key with a blank", "Tray Menu = Exit\n", "'Tray Menu' is not a PascalCase key"),
            ("an unknown escape", "TrayMenuExit = C:\\Temp\n", "en.txt:1: unknown escape '\\T'"),
            ("a backslash at the end", "TrayMenuExit = Exit\\\n", "unknown escape '\\'"),
        ]
        for what, first_line, message in cases:
            with self.subTest(what):
                lines = ENGLISH.split("\n", 1)
                self.assertFails(JAPANESE, first_line + lines[1], message)

    def test_a_table_that_is_not_utf8(self):
        done = self.run_generator(JAPANESE, ENGLISH.replace("= Exit", "= Exit ü").encode("latin-1"))
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("en.txt:1: not UTF-8", done.stderr)

    def test_every_fault_of_both_files_is_told_at_once(self):
        done = self.run_generator(JAPANESE + "Bad\n", ENGLISH + "AlsoBad\n")
        self.assertNotEqual(done.returncode, 0)
        self.assertIn("ja.txt:7", done.stderr)
        self.assertIn("en.txt:6", done.stderr)


if __name__ == "__main__":
    GENERATOR = sys.argv.pop(1)
    unittest.main()
