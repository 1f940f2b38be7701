# The table kit against independent readers and writers: tables written
# here byte by byte (as dBASE III, FoxPro and Visual FoxPro lay them out)
# are read by the kit (qxdict export); tables the kit writes (qxdict
# import) are read back by dbfread field for field, and their index by a
# reader of the compact index written here from the format's description.
# Usage: python3 interop_test.py QXDICT_TOOL WORK_FOLDER
import os
import struct
import subprocess
import sys

import dbfread

qxdict, work = sys.argv[1], sys.argv[2]
os.makedirs(work, exist_ok=True)
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def write_table(path, version, fields, records, backlink=False, eof=True, deleted=()):
    """fields: (name, type, length); records: tuples of str (cp1256)."""
    header_length = 32 + 32 * len(fields) + 1 + (263 if backlink else 0)
    record_length = 1 + sum(f[2] for f in fields)
    out = struct.pack("<B3BIHH16xBB2x", version, 124, 12, 21, len(records), header_length,
                      record_length, 0, 0x7E)
    offset = 1
    for name, kind, length in fields:
        out += struct.pack("<11scIBB14x", name.encode(), kind.encode(), offset, length, 0)
        offset += length
    out += b"\r" + (b"\0" * 263 if backlink else b"")
    for i, record in enumerate(records):
        out += b"*" if i in deleted else b" "
        for (name, kind, length), value in zip(fields, record):
            out += value.encode("cp1256").ljust(length, b" ")[:length]
    if eof:
        out += b"\x1a"
    with open(path, "wb") as f:
        f.write(out)


def export(path):
    run = subprocess.run([qxdict, "export", path], capture_output=True, text=True)
    return run.returncode, [tuple(line.split("\t")) for line in run.stdout.splitlines()]


pairs = [("DOOR", "باب"), ("WINDOW", "نافذة"), ("door", "بوابة"), ("STEEL BEAM", "جائز فولاذي")]
fields = [("ENGLISH", "C", 25), ("CODE", "N", 5), ("ARABIC", "C", 25)]
rows = [(e, str(i), a) for i, (e, a) in enumerate(pairs)]
for name, version, backlink, eof in [("DBASE3", 0x03, False, True), ("NOEOF", 0x03, False, False),
                                     ("FOXPRO", 0xF5, False, True), ("VFP", 0x30, True, True)]:
    path = os.path.join(work, name + ".DBF")
    write_table(path, version, fields, rows, backlink=backlink, eof=eof, deleted={2})
    rc, got = export(path)
    want = [p for i, p in enumerate(pairs) if i != 2]
    check(rc == 0 and got == want, f"{name}: the kit read {got} (status {rc}), not {want}")
    check([(r["ENGLISH"], r["ARABIC"]) for r in dbfread.DBF(path)] == want, f"{name}: dbfread disagrees")

# The kit writes; dbfread reads.
terms = os.path.join(work, "terms.tsv")
lines = [("DOOR", "باب"), ("WINDOW", "نافذة"), ("DOOR", "بوابة"), ("WALL", "جدار")]
lines += [(f"TERM{i:04d} WORD{(i * 7) % 50}", "كلمة" + "ابتثجحخدذرزسشصضطظعغفقكلمنهوي"[i % 28]) for i in range(1500)]
with open(terms, "w", encoding="utf-8") as f:
    f.write("".join(f"{e}\t{a}\n" for e, a in lines))
table = os.path.join(work, "KIT.DBF")
for leftover in ("KIT.DBF", "KIT.CDX"):
    if os.path.exists(os.path.join(work, leftover)):
        os.remove(os.path.join(work, leftover))
run = subprocess.run([qxdict, "import", "--strict", table, terms], capture_output=True, text=True)
check(run.returncode == 0, f"qxdict import failed: {run.stderr}")
read = dbfread.DBF(table, char_decode_errors="strict")
check(read.encoding == "cp1256", f"code page mark read as {read.encoding}")
check([(f.name, f.type, f.length) for f in read.fields] == [("ENGLISH", "C", 25), ("ARABIC", "C", 25)],
      f"fields {read.fields}")
records = [(r["ENGLISH"], r["ARABIC"]) for r in read]
check(records == lines, "dbfread reads other records than were imported")


def read_cdx(path):
    """The entries of every tag, by name, from the file's bytes."""
    data = open(path, "rb").read()

    def node(offset, key_length):
        attributes, count, left, right = struct.unpack_from("<HHii", data, offset)
        if not attributes & 2:
            entries = []
            for i in range(count):
                at = offset + 12 + i * (key_length + 8)
                key = data[at:at + key_length]
                record, child = struct.unpack_from(">II", data, at + key_length)
                entries.append((key, record, child))
            return False, entries
        record_mask, dup_mask, trail_mask, record_bits, dup_bits, trail_bits, size = \
            struct.unpack_from("<IBBBBBB", data, offset + 14)
        entries, previous, end = [], b"", offset + 512
        for i in range(count):
            info = int.from_bytes(data[offset + 24 + i * size:offset + 24 + (i + 1) * size], "little")
            record = info & record_mask
            dup = (info >> record_bits) & dup_mask
            trail = (info >> (record_bits + dup_bits)) & trail_mask
            fresh = key_length - dup - trail
            end -= fresh
            key = previous[:dup] + data[end:end + fresh] + b" " * trail
            entries.append((key, record, None))
            previous = key
        return True, entries

    def walk(offset, key_length):
        leaf, entries = node(offset, key_length)
        if leaf:
            return [(k, r) for k, r, _ in entries]
        out = []
        for key, record, child in entries:
            below = walk(child, key_length)
            check(below[-1] == (key, record), "an interior key is not its child's last key")
            out += below
        return out

    root, = struct.unpack_from("<I", data, 0)
    tags = {}
    for name, header in walk(root, 10):
        tag_root, = struct.unpack_from("<I", data, header)
        key_length, = struct.unpack_from("<H", data, header + 12)
        expression = data[header + 512:header + 1024].split(b"\0")[0].decode()
        tags[name.decode().strip()] = (expression, walk(tag_root, key_length))
    return tags


tags = read_cdx(os.path.join(work, "KIT.CDX"))
check(list(tags) == ["MAIN"], f"tags {list(tags)}")
expression, entries = tags["MAIN"]
check(expression == "UPPER(ENGLISH)", f"key expression {expression}")
want = sorted(((e.upper().encode("cp1256").ljust(25), n + 1) for n, (e, _) in enumerate(lines)))
check(entries == want, "the index's entries are not the table's keys in order")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"checked {len(records)} records and {len(entries)} index entries")
