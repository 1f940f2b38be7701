# Reads the drawing ddatte.scr saved and checks the attribute values of its
# block references byte for byte.  Usage: python3 ddatte_check.py DRAWING.dxf QXCONV
import sys

sys.dont_write_bytecode = True  # nothing written beside the sources
from edit_check import Drawing, caret_decode

d = Drawing(sys.argv[1], sys.argv[2])


def values(insert):
    return [caret_decode(a.dxf.text).encode("cp1256") for a in d.entity(insert).attribs]


def expect_values(insert, texts):
    expected = [d.stored(t) for t in texts]
    if values(insert) != expected:
        d.failures.append(f"{insert}: {values(insert)!r} != {expected!r}")


numbered = ["قيمة %d" % i for i in range(1, 26)]
# Written at OK; the Cancel after it wrote nothing.
expect_values("59", ["قيمة جديدة"])
expect_values("5C", numbered[:10])
expect_values("68", numbered[:2] + ["مكتب 12"] + numbered[3:10] + ["الأخير"])
expect_values("75", numbered[:20])
expect_values("8B", numbered[:24] + ["25"])
expect_values("AB", ["Sami", "Huda"])
d.done()
