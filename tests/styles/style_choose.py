# The styles QXSTYLE left in the drawing of style_choose.scr.
from drawing_check import check_style, open_drawing

doc = open_drawing()
check_style(doc, "ROMANS", "romans", width=0.8)
check_style(doc, "ARABIC", "txt", "velot", height=0.5)
# NEW1 was based on ROMANS and sent with ROMANS' values.
check_style(doc, "NEW1", "romans", width=0.8)
assert doc.header["$TEXTSTYLE"] == "NEW1", doc.header["$TEXTSTYLE"]
print("styles checked")
