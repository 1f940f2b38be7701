# The table kit against independent readers and writers: tables written
# here byte by byte (as dBASE III, FoxPro and Visual FoxPro lay them out)
# and by Perl's XBase are read by the kit (qxdict export); tables the kit
# writes (qxdict import) are read back by dbfread field for field, and their
# index by Perl's XBase::Index (index_dump, Debian's libdbd-xbase-perl) and
# by a reader of the compact index written here from the format's
# description.
# Usage: python3 interop_test.py QXDICT_TOOL WORK_FOLDER
import os
import shutil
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

# A table written by Perl's XBase (its field descriptors carry no offsets).
xbase = os.path.join(work, "xbase.dbf")  # XBase adds ".dbf" to any other name
if os.path.exists(xbase):
    os.remove(xbase)
script = ('use XBase; my $t = XBase->create(name => $ARGV[0], field_names => ["ENGLISH", "ARABIC"], '
          'field_types => ["C", "C"], field_lengths => [25, 25], field_decimals => [0, 0]) or die XBase->errstr; '
          'my $i = 0; while (@ARGV > 2) { shift; $t->set_record($i++, $ARGV[0], $ARGV[1]); shift } '
          '$t->delete_record(1); $t->close')
words = [w.encode("cp1256") for p in pairs for w in p]
run = subprocess.run(["perl", "-e", script, xbase.encode(), *[w for w in words]], capture_output=True)
check(run.returncode == 0, f"XBase did not write its table: {run.stderr}")
rc, got = export(xbase)
want = [p for i, p in enumerate(pairs) if i != 1]
check(rc == 0 and got == want, f"XBASE: the kit read {got} (status {rc}), not {want}")

# The kit writes; dbfread reads.
terms = os.path.join(work, "terms.tsv")
# Terms that begin with a shorter term and a blank: their keys share bytes
# with the blanks that end the key before them.
lines = [("DOOR", "باب"), ("WINDOW", "نافذة"), ("DOOR", "بوابة"), ("WALL", "جدار"), ("DOOR FRAME", "حلق الباب"),
         ("WALL LIGHT", "إنارة جدارية"), ("DOOR", "مصراع"), ("DOOR STOP", "مصد الباب")]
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


def check_index(lines, when):
    """The index read two ways holds the keys of the lines in tag order."""
    tags = read_cdx(os.path.join(work, "KIT.CDX"))
    check(list(tags) == ["MAIN"], f"{when}: tags {list(tags)}")
    expression, entries = tags["MAIN"]
    check(expression == "UPPER(ENGLISH)", f"{when}: key expression {expression}")
    want = sorted(((e.upper().encode("cp1256").ljust(25), n + 1) for n, (e, _) in enumerate(lines)))
    check(entries == want, f"{when}: the index's entries are not the table's keys in order")

    # XBase::Index reads the same entries.  It restores the trailing bytes a
    # leaf leaves off as NULs, not blanks, and prints each key without them.
    dump = shutil.which("index_dump")
    check(dump is not None, "index_dump (libdbd-xbase-perl) is not installed")
    if not dump:
        return 0
    run = subprocess.run([dump, "--type=char", os.path.join(work, "KIT.CDX"), "MAIN"], capture_output=True)
    check(run.returncode == 0, f"{when}: index_dump failed: {run.stderr}")
    dumped = []
    for line in run.stdout.splitlines():
        key, _, record = line.rpartition(b" ")
        dumped.append((key, int(record)))
    want = [(k.rstrip(b" "), r) for k, r in want]
    wrong = [(got, wanted) for got, wanted in zip(dumped, want) if got != wanted]
    check(dumped == want, f"{when}: index_dump reads other entries than the table's, first {wrong[:1]}")
    return len(entries)


entries = check_index(lines, "kept on every append")

# A record added by a program that leaves the index alone: the kit's next
# writable open rebuilds the index from the table, then adds to it.
with open(table, "r+b") as f:
    data = bytearray(f.read())
    count, header_length, record_length = struct.unpack_from("<IHH", data, 4)
    end = header_length + count * record_length
    record = b" " + b"DOOR".ljust(25) + "باب خشبي".encode("cp1256").ljust(25)
    struct.pack_into("<I", data, 4, count + 1)
    f.seek(0)
    f.write(bytes(data[:end]) + record + b"\x1a")
lines.append(("DOOR", "باب خشبي"))
run = subprocess.run([qxdict, "add", table, "DOOR KNOB", "مقبض الباب"], capture_output=True, text=True)
check(run.returncode == 0, f"qxdict add failed: {run.stderr}")
lines.append(("DOOR KNOB", "مقبض الباب"))
check_index(lines, "rebuilt, then added to")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print(f"checked {len(records)} records and {entries} index entries")
