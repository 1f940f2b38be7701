// The compact index tree: node codec, seek, insert, walk and bulk build
// (compact_index.h).
#include "platform/dbf/compact_index.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/dbf/bytes.h"
#include "platform/dbf/table_kit.h"

namespace dbf {

namespace {

constexpr std::size_t leaf_header = 24;
constexpr std::size_t leaf_room = node_size - leaf_header;  // 488
constexpr std::size_t interior_header = 12;
constexpr int max_levels = 32;

unsigned bits_for(std::uint32_t value) { return value == 0 ? 1u : static_cast<unsigned>(std::bit_width(value)); }

// The packing of one leaf: bits for the duplicate and trailing counts
// (enough for the key length), the rest of the entry's bytes for the
// record number.
struct Packing {
    unsigned count_bits;
    unsigned record_bits;
    unsigned bytes;
};

Packing packing_for(unsigned key_length, std::uint32_t max_record)
{
    Packing p;
    p.count_bits = bits_for(key_length);
    unsigned total = bits_for(max_record) + 2 * p.count_bits;
    p.bytes = std::max(3u, (total + 7) / 8);
    p.record_bits = std::min(32u, p.bytes * 8 - 2 * p.count_bits);
    return p;
}

std::size_t trailing_blanks(const char *key, unsigned key_length)
{
    std::size_t n = 0;
    while (n < key_length && key[key_length - 1 - n] == ' ')
        ++n;
    return n;
}

// The leading bytes a key shares with the key before it in its leaf, up to
// its own trailing blanks (trail) and to the previous key's: readers fill
// the trailing bytes a leaf leaves off with blanks or with NULs, so the
// count never reaches into them and every reader decodes the same key.
std::size_t duplicate_count(const char *previous, std::size_t previous_trail, const char *key,
                            unsigned key_length, std::size_t trail)
{
    std::size_t limit = key_length - std::max(trail, previous_trail);
    std::size_t n = 0;
    while (n < limit && previous[n] == key[n])
        ++n;
    return n;
}

std::uint64_t mask_of(unsigned bits) { return bits >= 64 ? ~0ull : (1ull << bits) - 1; }

}  // namespace

int compare_entries(std::string_view a, std::uint32_t ra, std::string_view b, std::uint32_t rb)
{
    int c = a.compare(b);
    if (c != 0)
        return c < 0 ? -1 : 1;
    return ra < rb ? -1 : ra > rb ? 1 : 0;
}

std::size_t leaf_bytes(const char *keys, const std::uint32_t *records, std::size_t count,
                       unsigned key_length)
{
    std::uint32_t max_record = 0;
    std::size_t data = 0, previous_trail = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char *key = keys + i * key_length;
        std::size_t trail = trailing_blanks(key, key_length);
        std::size_t dup = i == 0 ? 0 : duplicate_count(key - key_length, previous_trail, key, key_length, trail);
        data += key_length - trail - dup;
        max_record = std::max(max_record, records[i]);
        previous_trail = trail;
    }
    return count * packing_for(key_length, max_record).bytes + data;
}

int decode_node(const char *b, unsigned key_length, std::uint32_t offset, Node &out)
{
    if (key_length == 0 || key_length > max_key_length)
        return e4index;
    Node n;
    n.offset = offset;
    n.attributes = get16(b);
    std::size_t count = get16(b + 2);
    n.left = get32(b + 4);
    n.right = get32(b + 8);
    if (n.attributes > 3)
        return e4index;
    n.keys.resize(count * key_length);
    n.records.resize(count);
    if (!n.leaf()) {
        if (count > interior_capacity(key_length))
            return e4index;
        n.children.resize(count);
        const char *e = b + interior_header;
        for (std::size_t i = 0; i < count; ++i, e += key_length + 8) {
            std::memcpy(n.keys.data() + i * key_length, e, key_length);
            n.records[i] = get32_big(e + key_length);
            n.children[i] = get32_big(e + key_length + 4);
        }
        out = std::move(n);
        return 0;
    }
    std::uint64_t record_mask = get32(b + 14);
    unsigned dup_mask = static_cast<unsigned char>(b[18]);
    unsigned trail_mask = static_cast<unsigned char>(b[19]);
    unsigned record_bits = static_cast<unsigned char>(b[20]);
    unsigned dup_bits = static_cast<unsigned char>(b[21]);
    unsigned trail_bits = static_cast<unsigned char>(b[22]);
    unsigned bytes = static_cast<unsigned char>(b[23]);
    if (bytes < 1 || bytes > 8 || record_bits == 0 || record_bits > 32 || dup_bits > 8
        || trail_bits > 8 || record_bits + dup_bits + trail_bits > bytes * 8
        || count * bytes > leaf_room)
        return e4index;
    (void)record_mask;
    (void)dup_mask;
    (void)trail_mask;
    std::size_t data_end = node_size;
    const std::size_t info_end = leaf_header + count * bytes;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint64_t info = 0;
        for (unsigned k = 0; k < bytes; ++k)
            info |= std::uint64_t(static_cast<unsigned char>(b[leaf_header + i * bytes + k])) << (8 * k);
        std::uint32_t record = static_cast<std::uint32_t>(info & mask_of(record_bits));
        std::size_t dup = (info >> record_bits) & mask_of(dup_bits);
        std::size_t trail = (info >> (record_bits + dup_bits)) & mask_of(trail_bits);
        if (dup + trail > key_length || (i == 0 && dup > 0))
            return e4index;
        std::size_t fresh = key_length - dup - trail;
        if (data_end < info_end + fresh)
            return e4index;
        data_end -= fresh;
        char *key = n.keys.data() + i * key_length;
        if (dup > 0)
            std::memcpy(key, key - key_length, dup);
        std::memcpy(key + dup, b + data_end, fresh);
        std::memset(key + dup + fresh, ' ', trail);
        n.records[i] = record;
    }
    out = std::move(n);
    return 0;
}

bool encode_node(const Node &n, unsigned key_length, char *b)
{
    std::memset(b, 0, node_size);
    std::size_t count = n.count();
    put16(b, n.attributes);
    put16(b + 2, static_cast<std::uint32_t>(count));
    put32(b + 4, n.left);
    put32(b + 8, n.right);
    if (!n.leaf()) {
        if (count > interior_capacity(key_length))
            return false;
        char *e = b + interior_header;
        for (std::size_t i = 0; i < count; ++i, e += key_length + 8) {
            std::memcpy(e, n.keys.data() + i * key_length, key_length);
            put32_big(e + key_length, n.records[i]);
            put32_big(e + key_length + 4, n.children[i]);
        }
        return true;
    }
    std::uint32_t max_record = 0;
    for (std::uint32_t r : n.records)
        max_record = std::max(max_record, r);
    Packing p = packing_for(key_length, max_record);
    const std::size_t info_end = leaf_header + count * p.bytes;
    if (info_end > node_size)
        return false;
    put32(b + 14, static_cast<std::uint32_t>(mask_of(p.record_bits)));
    b[18] = static_cast<char>(mask_of(p.count_bits));
    b[19] = static_cast<char>(mask_of(p.count_bits));
    b[20] = static_cast<char>(p.record_bits);
    b[21] = static_cast<char>(p.count_bits);
    b[22] = static_cast<char>(p.count_bits);
    b[23] = static_cast<char>(p.bytes);
    // One pass: the packed entries forwards, the keys' bytes backwards,
    // until they would meet.
    std::size_t data_end = node_size, previous_trail = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char *key = n.keys.data() + i * key_length;
        std::size_t trail = trailing_blanks(key, key_length);
        std::size_t dup = i == 0 ? 0 : duplicate_count(key - key_length, previous_trail, key, key_length, trail);
        std::size_t fresh = key_length - dup - trail;
        previous_trail = trail;
        if (data_end < info_end + fresh)
            return false;
        std::uint64_t info = n.records[i] | std::uint64_t(dup) << p.record_bits
                             | std::uint64_t(trail) << (p.record_bits + p.count_bits);
        for (unsigned k = 0; k < p.bytes; ++k)
            b[leaf_header + i * p.bytes + k] = static_cast<char>(info >> (8 * k));
        data_end -= fresh;
        std::memcpy(b + data_end, key + dup, fresh);
    }
    put16(b + 12, static_cast<std::uint32_t>(data_end - info_end));
    return true;
}

int TagTree::load(std::uint32_t offset, Node *&out)
{
    auto found = cache_.find(offset);
    if (found != cache_.end()) {
        out = &found->second;
        return 0;
    }
    // Nodes lie on 512-byte boundaries after the file's first header.
    if (offset % node_size != 0 || offset < 2 * node_size
        || std::uint64_t(offset) + node_size > space_.file->size())
        return e4index;
    char bytes[node_size];
    if (!space_.file->read(offset, bytes, node_size))
        return e4read;
    Node node;
    if (int rc = decode_node(bytes, key_length_, offset, node))
        return rc;
    out = &cache_.emplace(offset, std::move(node)).first->second;
    return 0;
}

int TagTree::write(const Node &node)
{
    char bytes[node_size];
    if (!encode_node(node, key_length_, bytes))
        return e4index;
    if (!space_.file->write(node.offset, bytes, node_size))
        return e4write;
    return 0;
}

std::uint32_t TagTree::allocate()
{
    std::uint64_t at = space_.end;
    space_.end += node_size;
    return at + node_size > no_node ? no_node : static_cast<std::uint32_t>(at);
}

int TagTree::descend_to_leaf(std::uint32_t offset, bool leftmost, Position &at)
{
    for (int level = 0; level < max_levels; ++level) {
        Node *node = nullptr;
        if (int rc = load(offset, node))
            return rc;
        if (node->leaf()) {
            at.leaf = node->offset;
            at.index = leftmost ? 0 : node->count() == 0 ? 0 : node->count() - 1;
            if (node->count() == 0) {
                // Only an empty tag has an empty leaf, its root.
                at.leaf = no_node;
                at.index = 0;
            }
            return 0;
        }
        if (node->count() == 0)
            return e4index;
        offset = node->children[leftmost ? 0 : node->count() - 1];
    }
    return e4index;
}

int TagTree::first(Position &at)
{
    trim_cache();
    return descend_to_leaf(root_, true, at);
}

int TagTree::last(Position &at)
{
    trim_cache();
    return descend_to_leaf(root_, false, at);
}

int TagTree::seek(std::string_view prefix, Position &at, bool &match)
{
    trim_cache();
    match = false;
    std::size_t length = std::min<std::size_t>(prefix.size(), key_length_);
    auto below = [&](const Node &n, std::size_t i) {
        return std::memcmp(n.keys.data() + i * key_length_, prefix.data(), length) < 0;
    };
    std::uint32_t offset = root_;
    for (int level = 0; level < max_levels; ++level) {
        Node *node = nullptr;
        if (int rc = load(offset, node))
            return rc;
        std::size_t i = 0;
        while (i < node->count() && below(*node, i))
            ++i;
        if (!node->leaf()) {
            if (i == node->count()) {
                at = Position{};
                return 0;
            }
            offset = node->children[i];
            continue;
        }
        at.leaf = node->offset;
        at.index = i;
        if (i == node->count()) {
            // The interior keys promised more; go on to the neighbour.
            if (int rc = next(at))
                return rc;
            if (at.leaf == no_node)
                return 0;
            if (int rc = load(at.leaf, node))
                return rc;
            i = at.index;
        }
        match = std::memcmp(node->keys.data() + i * key_length_, prefix.data(), length) == 0;
        return 0;
    }
    return e4index;
}

int TagTree::find(std::string_view key, std::uint32_t record, Position &at)
{
    trim_cache();
    std::uint32_t offset = root_;
    auto before = [&](const Node &n, std::size_t i) {
        return compare_entries(std::string_view(n.keys.data() + i * key_length_, key_length_),
                               n.records[i], key, record) < 0;
    };
    for (int level = 0; level < max_levels; ++level) {
        Node *node = nullptr;
        if (int rc = load(offset, node))
            return rc;
        std::size_t i = 0;
        while (i < node->count() && before(*node, i))
            ++i;
        if (i == node->count()) {
            at = Position{};
            return 0;
        }
        if (!node->leaf()) {
            offset = node->children[i];
            continue;
        }
        if (node->records[i] == record
            && std::memcmp(node->keys.data() + i * key_length_, key.data(), key_length_) == 0) {
            at.leaf = node->offset;
            at.index = i;
        } else {
            at = Position{};
        }
        return 0;
    }
    return e4index;
}

int TagTree::next(Position &at) { return step(at, true); }

int TagTree::previous(Position &at) { return step(at, false); }

int TagTree::step(Position &at, bool forward)
{
    if (at.leaf == no_node)
        return 0;
    Node *node = nullptr;
    if (int rc = load(at.leaf, node))
        return rc;
    if (forward ? at.index + 1 < node->count() : at.index > 0) {
        forward ? ++at.index : --at.index;
        return 0;
    }
    // Empty leaves are passed over, but never more than the file holds.
    std::uint64_t steps = space_.file->size() / node_size;
    for (std::uint32_t offset = forward ? node->right : node->left; offset != no_node;
         offset = forward ? node->right : node->left) {
        if (steps-- == 0)
            return e4index;
        if (int rc = load(offset, node))
            return rc;
        if (!node->leaf())
            return e4index;
        if (node->count() > 0) {
            at.leaf = offset;
            at.index = forward ? 0 : node->count() - 1;
            return 0;
        }
    }
    at = Position{};
    return 0;
}

int TagTree::entry(const Position &at, std::uint32_t &record, std::string *key)
{
    Node *node = nullptr;
    if (at.leaf == no_node)
        return e4index;
    if (int rc = load(at.leaf, node))
        return rc;
    if (at.index >= node->count())
        return e4index;
    record = node->records[at.index];
    if (key)
        key->assign(node->keys.data() + at.index * key_length_, key_length_);
    return 0;
}

int TagTree::insert(std::string_view key, std::uint32_t record)
{
    trim_cache();
    if (key.size() != key_length_)
        return e4parm;
    std::vector<std::pair<std::uint32_t, std::size_t>> path;  // interior nodes and the child taken
    std::vector<std::uint32_t> dirty;
    std::uint32_t offset = root_;
    Node *node = nullptr;
    for (int level = 0;; ++level) {
        if (level == max_levels)
            return e4index;
        if (int rc = load(offset, node))
            return rc;
        if (node->leaf())
            break;
        if (node->count() == 0)
            return e4index;
        std::size_t i = 0;
        while (i < node->count()
               && compare_entries(std::string_view(node->keys.data() + i * key_length_, key_length_),
                                  node->records[i], key, record) < 0)
            ++i;
        if (i == node->count()) {
            // The new key ends this subtree: it becomes its last key.
            --i;
            std::memcpy(node->keys.data() + i * key_length_, key.data(), key_length_);
            node->records[i] = record;
            dirty.push_back(node->offset);
        }
        path.emplace_back(node->offset, i);
        offset = node->children[i];
    }
    std::size_t at = 0;
    while (at < node->count()
           && compare_entries(std::string_view(node->keys.data() + at * key_length_, key_length_),
                              node->records[at], key, record) < 0)
        ++at;
    node->keys.insert(at * key_length_, key.data(), key_length_);
    node->records.insert(node->records.begin() + static_cast<std::ptrdiff_t>(at), record);
    char bytes[node_size];
    if (encode_node(*node, key_length_, bytes)) {
        // The usual case: the leaf takes the key and nothing above changes.
        if (!space_.file->write(node->offset, bytes, node_size))
            return e4write;
    } else if (int rc = split(path, *node, dirty)) {
        return rc;
    } else {
        dirty.push_back(node->offset);
    }
    std::sort(dirty.begin(), dirty.end());
    dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
    // New nodes (at the end of the file) go first, so that nothing written
    // before them points into bytes not yet there.
    std::sort(dirty.begin(), dirty.end(), std::greater<>());
    for (std::uint32_t d : dirty) {
        Node *n = nullptr;
        if (int rc = load(d, n))
            return rc;
        if (int rc = write(*n))
            return rc;
    }
    return 0;
}

// Splits an overfull node in two, the right half into a new node, and puts
// the new node beside it in its parent, splitting upwards as needed.
int TagTree::split(std::vector<std::pair<std::uint32_t, std::size_t>> &path, Node &full,
                   std::vector<std::uint32_t> &dirty)
{
    Node *node = &full;
    for (;;) {
        std::size_t count = node->count();
        std::size_t cut = 0;
        if (node->leaf()) {
            // The cut nearest the middle that leaves both halves fitting.
            auto fits = [&](std::size_t from, std::size_t to) {
                return leaf_bytes(node->keys.data() + from * key_length_, node->records.data() + from,
                                  to - from, key_length_) <= leaf_room;
            };
            for (std::size_t d = 0; d <= count && cut == 0; ++d) {
                for (std::size_t c : {count / 2 + d, count / 2 - std::min(d, count / 2)})
                    if (c >= 1 && c < count && fits(0, c) && fits(c, count)) {
                        cut = c;
                        break;
                    }
            }
            if (cut == 0)
                return e4index;
        } else {
            cut = count / 2;
        }
        std::uint32_t new_offset = allocate();
        if (new_offset == no_node)
            return e4index;
        Node right;
        right.offset = new_offset;
        right.attributes = static_cast<std::uint16_t>(node->attributes & leaf_node);
        right.left = node->offset;
        right.right = node->right;
        right.keys.assign(node->keys, cut * key_length_, std::string::npos);
        right.records.assign(node->records.begin() + static_cast<std::ptrdiff_t>(cut), node->records.end());
        if (!node->leaf())
            right.children.assign(node->children.begin() + static_cast<std::ptrdiff_t>(cut),
                                  node->children.end());
        node->keys.resize(cut * key_length_);
        node->records.resize(cut);
        if (!node->leaf())
            node->children.resize(cut);
        if (node->right != no_node) {
            Node *neighbour = nullptr;
            if (int rc = load(node->right, neighbour))
                return rc;
            neighbour->left = new_offset;
            dirty.push_back(neighbour->offset);
        }
        node->right = new_offset;
        bool was_root = (node->attributes & root_node) != 0;
        node->attributes = static_cast<std::uint16_t>(node->attributes & ~root_node);
        dirty.push_back(node->offset);
        std::string left_last(node->keys, (cut - 1) * key_length_, key_length_);
        std::uint32_t left_record = node->records[cut - 1];
        std::string right_last(right.keys, (right.count() - 1) * key_length_, key_length_);
        std::uint32_t right_record = right.records.back();
        std::uint32_t left_offset = node->offset;
        cache_[new_offset] = std::move(right);
        dirty.push_back(new_offset);
        if (!was_root && path.empty())
            return e4index;
        if (was_root) {
            std::uint32_t root_offset = allocate();
            if (root_offset == no_node)
                return e4index;
            Node root;
            root.offset = root_offset;
            root.attributes = root_node;
            root.keys = left_last + right_last;
            root.records = {left_record, right_record};
            root.children = {left_offset, new_offset};
            cache_[root_offset] = std::move(root);
            dirty.push_back(root_offset);
            root_ = root_offset;
            root_moved_ = true;
            return 0;
        }
        auto [parent_offset, i] = path.back();
        path.pop_back();
        Node *parent = nullptr;
        if (int rc = load(parent_offset, parent))
            return rc;
        std::memcpy(parent->keys.data() + i * key_length_, left_last.data(), key_length_);
        parent->records[i] = left_record;
        parent->keys.insert((i + 1) * key_length_, right_last);
        parent->records.insert(parent->records.begin() + static_cast<std::ptrdiff_t>(i + 1), right_record);
        parent->children.insert(parent->children.begin() + static_cast<std::ptrdiff_t>(i + 1), new_offset);
        dirty.push_back(parent_offset);
        if (parent->count() <= interior_capacity(key_length_))
            return 0;
        node = parent;
    }
}

int TagTree::walk_node(std::uint32_t offset, int level, std::uint32_t &last_leaf, std::string &last_key,
                       std::uint32_t &last_record, bool &any, std::size_t &budget,
                       const std::function<bool(std::string_view, std::uint32_t)> &visit, bool &stop,
                       std::string &max_key, std::uint32_t &max_record)
{
    if (level >= max_levels || budget == 0)
        return e4index;
    --budget;
    Node *found = nullptr;
    if (int rc = load(offset, found))
        return rc;
    Node node = *found;  // the cache may be cleared below
    bool is_root = level == 0;
    if (((node.attributes & root_node) != 0) != is_root)
        return e4index;
    if (node.leaf()) {
        if (node.left != last_leaf)
            return e4index;
        if (last_leaf != no_node) {
            Node *previous = nullptr;
            if (int rc = load(last_leaf, previous))
                return rc;
            if (previous->right != node.offset)
                return e4index;
        }
        last_leaf = node.offset;
        for (std::size_t i = 0; i < node.count() && !stop; ++i) {
            std::string_view key(node.keys.data() + i * key_length_, key_length_);
            if (any && compare_entries(last_key, last_record, key, node.records[i]) >= 0)
                return e4index;
            any = true;
            last_key.assign(key);
            last_record = node.records[i];
            if (!visit(key, node.records[i]))
                stop = true;
        }
        if (node.count() == 0 && !is_root)
            return e4index;
        max_key = last_key;
        max_record = last_record;
        return 0;
    }
    if (node.count() == 0)
        return e4index;
    for (std::size_t i = 0; i < node.count() && !stop; ++i) {
        std::string child_key;
        std::uint32_t child_record = 0;
        if (int rc = walk_node(node.children[i], level + 1, last_leaf, last_key, last_record, any, budget,
                               visit, stop, child_key, child_record))
            return rc;
        if (!stop && (child_key != std::string_view(node.keys.data() + i * key_length_, key_length_)
                      || child_record != node.records[i]))
            return e4index;
    }
    max_key = last_key;
    max_record = last_record;
    return 0;
}

int TagTree::walk(const std::function<bool(std::string_view, std::uint32_t)> &visit)
{
    trim_cache();
    std::uint32_t last_leaf = no_node;
    std::string last_key, max_key;
    std::uint32_t last_record = 0, max_record = 0;
    bool any = false, stop = false;
    std::size_t budget = static_cast<std::size_t>(space_.file->size() / node_size);
    if (int rc = walk_node(root_, 0, last_leaf, last_key, last_record, any, budget, visit, stop, max_key,
                           max_record))
        return rc;
    if (!stop && last_leaf != no_node) {
        Node *tail = nullptr;
        if (int rc = load(last_leaf, tail))
            return rc;
        if (tail->right != no_node)
            return e4index;
    }
    return 0;
}

int TagTree::depth(int &levels)
{
    trim_cache();
    levels = 0;
    std::uint32_t offset = root_;
    for (int level = 1; level <= max_levels; ++level) {
        Node *node = nullptr;
        if (int rc = load(offset, node))
            return rc;
        if (node->leaf()) {
            levels = level;
            return 0;
        }
        if (node->count() == 0)
            return e4index;
        offset = node->children[0];
    }
    return e4index;
}

std::string build_tree(const std::vector<std::pair<std::string, std::uint32_t>> &entries,
                       unsigned key_length, std::uint32_t base, std::uint32_t &root)
{
    std::uint32_t next_offset = base;
    std::vector<Node> level;
    // Leaves: as many keys as fit, in order.
    {
        Node current;
        current.attributes = leaf_node;
        std::uint32_t max_record = 0;
        std::size_t data = 0, previous_trail = 0;
        const char *previous = nullptr;
        for (const auto &[key, record] : entries) {
            std::size_t trail = trailing_blanks(key.data(), key_length);
            std::size_t dup = previous ? duplicate_count(previous, previous_trail, key.data(), key_length, trail) : 0;
            std::uint32_t new_max = std::max(max_record, record);
            std::size_t fresh = key_length - trail - dup;
            std::size_t need = (current.count() + 1) * packing_for(key_length, new_max).bytes + data + fresh;
            if (current.count() > 0 && need > leaf_room) {
                level.push_back(std::move(current));
                current = Node{};
                current.attributes = leaf_node;
                max_record = record;
                data = key_length - trail;
            } else {
                max_record = new_max;
                data += fresh;
            }
            current.keys.append(key.data(), key_length);
            current.records.push_back(record);
            previous = key.data();
            previous_trail = trail;
        }
        level.push_back(std::move(current));
    }
    std::vector<Node> all;
    for (;;) {
        for (std::size_t i = 0; i < level.size(); ++i) {
            level[i].offset = next_offset;
            next_offset += node_size;
        }
        for (std::size_t i = 0; i < level.size(); ++i) {
            level[i].left = i == 0 ? no_node : level[i - 1].offset;
            level[i].right = i + 1 == level.size() ? no_node : level[i + 1].offset;
        }
        if (level.size() == 1) {
            level[0].attributes |= root_node;
            root = level[0].offset;
            all.push_back(std::move(level[0]));
            break;
        }
        std::vector<Node> parents;
        std::size_t capacity = interior_capacity(key_length);
        for (std::size_t i = 0; i < level.size(); i += capacity) {
            Node parent;
            for (std::size_t j = i; j < std::min(level.size(), i + capacity); ++j) {
                const Node &child = level[j];
                parent.keys.append(child.keys, (child.count() - 1) * key_length, key_length);
                parent.records.push_back(child.records.back());
                parent.children.push_back(child.offset);
            }
            parents.push_back(std::move(parent));
        }
        for (Node &n : level)
            all.push_back(std::move(n));
        level = std::move(parents);
    }
    std::string out(std::size_t(next_offset - base), '\0');
    for (const Node &n : all)
        encode_node(n, key_length, out.data() + (n.offset - base));
    return out;
}

}  // namespace dbf
