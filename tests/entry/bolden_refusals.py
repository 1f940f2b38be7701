# The drawing of bolden_refusals.scr: one bold copy of the attribute (as a
# TEXT) and one of the multiline text, nothing of the refused entities.
import sys

sys.path.insert(0, sys.path[0] + "/../styles")
from drawing_check import open_drawing

doc = open_drawing()
msp = doc.modelspace()
attrib = msp.query("INSERT")[0].attribs[0]
copies = [e for e in msp if e.dxftype() in ("TEXT", "MTEXT") and e.dxf.style == "B1ARABIC"]
assert [e.dxftype() for e in copies] == ["TEXT", "MTEXT"], [e.dxftype() for e in copies]
text, mtext = copies
assert text.dxf.text == attrib.dxf.text and tuple(text.dxf.insert) == tuple(attrib.dxf.insert)
assert attrib.dxf.style == "ARABIC" and attrib.dxf.tag == "ROOM"
assert mtext.text == msp.query("MTEXT")[0].text
assert len(msp.query("TEXT")) == 4, len(msp.query("TEXT"))  # PEN, TEMP, LATIN and the copy
print("checked")
