// The top layer of DXF files: a document of records as the host's drawing
// (database and header variables), and the drawing written as DXF text in
// one of three layouts:
//   R14 (AC1014)    the host's own: subclass markers, handles, the OBJECTS
//                   section with the named object dictionary;
//   R2000 (AC1015)  the same with the owner of every object (group 330) and
//                   the layouts of model and paper space;
//   R12 (AC1009)    tables, blocks and entities alone, without subclasses,
//                   owners or objects; MTEXT and LWPOLYLINE, which R12 does
//                   not have, go as TEXT lines and POLYLINE with VERTEXes,
//                   and the later releases' other types are left out.
// Older and newer ASCII files are read as well.
#ifndef QX_PLATFORM_CAD_DXF_DRAWING_H
#define QX_PLATFORM_CAD_DXF_DRAWING_H

#include <string>
#include <vector>

#include "platform/cad/db/database.h"
#include "platform/cad/dxf/dxf.h"
#include "platform/cad/dxf/document.h"
#include "platform/cad/vars/variables.h"

namespace cad::dxf {

// A header variable the host keeps, read from a file, to be set once the
// drawing is in place.
struct HeaderValue {
    std::string name;  // without "$"
    VarValue value;
};

// Fills a cleared database (db.clear(false)) from the document.  False with
// "line N: ..." when the document cannot be a drawing.
bool document_to_database(const Document &doc, Database &db, std::vector<HeaderValue> &header,
                          std::string *error);

// Gives the drawing what the file layout needs and the host does not keep
// by itself (the model and paper space blocks, block records, the OBJECTS
// dictionaries), once, so that their handles stay the same from save to save.
void complete_for_saving(Database &db);

// Appends the drawing as ASCII DXF; the database must have been completed.
// Returns the number of entities the layout had no place for.
std::size_t write_database(const Database &db, std::string &out, DxfVersion version);

// Sets the header variables read from a file: every saved variable first
// back to its value in a new drawing, then those the file gave.
void apply_header(const std::vector<HeaderValue> &header);

}  // namespace cad::dxf

#endif
