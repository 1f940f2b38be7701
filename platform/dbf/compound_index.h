// The compound index file (.CDX) of a table: a compact index of tag names
// (its header at the start of the file, keys of ten characters) whose
// record numbers are the offsets of the tags' own headers, and for each tag
// a 1024-byte header (root node, key length, options, and the key
// expression in its second half) and its tree.
//
// The kit supports ascending, non-unique tags without a FOR condition whose
// key is a character field or UPPER of one; an index with any other tag is
// refused.  The file's first header also carries, in bytes the format
// leaves to its writers, the record count the index was last brought up to
// date with ("QXRC" and the count at 0x180): an index whose count differs
// from its table's is out of date and is rebuilt when the table opens.  The
// stamp is written when the table is flushed or closed, after every key.
#ifndef QX_PLATFORM_DBF_COMPOUND_INDEX_H
#define QX_PLATFORM_DBF_COMPOUND_INDEX_H

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dbf/compact_index.h"
#include "platform/dbf/storage.h"
#include "platform/dbf/table_file.h"

namespace dbf {

struct TagSpec {
    std::string name;        // as stored
    std::string expression;  // as stored
    std::size_t field = 0;   // the field the key is made of
    bool upper = false;      // UPPER(field)
    unsigned key_length = 0;
};

// Resolves a key expression against the table's fields; e4index when the
// kit cannot keep a tag of that expression.
int resolve_tag(const std::string &name, const std::string &expression, const TableLayout &table,
                TagSpec &out);
// The key of a record (its bytes from the deletion flag on).
std::string key_of(const TagSpec &tag, const TableLayout &table, const char *record);

using TagEntries = std::vector<std::pair<std::string, std::uint32_t>>;

class CompoundIndex {
public:
    // Reads the headers and the tag directory; e4index when they are
    // damaged or name a tag the kit cannot keep.
    static int open(std::unique_ptr<Storage> file, const TableLayout &table,
                    std::unique_ptr<CompoundIndex> &out);
    // The bytes of an index file with these tags, each with its entries in
    // tag order, stamped with the record count.
    static std::string build(const std::vector<TagSpec> &tags, const std::vector<TagEntries> &entries,
                             std::uint32_t records);

    std::size_t tag_count() const { return tags_.size(); }
    const TagSpec &spec(std::size_t i) const { return tags_[i].spec; }
    TagTree &tree(std::size_t i) { return *tags_[i].tree; }
    const std::vector<TagSpec> specs() const;
    // The record count the index was brought up to date with, when stamped.
    std::optional<std::uint32_t> stamp() const { return stamp_; }

    // Adds a record's keys to every tag.  The stamp is left behind until
    // write_stamp: until then it names an older count, and the index reads
    // as out of date to anyone who opens the table after a crash.
    int add(const TableLayout &table, const char *record, std::uint32_t number);
    int write_stamp(std::uint32_t records);
    bool writable() const { return file_->writable(); }

private:
    struct Tag {
        TagSpec spec;
        std::uint32_t header = 0;
        std::unique_ptr<TagTree> tree;
    };
    std::unique_ptr<Storage> file_;
    NodeSpace space_;
    std::vector<Tag> tags_;
    std::optional<std::uint32_t> stamp_;
    bool stamp_pending_ = false;
};

}  // namespace dbf

#endif
