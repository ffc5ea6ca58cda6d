#!/usr/bin/env python3
"""Writes the update archives that must fail or change little, each with the
version file that offers it: make_test_archives.py OUT_DIR BASE_URL NEXT_EXE

  traversal.zip       entries that try to leave the program's folder
  damaged.zip         good entries and one whose data no longer matches its CRC
  no-exe.zip          only a document: no new executable
  property.ini        offered as the archive itself ($url names the settings file)
  settings-entry.zip  the next program with a document and a "property.ini" of its own
  not-a-program.zip   an executable entry that is no Windows program
  headers-only.zip    the next program cut after its headers: it looks like a
                      program for this machine, but it has no version to read
  cannot-start.zip    the next program with its code missing from the file: its
                      headers and its version read as the next program's, so
                      the update swaps it in, but the system cannot start it

Each version file names this build's channel and its archive's size, as the
release script writes them.
"""
import hashlib
import os
import struct
import sys
import zipfile

out, base_url, next_exe = sys.argv[1], sys.argv[2].rstrip("/"), sys.argv[3]
os.makedirs(out, exist_ok=True)


def digest_of(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def channel_of(exe):
    """The channel of the build the archives are for, from its PE header's machine field."""
    with open(exe, "rb") as f:
        head = f.read(4096)
    machine = struct.unpack_from("<H", head, struct.unpack_from("<I", head, 0x3C)[0] + 4)[0]
    return {0x014C: "32bit", 0x8664: "64bit"}[machine]


CHANNEL = channel_of(next_exe)


def announce(name, archive_url, digest):
    """A version file of the release script's form: notes, one NUL, the facts (this channel, the archive's size)."""
    size = os.path.getsize(os.path.join(out, archive_url.rsplit("/", 1)[1]))
    with open(os.path.join(out, name), "wb") as f:
        f.write(f"$version=9.9.9.9\r\n$url={archive_url}\r\n$sha256={digest}\r\n\0"
                f"$channel={CHANNEL}\r\n$size={size}\r\n".encode())


def write_archive(name, entries, method=zipfile.ZIP_DEFLATED):
    path = os.path.join(out, name)
    with zipfile.ZipFile(path, "w", method) as z:
        for entry, text in entries:
            z.writestr(zipfile.ZipInfo(entry), text)
    return path


path = write_archive("traversal.zip", [(name, f"written as {name}\r\n") for name in (
    "../outside.txt", "sub/../../outside-sub.txt", "..\\outside-backslash.txt", "/rooted.txt", "C:/drive.txt",
    "inside/kept.txt")])
announce("traversal-version.txt", f"{base_url}/traversal.zip", digest_of(path))

# Stored, so one flipped byte of the last entry's data reaches the CRC check
# while the archive's own structure stays sound.
path = write_archive("damaged.zip", [("docs/new.txt", "new document\r\n"), ("readme.txt", "new readme\r\n"),
                                     ("broken.txt", "this entry's data is damaged\r\n")], zipfile.ZIP_STORED)
with open(path, "r+b") as f:
    data = bytearray(f.read())
    at = data.index(b"this entry's data")
    data[at] ^= 0x20
    f.seek(0)
    f.write(data)
announce("damaged-version.txt", f"{base_url}/damaged.zip", digest_of(path))

path = write_archive("no-exe.zip", [("docs/only-docs.txt", "only a document\r\n")])
announce("no-exe-version.txt", f"{base_url}/no-exe.zip", digest_of(path))

path = os.path.join(out, "property.ini")
with open(path, "wb") as f:
    f.write(b"not the user's settings")
announce("property-ini-version.txt", f"{base_url}/property.ini", digest_of(path))

with open(next_exe, "rb") as f:
    program = f.read()

path = write_archive("settings-entry.zip", [("Sombrix.exe", program), ("PROPERTY.INI", b"not the user's settings"),
                                            ("docs/settings-entry.txt", "a document\r\n")])
announce("settings-entry-version.txt", f"{base_url}/settings-entry.zip", digest_of(path))

path = write_archive("not-a-program.zip", [("Sombrix.exe", b"MZ this is no program " * 64)])
announce("not-a-program-version.txt", f"{base_url}/not-a-program.zip", digest_of(path))

path = write_archive("headers-only.zip", [("Sombrix.exe", program[:4096])])
announce("headers-only-version.txt", f"{base_url}/headers-only.zip", digest_of(path))


def without_code(image):
    """The image with its code section's data placed past the end of the file."""
    image = bytearray(image)
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<H", image, pe + 6)[0], struct.unpack_from("<H", image, pe + 20)[0]
    file_alignment = struct.unpack_from("<I", image, pe + 24 + 36)[0]
    beyond = (len(image) + file_alignment) // file_alignment * file_alignment
    for i in range(sections):
        header = pe + 24 + optional_size + 40 * i
        if struct.unpack_from("<I", image, header + 36)[0] & 0x20:  # IMAGE_SCN_CNT_CODE
            struct.pack_into("<I", image, header + 20, beyond)  # PointerToRawData
            return bytes(image)
    raise SystemExit("the next program has no code section")


path = write_archive("cannot-start.zip", [("Sombrix.exe", without_code(program))])
announce("cannot-start-version.txt", f"{base_url}/cannot-start.zip", digest_of(path))
