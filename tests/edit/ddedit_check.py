# Reads the drawing ddedit.scr saved and checks its texts byte for byte.
# Usage: python3 ddedit_check.py DRAWING.dxf QXCONV
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
from edit_check import Drawing

d = Drawing(sys.argv[1], sys.argv[2])
d.expect("D", "مكتب رقم 15")
d.expect("E", "Room 15 غرفة")
d.expect("F", "الطابق الأول")
assert d.entity("E").dxf.style == "LATIN"
# The MTEXT edited in the host's editor, back in drawing text; the one kept
# through an empty edit holds what it held, byte for byte.
d.expect("11", "ملاحظة جديدة\\Pالسطر 2")
d.expect("12", "ملاحظة: جميع الأبعاد بالمتر ما لم يذكر خلاف ذلك " * 9 + "end")
d.done()
