# The styles QXSTYLE made in style_fonts.scr.
from drawing_check import check_style, open_drawing

doc = open_drawing()
check_style(doc, "STANDARD", "romans", "VELOT")
check_style(doc, "VERT1", "romans", vertical=True)
check_style(doc, "TT1", "arial")
check_style(doc, "FLAT1", "flat")
print("styles checked")
