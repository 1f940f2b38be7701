# qxdict from outside: import with every kind of line it skips, lookup,
# add, check of a sound and of a stale index, export, and import-dictd of a
# small dictionary in the dictd format made here; the tables read back by
# dbfread.
# Usage: python3 qxdict_test.py QXDICT_TOOL WORK_FOLDER
import gzip
import os
import shutil
import struct
import subprocess
import sys

import dbfread

qxdict, work = sys.argv[1], sys.argv[2]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def run(*args):
    r = subprocess.run([qxdict, *args], capture_output=True)
    return r.returncode, r.stdout.decode("utf-8"), r.stderr.decode("utf-8", "replace")


def table_of(name):
    return [(r["ENGLISH"], r["ARABIC"]) for r in dbfread.DBF(os.path.join(work, name + ".DBF"))]


# import: each line it skips is reported with its number, and counted.
terms = os.path.join(work, "terms.tsv")
with open(terms, "wb") as f:
    f.write("\n".join([
        "# a comment",
        "DOOR\tباب",
        "",
        "window\tنافذة",
        "WALL\twall",
        "ROOF\tسقف \U0001F600",
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ\tباب",
        "STAIR\t" + "درج " * 7,
        "DOOR\tباب",
        "NO TAB HERE",
        "A\tب\tت",
        "\tباب",
        "STEEL\t",
        "نافذة\tنافذة",
        "DOOR\tبوابة",
        "DOOR\tمصراع",
        "DOOR\tدرفة",
        "DOOR\tضلفة",
        "DOOR\tباب خشبي",
    ]).encode("utf-8") + b"\nBAD\t\xff\xfe\n")
status, out, err = run("import", os.path.join(work, "T"), terms)
check(status == 0, f"import: status {status}")
check(out == f"{os.path.join(work, 'T')}: 6 pairs added, 12 lines skipped\n", f"import: {out!r}")
reasons = [line.split(": ", 1)[1] for line in err.splitlines()]
numbers = [int(line.split(":")[1]) for line in err.splitlines()]
check(numbers == [5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 19, 20], f"import: skipped line numbers {numbers}")
check(reasons == ["the meaning holds no Arabic; skipped",
                  "U+1F600 is not in code page 1256; skipped",
                  "the English term is longer than 25 characters; skipped",
                  "the Arabic meaning is longer than 25 characters; skipped",
                  "the meaning is in the dictionary already; skipped",
                  "expected one tab between the English term and the Arabic meaning; skipped",
                  "expected one tab between the English term and the Arabic meaning; skipped",
                  "no English term; skipped",
                  "no Arabic meaning; skipped",
                  "the English term holds Arabic; skipped",
                  "the term has five meanings already; skipped",
                  "not UTF-8; skipped"], f"import: reasons {reasons}")
check(table_of("T") == [("DOOR", "باب"), ("WINDOW", "نافذة"), ("DOOR", "بوابة"), ("DOOR", "مصراع"),
                        ("DOOR", "درفة"), ("DOOR", "ضلفة")], f"import: the table {table_of('T')}")
status, out, err = run("import", "--strict", os.path.join(work, "T"), terms)
check(status == 1 and "0 pairs added" in out, f"import --strict: status {status}, {out!r}")

# lookup: in any letter case, the meanings in the order added.
status, out, _ = run("lookup", os.path.join(work, "T"), "door")
check(status == 0 and out == "باب\nبوابة\nمصراع\nدرفة\nضلفة\n", f"lookup: {status} {out!r}")
status, out, _ = run("lookup", os.path.join(work, "T"), "DOO")
check(status == 1 and out == "", f"lookup of the start of a term: {status} {out!r}")

# add: a new meaning, and the refusals.
status, _, err = run("add", os.path.join(work, "T"), "window", "شباك")
check(status == 0 and err == "", f"add: {status} {err!r}")
status, _, err = run("add", os.path.join(work, "T"), "WINDOW", "شباك")
check(status == 1 and err == "qxdict: the meaning is in the dictionary already\n", f"add again: {err!r}")
status, _, err = run("add", os.path.join(work, "T"), "DOOR", "باب حديد")
check(status == 1 and err == "qxdict: the term has five meanings already\n", f"add a sixth: {err!r}")
status, out, _ = run("lookup", os.path.join(work, "T"), "WINDOW")
check(out == "نافذة\nشباك\n", f"lookup after add: {out!r}")

# check: a sound table; then one a program appended to without its index.
status, out, _ = run("check", os.path.join(work, "T"))
check(status == 0 and out == f"{os.path.join(work, 'T')}: 7 records, the index agrees\n", f"check: {out!r}")
for ext in (".DBF", ".CDX"):
    shutil.copy(os.path.join(work, "T" + ext), os.path.join(work, "STALE" + ext))
with open(os.path.join(work, "STALE.DBF"), "r+b") as f:
    data = f.read()
    count, header_length, record_length = struct.unpack_from("<IHH", data, 4)
    f.seek(header_length + count * record_length)
    f.write(b" " + b"ROOF".ljust(25) + "سقف".encode("cp1256").ljust(25) + b"\x1a")
    f.seek(4)
    f.write(struct.pack("<I", count + 1))
status, out, err = run("check", os.path.join(work, "STALE"))
check(status == 1 and "the index does not agree with the table" in out + err, f"check of a stale index: {out!r} {err!r}")
status, out, _ = run("export", os.path.join(work, "STALE"))
check(status == 0 and out.splitlines()[-1] == "ROOF\tسقف", f"export: {out!r}")

# import-dictd: headwords with numbered meanings, synonyms, a pronunciation
# line, entries that do not fit, the database's own entries, a bad offset.
entries = [
    ("00databaseinfo", "00databaseinfo\nA test dictionary\n"),
    ("door", "Door /dɔː/\n1. باب\n2. بوابة، مدخل\n"),
    ("steel beam", "Steel beam\nجائز فولاذي; كمرة حديد\n"),
    ("wall", "Wall /wɔːl/\nالحائط\nwall\n"),
    ("ceiling fan", "Ceiling fan\n" + "مروحة سقف كهربائية معلقة طويلة\n"),
    ("café", "Café\nمقهى\n"),
    ("an extraordinarily long headword", "x\nكلمة\n"),
]
b64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"


def encode(n):
    s = ""
    while True:
        s = b64[n % 64] + s
        n //= 64
        if n == 0:
            return s


body, index = b"", []
for word, text in entries:
    raw = text.encode("utf-8")
    index.append(f"{word}\t{encode(len(body))}\t{encode(len(raw))}")
    body += raw
index.append(f"roof\t{encode(len(body) + 10)}\t{encode(5)}")  # past the end of the dictionary
with open(os.path.join(work, "test.index"), "w", encoding="utf-8") as f:
    f.write("\n".join(index) + "\n")
with gzip.open(os.path.join(work, "test.dict.dz"), "wb") as f:
    f.write(body)
status, out, err = run("import-dictd", os.path.join(work, "D"), os.path.join(work, "test.index"),
                       os.path.join(work, "test.dict.dz"))
check(status == 0 and out == f"{os.path.join(work, 'D')}: 6 pairs added, 5 lines skipped\n",
      f"import-dictd: {status} {out!r} {err!r}")
check(table_of("D") == [("DOOR", "باب"), ("DOOR", "بوابة"), ("DOOR", "مدخل"), ("STEEL BEAM", "جائز فولاذي"),
                        ("STEEL BEAM", "كمرة حديد"), ("WALL", "الحائط")], f"import-dictd: the table {table_of('D')}")
status, _, err = run("import-dictd", os.path.join(work, "D"), os.path.join(work, "missing.index"),
                     os.path.join(work, "test.dict.dz"))
check(status == 1 and "cannot read" in err, f"import-dictd of a missing file: {status} {err!r}")
status, out, _ = run("check", os.path.join(work, "D"))
check(status == 0, f"check after import-dictd: {out!r}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("qxdict checked")
