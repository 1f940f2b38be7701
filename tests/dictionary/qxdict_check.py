# Reads what a QXDICT script left with independent readers: the drawing
# with ezdxf, the dictionary table with dbfread.
# Usage: python3 qxdict_check.py DRAWING.dxf FOLDER
import math
import os
import sys

import dbfread
import ezdxf

drawing, folder = sys.argv[1], sys.argv[2]
case = os.path.splitext(os.path.basename(drawing))[0]
table = [(r["ENGLISH"], r["ARABIC"]) for r in dbfread.DBF(os.path.join(folder, "QXDICT.DBF"))]
doc = ezdxf.readfile(drawing) if os.path.exists(drawing) else None
texts = [e for e in doc.modelspace() if e.dxftype() == "TEXT"] if doc else []


def arabic(t):
    return "\x7f" in t.dxf.text


if case == "meanings":
    # Looking translates nothing: the texts are as typed.
    assert [t.dxf.text for t in texts[:5]] == [
        "DOOR", "STEEL BEAM", "RED STEEL BEAM", "door   ", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"], texts
    assert len(table) == 17, table
    # What was left out: a TEXT in a Latin-only style, a multiline text,
    # a TEXT that holds Arabic.
    assert [(t.dxf.text, t.dxf.style) for t in texts[5:6]] == [("DOOR", "LATIN")], texts[5:]
    assert [m.text for m in doc.modelspace().query("MTEXT")] == ["DOOR"], doc.modelspace().query("MTEXT")
    assert len(texts) == 7 and arabic(texts[6]), texts
elif case == "replace":
    door, steel, kitchen, below, scale, last = texts
    assert arabic(door) and not arabic(steel) and arabic(kitchen) and arabic(below), texts
    # Replaced: the insertion point moved along the baseline, rightwards.
    assert door.dxf.insert[1] == 20 and door.dxf.insert[0] > 2, door.dxf.insert
    # Appended: a new TEXT below the one it translates, in its style and height.
    assert below.dxf.insert[1] < steel.dxf.insert[1] and below.dxf.insert[0] > steel.dxf.insert[0]
    assert below.dxf.style == steel.dxf.style == "ARAB" and below.dxf.height == steel.dxf.height
    # A centred text keeps its alignment point and its rotation.
    assert (kitchen.dxf.halign, kitchen.dxf.valign) == (1, 2)
    assert tuple(kitchen.dxf.align_point)[:2] == (10, 16), kitchen.dxf.align_point
    # (In degrees as DXF has it, or in the radians the host keeps inside.)
    assert any(abs(kitchen.dxf.rotation - r) < 1e-9 for r in (30, math.radians(30))), kitchen.dxf.rotation
    assert arabic(scale) and last.dxf.text == "KITCHEN", (scale.dxf.text, last.dxf.text)
elif case == "add_word":
    # The two meanings taught, after the others.
    assert table[-2:] == [("WINDOW", "نافذة"), ("WINDOW", "شباك")], table[-3:]
    assert len(table) == 19, len(table)
else:
    raise SystemExit("no checks for " + case)
print("checked", case)
