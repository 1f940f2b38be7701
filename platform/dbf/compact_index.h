// One tag of a FoxPro compact index: a B-tree of 512-byte nodes in the
// index file, ordered by key and, among equal keys, by record number (the
// order in which the records were added).
//
// Interior nodes hold, for each child, the child's last key with its record
// number and the child's offset (both numbers high byte first).  Leaf
// ("exterior") nodes hold compressed keys: for each key a fixed-size packed
// entry of record number (low bits), duplicate count (leading bytes shared
// with the key before it in the node, never into either key's trailing
// blanks) and trailing count (trailing blanks left off, high bits),
// growing from the node's 24-byte header, and the rest of each key's bytes
// growing from the node's end.  Every node has its left and right
// neighbours on its level; attribute bit 1 marks the root, bit 2 a leaf.
//
// Every node read is checked before use; a node that does not hold
// together answers e4index, never a read outside the node or the file.
#ifndef QX_PLATFORM_DBF_COMPACT_INDEX_H
#define QX_PLATFORM_DBF_COMPACT_INDEX_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dbf/storage.h"

namespace dbf {

inline constexpr std::uint32_t node_size = 512;
inline constexpr std::uint32_t no_node = 0xFFFFFFFFu;
inline constexpr unsigned max_key_length = 240;
inline constexpr std::uint16_t root_node = 1;
inline constexpr std::uint16_t leaf_node = 2;

struct Node {
    std::uint32_t offset = no_node;
    std::uint16_t attributes = 0;
    std::uint32_t left = no_node;
    std::uint32_t right = no_node;
    std::string keys;                     // key_length bytes each
    std::vector<std::uint32_t> records;
    std::vector<std::uint32_t> children;  // interior nodes only

    bool leaf() const { return (attributes & leaf_node) != 0; }
    std::size_t count() const { return records.size(); }
};

// The node's bytes; e4index when they do not make a node of this key length.
int decode_node(const char *bytes, unsigned key_length, std::uint32_t offset, Node &out);
// False when the node's entries do not fit in 512 bytes.
bool encode_node(const Node &node, unsigned key_length, char *bytes);
// How many bytes of the leaf's 488 a run of keys takes.
std::size_t leaf_bytes(const char *keys, const std::uint32_t *records, std::size_t count,
                       unsigned key_length);
// How many entries an interior node holds.
inline std::size_t interior_capacity(unsigned key_length) { return 500 / (key_length + 8); }

// Where the nodes of a file end: new nodes are put there.
struct NodeSpace {
    Storage *file = nullptr;
    std::uint64_t end = 0;  // a multiple of 512
};

class TagTree {
public:
    TagTree(NodeSpace &space, unsigned key_length, std::uint32_t root)
        : space_(space), key_length_(key_length), root_(root) {}

    unsigned key_length() const { return key_length_; }
    std::uint32_t root() const { return root_; }
    // True when an insert moved the root (the tag's header must follow).
    bool root_moved() const { return root_moved_; }
    void clear_root_moved() { root_moved_ = false; }

    // A place in the tag: a leaf and an entry in it; no_node past the end.
    struct Position {
        std::uint32_t leaf = no_node;
        std::size_t index = 0;
    };

    // The first entry whose key begins with the prefix or sorts after it;
    // `match` tells which.  Past the end when there is none.
    int seek(std::string_view prefix, Position &at, bool &match);
    // The place of exactly (key, record), or past the end.
    int find(std::string_view key, std::uint32_t record, Position &at);
    int first(Position &at);
    int last(Position &at);
    int next(Position &at);
    int previous(Position &at);  // before the first: past the end
    int entry(const Position &at, std::uint32_t &record, std::string *key = nullptr);

    // Adds (key, record), writing every node it changes.
    int insert(std::string_view key, std::uint32_t record);

    // Visits every leaf entry in order, checking the whole tree on the way:
    // the order of keys, interior keys against their children, the
    // neighbour links.  Stops at the first false from the visitor.
    int walk(const std::function<bool(std::string_view, std::uint32_t)> &visit);
    int depth(int &levels);

    // Forgets the nodes read so far (they are read again when needed).
    void forget() { cache_.clear(); }

private:
    // Between operations the nodes read are kept, up to a bound.
    void trim_cache()
    {
        if (cache_.size() > 4096)
            cache_.clear();
    }
    int load(std::uint32_t offset, Node *&out);
    // To the next entry (forward) or the previous one, across leaves.
    int step(Position &at, bool forward);
    int descend_to_leaf(std::uint32_t offset, bool leftmost, Position &at);
    int split(std::vector<std::pair<std::uint32_t, std::size_t>> &path, Node &node,
              std::vector<std::uint32_t> &dirty);
    int write(const Node &node);
    std::uint32_t allocate();
    int walk_node(std::uint32_t offset, int level, std::uint32_t &last_leaf, std::string &last_key,
                  std::uint32_t &last_record, bool &any, std::size_t &budget,
                  const std::function<bool(std::string_view, std::uint32_t)> &visit, bool &stop,
                  std::string &max_key, std::uint32_t &max_record);

    NodeSpace &space_;
    unsigned key_length_;
    std::uint32_t root_;
    bool root_moved_ = false;
    std::unordered_map<std::uint32_t, Node> cache_;
};

// Builds a tag's tree for entries already in order, laid out from `base`
// (a multiple of 512); the nodes' bytes and the root's offset.
std::string build_tree(const std::vector<std::pair<std::string, std::uint32_t>> &entries,
                       unsigned key_length, std::uint32_t base, std::uint32_t &root);

// Compares (key, record) pairs in tag order.
int compare_entries(std::string_view a, std::uint32_t ra, std::string_view b, std::uint32_t rb);

}  // namespace dbf

#endif
