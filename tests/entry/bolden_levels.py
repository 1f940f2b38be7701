# The bold copies QXBOLDEN laid over the texts of bolden_levels.scr.
import sys

sys.path.insert(0, sys.path[0] + "/../styles")
from drawing_check import check_style, open_drawing, texts

doc = open_drawing()
check_style(doc, "ARABIC", "romans", "velot")
for level in (1, 2):
    s = doc.styles.get("B%dARABIC" % level)
    assert s.dxf.font == "romans", s.dxf.font
    assert s.dxf.bigfont.endswith("/B%dVELOT.SHX" % level), s.dxf.bigfont
found = [(t.dxf.style, t.dxf.text, tuple(t.dxf.insert)) for t in texts(doc)]
first, second = found[0], found[1]
# Copies: the picked text's string and place, only the style changed.
expected = [first, second,
            ("B1ARABIC",) + first[1:], ("B1ARABIC",) + second[1:], ("B2ARABIC",) + second[1:],
            ("B1ARABIC",) + first[1:], ("B2ARABIC",) + first[1:], ("B2ARABIC",) + second[1:]]
assert found == expected, found
print("checked", len(found), "texts")
