// The kit's test-facing side: tables opened from bytes (for tests and
// fuzzing), the depth of a tag's tree, and the write gate of storage.h that
// stops the writer after a given number of write calls.  Applications never
// call these.
#ifndef QX_PLATFORM_DBF_KIT_TESTING_H
#define QX_PLATFORM_DBF_KIT_TESTING_H

#include <string>

#include "platform/dbf/storage.h"
#include "platform/dbf/table_kit.h"

namespace dbf {

// A table and its production index (empty: none) held in memory; a
// rebuilt index replaces the bytes there.  Null with the settings' error
// code when they do not make a table.
DATA4 *open_bytes(CODE4 *settings, std::string table, std::string index, bool writable);

// The number of levels of the tag's tree (1: the root is a leaf), or -1.
int tag_depth(TAG4 *tag);

}  // namespace dbf

#endif
