#!/usr/bin/env python3
"""Writes the update archives that try to escape the program's folder, each
with the version file that offers it: make_test_archives.py OUT_DIR BASE_URL"""
import hashlib
import os
import sys
import zipfile

out, base_url = sys.argv[1], sys.argv[2].rstrip("/")
os.makedirs(out, exist_ok=True)
archive = os.path.join(out, "traversal.zip")
with zipfile.ZipFile(archive, "w", zipfile.ZIP_DEFLATED) as z:
    for name in ("../outside.txt", "sub/../../outside-sub.txt", "..\\outside-backslash.txt", "/rooted.txt",
                 "C:/drive.txt", "inside/kept.txt"):
        z.writestr(zipfile.ZipInfo(name), f"written as {name}\r\n")
with open(archive, "rb") as f:
    digest = hashlib.sha256(f.read()).hexdigest()
with open(os.path.join(out, "traversal-version.txt"), "wb") as f:
    f.write(f"$version=9.9.9.9\r\n$url={base_url}/traversal.zip\r\n$sha256={digest}\r\n".encode())
