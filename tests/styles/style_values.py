# The values QXSTYLE gave the style STANDARD in style_values.scr.
from drawing_check import check_style, open_drawing

doc = open_drawing()
check_style(doc, "STANDARD", "txt", height=2.5, width=1.25)
print("styles checked")
