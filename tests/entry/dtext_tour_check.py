# Reads the drawing the tour saved with ezdxf, an independent DXF reader,
# and checks what QXSTYLE, DTEXT, DDATTE, DDEDIT, QXMTEXT, QXDICT and
# QXBOLDEN put in it (and that the style dialog was drawn), the
# Arabic strings byte for byte, and with dbfread the term the tour taught
# the dictionary.  Usage: python3 dtext_tour_check.py DRAWING.dxf QXCONV FOLDER
import os
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "edit"))
from edit_check import Drawing, caret_decode  # noqa: E402

d = Drawing(sys.argv[1], sys.argv[2])
doc = d.doc
texts = [e for e in doc.modelspace() if e.dxftype() == "TEXT"]
texts, labels, bold = texts[:5], texts[5:10], texts[10:]
styles = [t.dxf.style for t in texts]
assert styles == ["ARABIC", "ARABIC", "ARABIC", "ARABIC", "LATIN"], styles
arabic = [texts[0], texts[1], texts[3]]
for t in arabic:
    # Arabic is stored as escape pairs: byte 127 before every glyph code.
    assert "\x7f" in caret_decode(t.dxf.text), repr(t.dxf.text)
    assert not t.dxf.text.endswith("|"), "a cursor was left in " + repr(t.dxf.text)
d.expect(texts[0].dxf.handle, "مكتب رقم 15")
# The second line as DDEDIT corrected it.
d.expect(texts[1].dxf.handle, "الطابق 4 من")
# The Latin word typed in the Latin layout stays plain bytes.
assert texts[2].dxf.text == "Qalamix", repr(texts[2].dxf.text)
d.expect(texts[3].dxf.handle, "شكرا")
assert texts[4].dxf.text == "Latin text through the host's DTEXT", repr(texts[4].dxf.text)
# Each line sits below the one before, the continued one below the column;
# the column is right-justified: every line ends at its alignment point.
ys = [t.dxf.insert[1] for t in texts[:4]]
assert ys[0] > ys[1] > ys[2] > ys[3], ys
assert all(t.dxf.halign == 2 and t.dxf.align_point[0] == 2 for t in texts[:4]), \
    [(t.dxf.halign, t.dxf.align_point) for t in texts[:4]]
# The style QXSTYLE made: romans with the big font VELOT.
style = doc.styles.get("ARABIC")
assert (style.dxf.font, style.dxf.bigfont) == ("romans", "VELOT"), (style.dxf.font, style.dxf.bigfont)
# The dialog drawn with both font previews: each preview tile holds the
# strokes of its slide.
with open(os.path.join(os.path.dirname(sys.argv[1]), "qxstyle.svg"), encoding="utf-8") as f:
    svg = f.read()
for key in ("latin_slide", "arabic_slide"):
    at = svg.find('data-key="%s"' % key)
    assert at >= 0, key
    tile = svg[at:svg.find("</svg>", at)]
    assert tile.count("<line ") > 50, (key, tile.count("<line "))

# The title block filled in through DDATTE.
inserts = [e for e in doc.modelspace() if e.dxftype() == "INSERT"]
assert [i.dxf.name for i in inserts] == ["TITLE"], inserts
values = {a.dxf.tag: caret_decode(a.dxf.text).encode("cp1256") for a in inserts[0].attribs}
expected = {"PROJECT": "برج النخيل", "TITLE": "مخطط الطابق الثالث", "SCALE": "1:50",
            "DATE": "2026/12/01", "DRAWNBY": "سامي"}
for tag, text in expected.items():
    if values.get(tag) != d.stored(text):
        d.failures.append(f"attribute {tag}: {values.get(tag)!r} != {d.stored(text)!r}")
prompts = [a.dxf.prompt for a in doc.blocks.get("TITLE") if a.dxftype() == "ATTDEF"]
# QXBOLDEN: the title laid over twice as TEXT, in the bold companion styles.
title = next(a for a in inserts[0].attribs if a.dxf.tag == "TITLE")
assert [t.dxf.style for t in bold] == ["B1ARABIC", "B2ARABIC"], [t.dxf.style for t in bold]
for level, t in enumerate(bold, 1):
    assert (t.dxf.text, tuple(t.dxf.insert)) == (title.dxf.text, tuple(title.dxf.insert)), t.dxf.text
    companion = doc.styles.get("B%dARABIC" % level)
    assert companion.dxf.font == "romans", companion.dxf.font
    assert companion.dxf.bigfont.endswith("B%dVELOT.SHX" % level), companion.dxf.bigfont
assert all("\x7f" in caret_decode(p) for p in prompts), prompts

# The note made with QXMTEXT.
notes = [e for e in doc.modelspace() if e.dxftype() == "MTEXT"]
assert len(notes) == 1, notes
d.expect(notes[0].dxf.handle, "ملاحظة: جميع الأبعاد بالمتر\\Pولا تؤخذ القياسات من الرسم")

# QXDICT: three labels replaced by Arabic in place, KITCHEN kept with its
# Arabic added below it.
plan, kitchen, scale, heater, below = labels
assert kitchen.dxf.text == "KITCHEN", kitchen.dxf.text
for t in (plan, scale, heater, below):
    assert "\x7f" in t.dxf.text and t.dxf.style == "ARABIC", repr(t.dxf.text)
assert plan.dxf.insert[0] > 2 and plan.dxf.insert[1] == -2, plan.dxf.insert
assert below.dxf.insert[1] < kitchen.dxf.insert[1], below.dxf.insert
if len(sys.argv) > 3:
    import dbfread
    table = [(r["ENGLISH"], r["ARABIC"]) for r in dbfread.DBF(os.path.join(sys.argv[3], "QXDICT.DBF"))]
    assert table[-1] == ("SOLAR WATER HEATER", "سخان مياه شمسي"), table[-1]
d.done()
