# Reads the drawing attdef.scr saved and checks its attribute definitions
# byte for byte.  Usage: python3 attdef_check.py DRAWING.dxf QXCONV
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
from edit_check import Drawing

d = Drawing(sys.argv[1], sys.argv[2])
# The Arabic tag kept through a_tag_info, stored as escape pairs; the prompt
# changed before the refused OKs; the default untouched.
d.expect("D", "مالك_1", "tag")
d.expect("D", "اسم المالك الجديد", "prompt")
d.expect("D", "غير معروف", "text")
d.expect_bytes("E", b"Room_2", "tag")
d.expect_bytes("E", b"Room number", "prompt")
d.expect_bytes("F", b"NOTE", "tag")
d.done()
