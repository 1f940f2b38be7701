# Reads the drawing qxmtext.scr saved and checks its multiline texts byte
# for byte.  Usage: python3 qxmtext_check.py DRAWING.dxf QXCONV
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
from edit_check import Drawing

d = Drawing(sys.argv[1], sys.argv[2])
mtexts = [e.dxf.handle for e in d.doc.modelspace() if e.dxftype() == "MTEXT"]
assert mtexts == ["D", "E", "F"], mtexts  # nothing of the cancelled one
d.expect("D", "ملاحظة: الأبعاد بالمتر\\Pيرجى المراجعة قبل 15/12")
d.expect("E", "\\P".join([
    "تعتمد جميع الأبعاد المذكورة في هذه اللوحة على المخططات المعمارية المعتمدة",
    "ويجب التحقق منها في الموقع قبل البدء بأي أعمال تنفيذية أو تصنيع",
    "وأي تعارض بين هذه اللوحة والمواصفات يبلغ به المهندس المشرف فورا"]))
d.expect("F", "Note: see sheet 3 ملاحظة")
assert d.entity("F").dxf.style == "LATIN"
d.done()
