# Reads the drawing the tour saved with ezdxf, an independent DXF reader,
# and checks what DTEXT and QXDICT put in it, and with dbfread the term the
# tour taught the dictionary.  Usage: python3 dtext_tour_check.py DRAWING.dxf FOLDER
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
texts = [e for e in doc.modelspace() if e.dxftype() == "TEXT"]
labels, texts = texts[4:], texts[:4]
styles = [t.dxf.style for t in texts]
assert styles == ["ARABIC", "ARABIC", "ARABIC", "LATIN"], styles
for t in texts[:3]:
    # Arabic is stored as escape pairs: byte 127 before every glyph code.
    assert "\x7f" in t.dxf.text, repr(t.dxf.text)
    assert not t.dxf.text.endswith("|"), "a cursor was left in " + repr(t.dxf.text)
assert texts[1].dxf.text.endswith(" Qalamix"), repr(texts[1].dxf.text)
assert texts[3].dxf.text == "Latin text through the host's DTEXT", repr(texts[3].dxf.text)
# The second line sits below the first, the continued one below the second.
ys = [t.dxf.insert[1] for t in texts[:3]]
assert ys[0] > ys[1] > ys[2], ys
style = doc.styles.get("ARABIC")
assert style.dxf.bigfont.lower().startswith("velot"), style.dxf.bigfont

# QXDICT: three labels replaced by Arabic in place, KITCHEN kept with its
# Arabic added below it.
plan, kitchen, scale, heater, below = labels
assert kitchen.dxf.text == "KITCHEN", kitchen.dxf.text
for t in (plan, scale, heater, below):
    assert "\x7f" in t.dxf.text and t.dxf.style == "ARABIC", repr(t.dxf.text)
assert plan.dxf.insert[0] > 2 and plan.dxf.insert[1] == 2, plan.dxf.insert
assert below.dxf.insert[1] < kitchen.dxf.insert[1], below.dxf.insert
if len(sys.argv) > 2:
    import os
    import dbfread
    table = [(r["ENGLISH"], r["ARABIC"]) for r in dbfread.DBF(os.path.join(sys.argv[2], "QXDICT.DBF"))]
    assert table[-1] == ("SOLAR WATER HEATER", "سخان مياه شمسي"), table[-1]
print("checked", len(texts) + len(labels), "texts")
