#!/usr/bin/env python3
"""Runs scripts/package-release on a built Sombrix.exe as the release maker does: the signature
beside the version file, the version file old clients read, and every refusal.

    package_release_test.py SOMBRIX_EXE SOURCE_DIR PACKAGE_RELEASE [unittest options]
"""
import glob
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

EXE = SOURCE = SCRIPT = None
VERSION = "1.2.3.4"
BASE_URL = "http://127.0.0.1/x"
NOTES = ["修正: 一覧の並びを保つ", "second line"]
# The win64 build trusts the test-only keys; runs about anything else allow them.
ALLOW = "--allow-test-key"


def test_key(name):
    return os.path.join(SOURCE, "tests", "keys", name)


def pem_body(path):
    with open(path, encoding="ascii") as f:
        return "".join(line.strip() for line in f if line.strip() and not line.startswith("-----"))


def verifies(public_key, version_path, sig_path=None):
    done = subprocess.run(["openssl", "dgst", "-sha256", "-verify", public_key,
                           "-signature", sig_path or version_path + ".sig", version_path],
                          capture_output=True)
    return done.returncode == 0


class PackageRelease(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="package-release-")
        self.addCleanup(shutil.rmtree, self.dir)
        with open(self.path("notes.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(NOTES) + "\n")

    def path(self, *names):
        return os.path.join(self.dir, *names)

    def run_script(self, out, *args, exe=None, env=None):
        return subprocess.run([sys.executable, SCRIPT, "--exe", exe or EXE, "--version", VERSION,
                               "--base-url", BASE_URL, "--notes", self.path("notes.txt"),
                               "--out", out, *args],
                              capture_output=True, text=True, env=env)

    def new_key(self, curve):
        path = self.path(f"{curve}.pem")
        subprocess.run(["openssl", "genpkey", "-algorithm", "EC", "-pkeyopt", f"ec_paramgen_curve:{curve}",
                        "-out", path], check=True, capture_output=True)
        return path

    def version_file(self, out):
        """The one version file written; its name tells the exe's word size."""
        found = glob.glob(os.path.join(out, "version*.txt"))
        self.assertEqual(len(found), 1, found)
        return found[0]

    def assert_release_format(self, version_path, expires=None):
        # Zip entries carry time stamps, so two runs need not give the same archive; each version
        # file is held against the archive beside it instead. Both runs meeting the same format
        # means the signed release shows old clients the very file an unsigned one would: up to
        # the NUL, the lines they always read; behind it, the facts.
        bits = re.search(r"version(\d\d)\.txt$", version_path).group(1)
        archive = f"Sombrix-{VERSION}-{bits}bit.zip"
        with open(os.path.join(os.path.dirname(version_path), archive), "rb") as f:
            data = f.read()
        lines = [f"$version={VERSION}", f"$url={BASE_URL}/{archive}", f"$sha256={hashlib.sha256(data).hexdigest()}"]
        facts = [f"$channel={bits}bit", f"$size={len(data)}"] + ([f"$expires={expires}"] if expires else [])
        with open(version_path, "rb") as f:
            self.assertEqual(f.read(), b"\xef\xbb\xbf" + "".join(l + "\r\n" for l in lines + NOTES).encode("utf-8") +
                             b"\0" + "".join(l + "\r\n" for l in facts).encode("utf-8"))

    def test_signed_release(self):
        signed_out, unsigned_out = self.path("signed"), self.path("unsigned")
        done = self.run_script(signed_out, "--key", test_key("test-only-release-key.pem"), ALLOW)
        self.assertEqual(done.returncode, 0, done.stderr)
        # The maker compares this with the key the build was given.
        self.assertIn(pem_body(test_key("test-only-release-key.pub.pem")), done.stdout)
        self.assertIn("never publish", done.stderr)
        signed = self.version_file(signed_out)
        self.assertTrue(verifies(test_key("test-only-release-key.pub.pem"), signed))
        self.assertFalse(verifies(test_key("test-only-stranger-key.pub.pem"), signed))

        with open(signed, "rb") as f:
            moved = f.read().replace(BASE_URL.encode(), b"http://127.0.0.2/x")
        with open(self.path("moved.txt"), "wb") as f:
            f.write(moved)
        self.assertFalse(verifies(test_key("test-only-release-key.pub.pem"), self.path("moved.txt"), signed + ".sig"))

        done = self.run_script(unsigned_out, "--unsigned", ALLOW)
        self.assertEqual(done.returncode, 0, done.stderr)
        unsigned = self.version_file(unsigned_out)
        self.assertEqual(os.path.basename(unsigned), os.path.basename(signed))
        self.assert_release_format(signed)
        self.assert_release_format(unsigned)

    def test_expiry(self):
        out = self.path("expiring")
        done = self.run_script(out, "--key", test_key("test-only-release-key.pem"), ALLOW,
                               "--expires", "2999-06-30T00:00:00Z")
        self.assertEqual(done.returncode, 0, done.stderr)
        # Signed with the facts: the expiry cannot be taken off without breaking the signature.
        self.assertTrue(verifies(test_key("test-only-release-key.pub.pem"), self.version_file(out)))
        self.assert_release_format(self.version_file(out), expires="2999-06-30T00:00:00Z")

    def test_unsigned_removes_stale_signature(self):
        out = self.path("out")
        os.mkdir(out)
        for bits in (32, 64):
            with open(os.path.join(out, f"version{bits}.txt.sig"), "wb") as f:
                f.write(b"from an earlier run")
        done = self.run_script(out, "--unsigned", ALLOW)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("no current Sombrix will offer", done.stderr)
        self.assertFalse(os.path.exists(self.version_file(out) + ".sig"))

    def test_refusals(self):
        own_key = self.new_key("P-256")
        unreadable = self.path("unreadable.pem")
        with open(unreadable, "w") as f:
            f.write("-----BEGIN EC PRIVATE KEY-----\nnot a key\n-----END EC PRIVATE KEY-----\n")
        # A build trusting a test key, made from the real exe so that the win32 build, which
        # carries no key, shows it too.
        trusting = self.path("Sombrix.exe")
        shutil.copyfile(EXE, trusting)
        with open(trusting, "ab") as f:
            f.write(pem_body(test_key("test-only-next-release-key.pub.pem")).encode("ascii"))
        # And one that trusts none, so that a refusal of the signing key shows on its own.
        with open(EXE, "rb") as f:
            data = f.read()
        for pub in glob.glob(test_key("*.pub.pem")):
            data = data.replace(pem_body(pub).encode("ascii"), b"-" * len(pem_body(pub)))
        trusting_none = self.path("trusting-none.exe")
        with open(trusting_none, "wb") as f:
            f.write(data)
        no_tools = self.path("no-tools")
        os.mkdir(no_tools)
        # An openssl whose signing step writes junk and says it succeeded.
        broken = self.path("broken")
        os.mkdir(broken)
        with open(os.path.join(broken, "openssl"), "w") as f:
            f.write("#!/bin/sh\n"
                    "case \" $* \" in *\" -sign \"*)\n"
                    "  while [ $# -gt 0 ]; do [ \"$1\" = -out ] && printf junk > \"$2\"; shift; done\n"
                    "  exit 0;;\n"
                    "esac\n"
                    f"exec '{shutil.which('openssl')}' \"$@\"\n")
        os.chmod(os.path.join(broken, "openssl"), 0o755)

        cases = [
            ("neither --key nor --unsigned", [], None, None, ["signed", "--key", "--unsigned"]),
            ("expiry not in UTC", ["--unsigned", ALLOW, "--expires", "2999-06-30T00:00:00+09:00"], None, None,
             ["--expires", "2027-06-30T00:00:00Z"]),
            ("expiry without a time", ["--unsigned", ALLOW, "--expires", "2999-06-30"], None, None, ["--expires"]),
            ("expiry passed", ["--unsigned", ALLOW, "--expires", "2001-01-01T00:00:00Z"], None, None,
             ["has passed"]),
            ("P-384 key", ["--key", self.new_key("P-384"), ALLOW], None, None, ["P-384.pem", "P-256"]),
            ("test-only private key", ["--key", test_key("test-only-release-key.pem")], trusting_none, None,
             ["test-only-release-key.pub.pem", "--allow-test-key"]),
            ("build trusting a test key", ["--key", own_key], trusting, None,
             [trusting, "test-only-next-release-key.pub.pem", "--allow-test-key"]),
            ("unreadable key", ["--key", unreadable, ALLOW], None, None, ["cannot read", unreadable]),
            ("no openssl", ["--key", own_key, ALLOW], None, dict(os.environ, PATH=no_tools), ["openssl"]),
            ("signature that does not verify", ["--key", own_key, ALLOW], None,
             dict(os.environ, PATH=broken + os.pathsep + os.environ["PATH"]), ["does not verify"]),
        ]
        for name, args, exe, env, said in cases:
            with self.subTest(name):
                out = self.path(re.sub(r"\W+", "-", name))
                done = self.run_script(out, *args, exe=exe, env=env)
                self.assertNotEqual(done.returncode, 0)
                self.assertNotIn("Traceback", done.stderr)
                for text in said:
                    self.assertIn(text, done.stderr)
                # Nothing to publish: no signature, and no version file to go out without one.
                self.assertEqual(glob.glob(os.path.join(out, "version*")), [])


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    EXE, SOURCE, SCRIPT = (os.path.abspath(a) for a in sys.argv[1:4])
    unittest.main(argv=[sys.argv[0]] + sys.argv[4:])
