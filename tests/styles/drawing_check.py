# Checks a drawing the style tests saved by reading it with ezdxf, an
# independent DXF reader: its text styles and texts as expected.
import math
import sys

import ezdxf


def open_drawing():
    doc = ezdxf.readfile(sys.argv[1])
    auditor = doc.audit()
    assert not auditor.has_errors, [str(e) for e in auditor.errors]
    return doc


def check_style(doc, name, font, bigfont="", height=0.0, width=1.0, generation=0,
                vertical=False):
    """A STYLE entry with these values.  The obliquing angle is left to the
    transcripts (tblsearch): the host writes the angles of a drawing file in
    radians where the format has degrees."""
    assert doc.styles.has_entry(name), "no style " + name
    s = doc.styles.get(name)
    got = (s.dxf.font, s.dxf.get("bigfont", ""), s.dxf.height, s.dxf.width,
           s.dxf.generation_flags, bool(s.dxf.flags & 4))
    want = (font, bigfont, height, width, generation, vertical)
    ok = (got[:2] == want[:2] and got[4:] == want[4:] and
          all(math.isclose(a, b, abs_tol=1e-9) for a, b in zip(got[2:4], want[2:4])))
    assert ok, "%s: got %r, want %r" % (name, got, want)


def texts(doc):
    return [e for e in doc.modelspace() if e.dxftype() == "TEXT"]
