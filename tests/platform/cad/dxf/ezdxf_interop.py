"""Reads and writes drawings with ezdxf for the host's interoperability tests.

  ezdxf_interop.py dump FILE    audits FILE and prints what it holds
  ezdxf_interop.py make FILE    writes an AC1015 drawing in code page 1256
                                with every kind of entity the host models,
                                then prints what it holds, as dump does
  ezdxf_interop.py make12 FILE  the same for a small R12 (AC1009) drawing
  ezdxf_interop.py angles FILE  writes a drawing with every angle of the
                                entities and styles the host models, in
                                degrees, then prints them as angles-of does
  ezdxf_interop.py angles-of FILE  prints those angles: handle, group code
                                and degrees, one a line
  ezdxf_interop.py objects FILE audits FILE and prints the entries of its
                                named object dictionary other than ACAD_*
                                (which ezdxf adds its own of): name and type,
                                and for an xrecord its tags; then its
                                polylines' vertices

The listing has one line per item: tables (LAYER, STYLE), block definitions
with their entities, the paper space entities on one line, then the model
space entities, with text as the hex of
its bytes in code page 1256 after caret notation is undone; the listing
itself is written in code page 1256, as the host keeps names.  The C++ test
prints the host's drawing in the same form and compares.
"""
import re
import sys

import ezdxf


def caret_decode(text):
    def one(m):
        c = m.group(1)
        if c == " ":
            return "^"
        if c == "?":
            return "\x7f"
        if "A" <= c <= "_":
            return chr(ord(c) - 64)
        return m.group(0)
    return re.sub(r"\^(.)", one, text, flags=re.S)


def text_hex(s):
    return caret_decode(s).encode("cp1256").hex()


def entity_line(e):
    kind = e.dxftype()
    parts = [kind, e.dxf.handle, e.dxf.layer]
    if kind in ("TEXT", "ATTRIB", "ATTDEF"):
        parts += [e.dxf.style, text_hex(e.dxf.text)]
        if kind != "TEXT":
            parts.append(e.dxf.tag)
    elif kind == "MTEXT":
        parts += [e.dxf.style, text_hex(e.text)]
    elif kind == "INSERT":
        parts.append(e.dxf.name)
    return " ".join(parts)


def r14_source(path):
    """Whether the file itself is an R13 or R14 drawing (ezdxf upgrades those
    to R2000 as it loads them)."""
    with open(path, "rb") as f:
        head = f.read(4096)
    return b"AC1014" in head or b"AC1012" in head


def dump(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    lines = ["AUDIT %d" % len(auditor.errors)]
    lines += ["  " + str(err) for err in auditor.errors]
    lines.append("CODEPAGE " + doc.header.get("$DWGCODEPAGE", ""))
    for layer in sorted(doc.layers, key=lambda l: l.dxf.name.upper()):
        if layer.dxf.name == "Defpoints":
            continue  # ezdxf gives it to every drawing it loads
        lines.append("LAYER %s %d" % (layer.dxf.name, layer.dxf.color))
    for style in sorted(doc.styles, key=lambda s: s.dxf.name.upper()):
        lines.append("STYLE %s %s %s" % (style.dxf.name, style.dxf.font,
                                         style.dxf.get("bigfont", "")))
    for block in sorted(doc.blocks, key=lambda b: b.name.upper()):
        if block.name.startswith("*"):
            continue
        if block.name.startswith("_") and r14_source(path):
            continue  # the arrow blocks ezdxf adds when it upgrades an R13/R14 file
        lines.append("BLOCK " + block.name)
        for e in block:
            lines.append("  " + entity_line(e))
    paper = doc.layout("Layout1")
    lines.append("PAPER" + "".join(" " + entity_line(e) for e in paper))
    for e in doc.modelspace():
        lines.append(entity_line(e))
        if e.dxftype() == "INSERT":
            for a in e.attribs:
                lines.append("  " + entity_line(a))
        elif e.dxftype() == "POLYLINE":
            for v in e.vertices:
                lines.append("  " + entity_line(v))
    return "\n".join(lines) + "\n"


def file_text(raw):
    """The text of a string as a DXF file carries it: control bytes in caret
    notation, then decoded from code page 1256 for ezdxf."""
    out = bytearray()
    for b in raw:
        if b == 0x5E:
            out += b"^ "
        elif b < 0x20:
            out += bytes([0x5E, b + 0x40])
        else:
            out.append(b)
    return out.decode("cp1256")


def make(path):
    doc = ezdxf.new("R2000")
    doc.encoding = "cp1256"
    doc.header["$DWGCODEPAGE"] = "ANSI_1256"
    doc.layers.new("TEXTS", dxfattribs={"color": 3})
    doc.layers.new("\u0646\u0635", dxfattribs={"color": 5})  # an Arabic layer name
    doc.styles.new("ARABIC", dxfattribs={"font": "romans.shx", "bigfont": "qxarab.shx"})
    block = doc.blocks.new("TITLE")
    block.add_line((0, 0), (10, 0))
    block.add_attdef("NAME", (0, 1), dxfattribs={"prompt": "Name?", "style": "ARABIC",
                                                 "height": 0.5})
    msp = doc.modelspace()
    low = bytes(range(0x01, 0x80))
    high = bytes(range(0x80, 0x100))
    pairs = b"".join(bytes([0x7F, g]) for g in range(0x0E, 0x1E)) + b" 12 \x7f\xc7"
    msp.add_text(file_text(low), dxfattribs={"layer": "TEXTS", "style": "ARABIC"})
    msp.add_text(file_text(high), dxfattribs={"layer": "\u0646\u0635"})
    msp.add_text(file_text(pairs), dxfattribs={"style": "ARABIC", "height": 2.5})
    long_text = file_text((b"\x7f\x10\x7f\x11 abc^" * 120)[:1000])
    msp.add_mtext(long_text, dxfattribs={"style": "ARABIC", "char_height": 1.0})
    insert = msp.add_blockref("TITLE", (5, 5))
    insert.add_attrib("NAME", file_text(b"\x7f\x1d\x7f\x0e Q"), (5, 6),
                      dxfattribs={"style": "ARABIC"})
    msp.add_line((0, 0), (1, 1))
    msp.add_circle((2, 2), 1)
    msp.add_arc((3, 3), 1, 0, 90)
    msp.add_point((4, 4))
    msp.add_lwpolyline([(0, 0), (1, 0), (1, 1)])
    msp.add_ellipse((0, 0), major_axis=(2, 0), ratio=0.5)  # a type the host does not model
    doc.layout("Layout1").add_line((0, 0), (5, 5), dxfattribs={"layer": "TEXTS"})
    doc.saveas(path)
    return dump(path)


def make12(path):
    doc = ezdxf.new("R12")
    doc.layers.new("T", dxfattribs={"color": 2})
    block = doc.blocks.new("B")
    block.add_attdef("TAG", (0, 0))
    msp = doc.modelspace()
    msp.add_text(file_text(b"abc \x7f\x0e"), dxfattribs={"layer": "T"})
    msp.add_line((0, 0), (1, 1))
    msp.add_blockref("B", (1, 1)).add_attrib("TAG", "v", (1, 1))
    msp.add_polyline2d([(0, 0), (1, 0), (1, 1)])  # POLYLINE, VERTEX and SEQEND
    doc.saveas(path)
    return dump(path)


# The angles of the entities and styles the host models, by DXF group code.
ANGLES = {"TEXT": {50: "rotation", 51: "oblique"}, "ATTDEF": {50: "rotation", 51: "oblique"},
          "ATTRIB": {50: "rotation", 51: "oblique"}, "ARC": {50: "start_angle", 51: "end_angle"},
          "INSERT": {50: "rotation"}, "POINT": {50: "angle"}, "MTEXT": {50: "rotation"},
          "VERTEX": {50: "tangent"}}


def angles(path):
    doc = ezdxf.new("R2000")
    doc.styles.new("SLANT", dxfattribs={"font": "txt", "oblique": 15})
    block = doc.blocks.new("B")
    block.add_attdef("T", (0, 0), dxfattribs={"rotation": 25, "oblique": -5})
    msp = doc.modelspace()
    msp.add_text("t", dxfattribs={"rotation": 30, "oblique": 10})
    msp.add_arc((0, 0), 1, 300, 60)
    ref = msp.add_blockref("B", (0, 0), dxfattribs={"rotation": 45})
    ref.add_attrib("T", "v", (0, 0), dxfattribs={"rotation": 35.5, "oblique": 12})
    msp.add_point((1, 1), dxfattribs={"angle": 20})
    msp.add_mtext("m", dxfattribs={"rotation": 30})
    fitted = msp.add_polyline2d([(0, 0), (1, 0), (1, 1)])
    fitted.vertices[1].dxf.flags = 2  # a curve-fit tangent
    fitted.vertices[1].dxf.tangent = 123.456
    doc.saveas(path)
    return angles_of(path)


def angles_of(path):
    doc = ezdxf.readfile(path)
    lines = ["STYLE %s 50 %r" % (s.dxf.name, s.dxf.oblique) for s in doc.styles if s.dxf.name == "SLANT"]
    entities = [e for layout in (doc.blocks.get("B"), doc.modelspace()) for e in layout]
    for e in list(entities):
        if e.dxftype() == "INSERT":
            entities += list(e.attribs)
        elif e.dxftype() == "POLYLINE":
            entities += list(e.vertices)
    for e in entities:
        for code, name in ANGLES.get(e.dxftype(), {}).items():
            if e.dxf.hasattr(name):
                lines.append("%s %s %d %r" % (e.dxftype(), e.dxf.handle, code, e.dxf.get(name)))
    return "\n".join(lines) + "\n"


def objects(path):
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    lines = ["AUDIT %d" % len(auditor.errors)]
    lines += ["  " + str(err) for err in auditor.errors]
    for name, obj in sorted(doc.rootdict.items()):
        if name.startswith("ACAD_") or not hasattr(obj, "dxftype"):
            continue
        line = "%s %s" % (name, obj.dxftype())
        if obj.dxftype() == "XRECORD":
            line += "".join(" %d=%s" % (t.code, t.value) for t in obj.tags)
        lines.append(line)
    for e in doc.modelspace():
        if e.dxftype() == "POLYLINE":
            kind = "3D" if e.is_3d_polyline else "2D"
            points = " ".join("%g,%g,%g" % tuple(v.dxf.location) for v in e.vertices)
            lines.append("POLYLINE %s closed=%d %s" % (kind, e.is_closed, points))
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    command, path = sys.argv[1], sys.argv[2]
    makers = {"make": make, "make12": make12, "dump": dump, "objects": objects, "angles": angles,
              "angles-of": angles_of}
    listing = makers[command](path)
    sys.stdout.buffer.write(listing.encode("cp1256"))
