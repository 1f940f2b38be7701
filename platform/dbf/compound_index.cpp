// The compound index file: headers, tag directory, building (compound_index.h).
#include "platform/dbf/compound_index.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/dbf/bytes.h"
#include "platform/dbf/table_kit.h"

namespace dbf {

namespace {

constexpr std::uint32_t header_size = 1024;
constexpr unsigned tag_name_length = 10;
constexpr std::uint8_t option_unique = 0x01;
constexpr std::uint8_t option_for = 0x08;
constexpr std::uint8_t option_compact = 0x20;
constexpr std::uint8_t option_compound = 0x40;
constexpr std::uint8_t option_structural = 0x80;
constexpr std::size_t stamp_at = 0x180;
constexpr char stamp_magic[] = "QXRC";

std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string trimmed(const std::string &s)
{
    std::size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return "";
    std::size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

std::string header_page(std::uint32_t root, unsigned key_length, std::uint8_t options,
                        const std::string &expression)
{
    std::string h(header_size, '\0');
    put32(h.data(), root);
    put32(h.data() + 4, no_node);  // no free nodes
    put16(h.data() + 12, key_length);
    h[14] = static_cast<char>(options);
    h[15] = 1;  // signature
    if (!expression.empty()) {
        // The pool: the key expression, then an empty FOR expression.
        std::uint32_t key_pool = static_cast<std::uint32_t>(expression.size() + 1);
        put16(h.data() + 504, key_pool);  // where the FOR expression starts
        put16(h.data() + 506, 1);
        put16(h.data() + 508, 0);
        put16(h.data() + 510, key_pool);
        std::memcpy(h.data() + 512, expression.data(), expression.size());
    }
    return h;
}

}  // namespace

int resolve_tag(const std::string &name, const std::string &expression, const TableLayout &table,
                TagSpec &out)
{
    std::string e = upper(trimmed(expression));
    TagSpec spec;
    spec.name = name;
    spec.expression = expression;
    if (e.rfind("UPPER", 0) == 0) {
        std::string rest = trimmed(e.substr(5));
        if (rest.size() < 2 || rest.front() != '(' || rest.back() != ')')
            return e4index;
        e = trimmed(rest.substr(1, rest.size() - 2));
        spec.upper = true;
    }
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        const FieldLayout &f = table.fields[i];
        if (upper(f.name) == e && f.type == 'C' && f.length >= 1 && f.length <= max_key_length) {
            spec.field = i;
            spec.key_length = f.length;
            out = std::move(spec);
            return 0;
        }
    }
    return e4index;
}

std::string key_of(const TagSpec &tag, const TableLayout &table, const char *record)
{
    const FieldLayout &f = table.fields[tag.field];
    std::string key(record + f.offset, f.length);
    if (tag.upper)
        for (char &c : key)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    return key;
}

int CompoundIndex::open(std::unique_ptr<Storage> file, const TableLayout &table,
                        std::unique_ptr<CompoundIndex> &out)
{
    auto index = std::unique_ptr<CompoundIndex>(new CompoundIndex);
    index->file_ = std::move(file);
    Storage &f = *index->file_;
    index->space_.file = &f;
    index->space_.end = (f.size() + node_size - 1) / node_size * node_size;
    char head[header_size];
    if (f.size() < header_size + node_size || !f.read(0, head, header_size))
        return e4index;
    if (get16(head + 12) != tag_name_length || !(head[14] & option_compact))
        return e4index;
    if (std::memcmp(head + stamp_at, stamp_magic, 4) == 0)
        index->stamp_ = get32(head + stamp_at + 4);

    // The tag directory, in name order.
    TagTree directory(index->space_, tag_name_length, get32(head));
    TagTree::Position at;
    if (int rc = directory.first(at))
        return rc == e4read ? e4index : rc;
    std::size_t guard = static_cast<std::size_t>(f.size() / node_size);
    while (at.leaf != no_node) {
        if (guard-- == 0)
            return e4index;
        std::string name;
        std::uint32_t header = 0;
        if (directory.entry(at, header, &name))
            return e4index;
        if (header % node_size != 0 || header < header_size
            || std::uint64_t(header) + header_size > f.size())
            return e4index;
        char tag_head[header_size];
        if (!f.read(header, tag_head, header_size))
            return e4index;
        unsigned key_length = get16(tag_head + 12);
        std::uint8_t options = static_cast<std::uint8_t>(tag_head[14]);
        std::size_t key_at = get16(tag_head + 508), key_pool = get16(tag_head + 510);
        std::size_t for_at = get16(tag_head + 504), for_pool = get16(tag_head + 506);
        if (!(options & option_compact) || (options & (option_unique | option_for))
            || get16(tag_head + 502) != 0 || key_at >= 512 || key_pool > 512 - key_at
            || for_at > 512 || for_pool > 512 - for_at)
            return e4index;
        std::string expression(tag_head + 512 + key_at, strnlen(tag_head + 512 + key_at, key_pool));
        if (for_pool > 0 && for_at < 512 && tag_head[512 + for_at] != '\0')
            return e4index;  // a FOR condition
        Tag tag;
        if (resolve_tag(trimmed(name), expression, table, tag.spec) || tag.spec.key_length != key_length)
            return e4index;
        tag.header = header;
        tag.tree = std::make_unique<TagTree>(index->space_, key_length, get32(tag_head));
        index->tags_.push_back(std::move(tag));
        if (int rc = directory.next(at))
            return rc == e4read ? e4index : rc;
    }
    out = std::move(index);
    return 0;
}

const std::vector<TagSpec> CompoundIndex::specs() const
{
    std::vector<TagSpec> out;
    for (const Tag &t : tags_)
        out.push_back(t.spec);
    return out;
}

std::string CompoundIndex::build(const std::vector<TagSpec> &tags, const std::vector<TagEntries> &entries,
                                 std::uint32_t records)
{
    // The directory names the tags in order; its leaf follows its header,
    // and each tag's header and nodes follow in turn.
    std::vector<std::size_t> order(tags.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    auto padded = [](const std::string &name) {
        std::string key = upper(name).substr(0, tag_name_length);
        key.resize(tag_name_length, ' ');
        return key;
    };
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return padded(tags[a].name) < padded(tags[b].name); });

    std::string body;
    std::vector<std::pair<std::string, std::uint32_t>> directory;
    std::uint32_t at = header_size + node_size;
    for (std::size_t i : order) {
        std::uint32_t header = at;
        std::uint32_t root = 0;
        std::string nodes = build_tree(entries[i], tags[i].key_length, header + header_size, root);
        body += header_page(root, tags[i].key_length, option_compact | option_compound,
                            tags[i].expression);
        body += nodes;
        at += static_cast<std::uint32_t>(header_size + nodes.size());
        directory.emplace_back(padded(tags[i].name), header);
    }
    std::uint32_t directory_root = 0;
    std::string directory_node = build_tree(directory, tag_name_length, header_size, directory_root);
    std::string out = header_page(directory_root, tag_name_length,
                                  option_compact | option_compound | option_structural, "");
    std::memcpy(out.data() + stamp_at, stamp_magic, 4);
    put32(out.data() + stamp_at + 4, records);
    return out + directory_node + body;
}

int CompoundIndex::add(const TableLayout &table, const char *record, std::uint32_t number)
{
    for (Tag &tag : tags_) {
        if (int rc = tag.tree->insert(key_of(tag.spec, table, record), number))
            return rc;
        if (tag.tree->root_moved()) {
            char root[4];
            put32(root, tag.tree->root());
            if (!file_->write(tag.header, root, 4))
                return e4write;
            tag.tree->clear_root_moved();
        }
    }
    stamp_pending_ = true;
    return 0;
}

int CompoundIndex::write_stamp(std::uint32_t records)
{
    if (!stamp_pending_)
        return 0;
    char stamp[8];
    std::memcpy(stamp, stamp_magic, 4);
    put32(stamp + 4, records);
    if (!file_->write(stamp_at, stamp, 8))
        return e4write;
    stamp_ = records;
    stamp_pending_ = false;
    return 0;
}

}  // namespace dbf
