"""What the editing tests' drawing checks share: the drawing read with ezdxf,
an independent DXF reader, and its strings compared byte for byte with the
drawing text the converter qxconv makes of the same Windows text.

  drawing = Drawing(sys.argv[1], sys.argv[2])   # the DXF file, qxconv
  drawing.expect("D", "مكتب رقم 15")            # entity D holds it, stored
"""
import os
import subprocess
import sys

import ezdxf

# The host's interoperability helper undoes the DXF caret notation of
# control characters ("^?" is DEL).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform",
                                "cad", "dxf"))
from ezdxf_interop import caret_decode  # noqa: E402,F401


class Drawing:
    def __init__(self, path, qxconv):
        self.doc = ezdxf.readfile(path)
        self.qxconv = qxconv
        self.failures = []

    def stored(self, text):
        """Drawing text of Windows text given in UTF-8, as the engine makes it."""
        out = subprocess.run([self.qxconv, "to-drawing", "--utf8"], input=text.encode() + b"\n",
                             capture_output=True, check=True).stdout
        return out[:-1]

    def entity(self, handle):
        return self.doc.entitydb[handle]

    def bytes_of(self, handle, attribute="text"):
        e = self.entity(handle)
        value = e.text if e.dxftype() == "MTEXT" and attribute == "text" else e.dxf.get(attribute)
        return caret_decode(value).encode("cp1256")

    def expect_bytes(self, handle, expected, attribute="text"):
        got = self.bytes_of(handle, attribute)
        if got != expected:
            self.failures.append(f"{handle} {attribute}: {got!r} != {expected!r}")

    def expect(self, handle, windows_utf8, attribute="text"):
        """The entity's string is the drawing text of that Windows text."""
        self.expect_bytes(handle, self.stored(windows_utf8), attribute)

    def attributes(self, insert_handle):
        return [a for a in self.entity(insert_handle).attribs]

    def done(self):
        if self.failures:
            raise SystemExit("\n".join(self.failures))
        print("checked", self.doc.filename)
