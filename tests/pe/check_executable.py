#!/usr/bin/env python3
"""Checks a built Windows program: it imports only DLLs that every Windows
has, and carries the version resource and the application manifest."""
import argparse
import re
import subprocess
import sys

SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "shell32.dll", "comctl32.dll", "advapi32.dll",
    "ole32.dll", "oleaut32.dll", "msvcrt.dll", "version.dll", "winhttp.dll", "uxtheme.dll",
    "dwmapi.dll", "shcore.dll", "shlwapi.dll", "comdlg32.dll", "ws2_32.dll", "bcrypt.dll", "crypt32.dll",
    # The API set that WaitOnAddress is documented under (Windows 8 and later).
    "api-ms-win-core-synch-l1-2-0.dll",
}


def utf16(text):
    return text.encode("utf-16-le")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("exe")
    args = parser.parse_args()
    problems = []

    dump = subprocess.run([args.objdump, "-p", args.exe], capture_output=True, text=True, check=True).stdout
    dlls = [d.lower() for d in re.findall(r"DLL Name: (\S+)", dump)]
    if not dlls:
        problems.append("no imports found")
    for dll in dlls:
        if dll not in SYSTEM_DLLS:
            problems.append(f"imports {dll}, which is not a system DLL")
    if "subsystem" in dump.lower() and not re.search(r"Subsystem\s+0*2\s", dump):
        problems.append("not a GUI (windows) subsystem program")

    data = open(args.exe, "rb").read()
    for text in ("VS_VERSION_INFO", "040904E4", "FileVersion", args.version):
        if utf16(text) not in data:
            problems.append(f"version resource lacks {text!r}")
    # Translation 0x0409 / 1252 (0x04E4), as the VarFileInfo value stores it.
    # The key's terminator may be followed by padding to a 32-bit boundary.
    if not re.search(re.escape(utf16("Translation")) + rb"\x00\x00(\x00\x00)?\x09\x04\xe4\x04", data):
        problems.append("version resource lacks the translation 0409 / 04E4")
    major, minor, patch, tweak = (int(p) for p in args.version.split("."))
    fixed = (minor | major << 16).to_bytes(4, "little") + (tweak | patch << 16).to_bytes(4, "little")
    if b"\xbd\x04\xef\xfe" not in data or fixed not in data:
        problems.append("fixed file version does not match")
    # The programs run on Windows 10 and 11, and say so: nothing older is named.
    for text in (b"Microsoft.Windows.Common-Controls", b'version="6.0.0.0"', b"PerMonitorV2",
                 b"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"):
        if text not in data:
            problems.append(f"manifest lacks {text.decode()}")

    for older in (b"{1f676c76-80e1-4239-95bb-83d0f6d0da78}", b"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",
                  b"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", b"{e2011457-1546-43c5-a5fe-008deee3d3f0}"):
        if older in data:
            problems.append(f"manifest names an older Windows {older.decode()}")
    for p in problems:
        print(f"{args.exe}: {p}")
    print(f"{args.exe}: imports {', '.join(dlls)}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
