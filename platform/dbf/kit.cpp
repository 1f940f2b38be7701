// The table kit's calls (table_kit.h) over the table file and its compound
// index.
//
// An appended record is written when the record pointer next moves: first
// the record with the end-of-file byte after it, then the header's record
// count, then its keys into every tag; the index's stamp of the record
// count follows when the table is flushed or closed.  A writer stopped
// between any two of these leaves a table whose header counts only
// complete records, and an index whose stamp disagrees with the table
// unless it is complete; opening the table then rebuilds the index.
#include "platform/dbf/table_kit.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

#include "platform/dbf/compound_index.h"
#include "platform/dbf/kit_testing.h"
#include "platform/dbf/storage.h"
#include "platform/dbf/table_file.h"

struct FIELD4St {
    DATA4 *data = nullptr;
    std::size_t index = 0;
    std::string value;
};

struct TAG4St {
    DATA4 *data = nullptr;
    std::size_t index = 0;
};

struct DATA4St {
    CODE4 *settings = nullptr;
    std::string index_path;  // empty for a table in memory
    std::unique_ptr<dbf::Storage> table;
    dbf::TableLayout layout;
    std::unique_ptr<dbf::CompoundIndex> index;
    std::vector<std::unique_ptr<FIELD4St>> fields;
    std::vector<std::unique_ptr<TAG4St>> tags;
    TAG4St *selected = nullptr;

    std::string record;    // the current record's bytes
    std::string original;  // as read, to tell whether its keys changed
    std::uint32_t current = 0;
    bool eof = false;
    dbf::TagTree::Position position;
    bool appended = false;  // the current record is new and not yet written
    bool changed = false;   // an existing record's fields were assigned
    int broken = 0;         // an index failure that stops further use of it
};

namespace {

using dbf::TagTree;

int fail(CODE4 *settings, int code)
{
    if (settings && code < 0)
        settings->errorCode = code;
    return code;
}

int fail(DATA4 *d, int code) { return fail(d ? d->settings : nullptr, code); }

const char empty_value[] = "";

// A file name with the extension added when it has none, found without
// regard to case.
std::string table_path(const std::string &name)
{
    std::filesystem::path p(name);
    if (!p.has_extension())
        p += ".DBF";
    return dbf::find_case_insensitive(p.parent_path().string(), p.filename().string());
}

std::string index_path_of(const std::string &table)
{
    std::filesystem::path p(table);
    return dbf::find_case_insensitive(p.parent_path().string(), p.stem().string() + ".CDX");
}

// Every record in turn, read in large pieces.
template <class Visit>
int each_record(DATA4 *d, Visit visit)
{
    const std::uint32_t length = d->layout.record_length;
    const std::uint32_t per_read = std::max<std::uint32_t>(1, (1u << 20) / length);
    std::string chunk;
    for (std::uint32_t first = 1; first <= d->layout.records; first += per_read) {
        std::uint32_t n = std::min(per_read, d->layout.records - first + 1);
        chunk.resize(std::size_t(n) * length);
        if (!d->table->read(d->layout.record_offset(first), chunk.data(), chunk.size()))
            return e4read;
        for (std::uint32_t i = 0; i < n; ++i)
            visit(chunk.data() + std::size_t(i) * length, first + i);
    }
    return 0;
}

// Each tag's entries in tag order, from the table's records.
int collect_entries(DATA4 *d, const std::vector<dbf::TagSpec> &specs, std::vector<dbf::TagEntries> &out)
{
    out.assign(specs.size(), {});
    for (auto &entries : out)
        entries.reserve(d->layout.records);
    int rc = each_record(d, [&](const char *record, std::uint32_t number) {
        for (std::size_t t = 0; t < specs.size(); ++t)
            out[t].emplace_back(dbf::key_of(specs[t], d->layout, record), number);
    });
    for (auto &entries : out)
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
    return rc;
}

int open_index(DATA4 *d, std::unique_ptr<dbf::Storage> file)
{
    std::unique_ptr<dbf::CompoundIndex> index;
    if (int rc = dbf::CompoundIndex::open(std::move(file), d->layout, index))
        return rc;
    d->index = std::move(index);
    return 0;
}

// Writes the index anew from the table, as REINDEX does.
int rebuild(DATA4 *d, const std::vector<dbf::TagSpec> &specs)
{
    if (specs.size() > 20)
        return e4index;
    std::vector<dbf::TagEntries> entries;
    if (int rc = collect_entries(d, specs, entries))
        return rc;
    std::string bytes = dbf::CompoundIndex::build(specs, entries, d->layout.records);
    d->index.reset();
    std::unique_ptr<dbf::Storage> file;
    if (d->index_path.empty()) {
        file = dbf::memory_storage(std::move(bytes), true);
    } else {
        if (!dbf::replace_file(d->index_path, bytes))
            return e4write;
        file = dbf::open_file(d->index_path, !d->table->writable());
        if (!file)
            return e4open;
    }
    return open_index(d, std::move(file));
}

// Whether the index agrees with the table: 0 yes, 1 no, negative when the
// index cannot be read.  Without `thorough` a stamped index is taken at its
// word when its count matches and it holds the last record.
int index_disagrees(DATA4 *d, bool thorough)
{
    dbf::CompoundIndex &index = *d->index;
    const std::uint32_t records = d->layout.records;
    if (!thorough && index.stamp()) {
        if (*index.stamp() != records)
            return 1;
        if (records == 0)
            return 0;
        std::string last(d->layout.record_length, ' ');
        if (!d->table->read(d->layout.record_offset(records), last.data(), last.size()))
            return e4read;
        for (std::size_t t = 0; t < index.tag_count(); ++t) {
            TagTree::Position at;
            if (int rc = index.tree(t).find(dbf::key_of(index.spec(t), d->layout, last.data()), records, at))
                return rc;
            if (at.leaf == dbf::no_node)
                return 1;
        }
        return 0;
    }
    std::vector<dbf::TagEntries> expected;
    if (int rc = collect_entries(d, index.specs(), expected))
        return rc;
    for (std::size_t t = 0; t < index.tag_count(); ++t) {
        std::size_t at = 0;
        bool agree = true;
        int rc = index.tree(t).walk([&](std::string_view key, std::uint32_t record) {
            if (at >= expected[t].size() || expected[t][at].second != record || expected[t][at].first != key)
                agree = false;
            ++at;
            return agree;
        });
        if (rc)
            return rc;
        if (!agree || at != expected[t].size())
            return 1;
    }
    return 0;
}

void make_handles(DATA4 *d)
{
    d->fields.clear();
    for (std::size_t i = 0; i < d->layout.fields.size(); ++i) {
        auto f = std::make_unique<FIELD4St>();
        f->data = d;
        f->index = i;
        d->fields.push_back(std::move(f));
    }
    d->tags.clear();
    if (d->index)
        for (std::size_t i = 0; i < d->index->tag_count(); ++i) {
            auto t = std::make_unique<TAG4St>();
            t->data = d;
            t->index = i;
            d->tags.push_back(std::move(t));
        }
    d->record.assign(d->layout.record_length, ' ');
}

DATA4 *open_table(CODE4 *settings, std::unique_ptr<dbf::Storage> table,
                  std::unique_ptr<dbf::Storage> index_file, const std::string &index_path)
{
    auto d = std::make_unique<DATA4St>();
    d->settings = settings;
    d->table = std::move(table);
    std::string head(32, '\0');
    std::size_t length = 0;
    if (!d->table->read(0, head.data(), 32)
        || dbf::header_length_of(head, d->table->size(), length) != 0) {
        fail(settings, e4data);
        return nullptr;
    }
    head.resize(length);
    if (!d->table->read(0, head.data(), length)
        || dbf::parse_table(head, d->table->size(), d->layout) != 0) {
        fail(settings, e4data);
        return nullptr;
    }
    if (index_file) {
        d->index_path = index_path;
        if (open_index(d.get(), std::move(index_file)) != 0) {
            fail(settings, e4index);
            return nullptr;
        }
        int disagrees = index_disagrees(d.get(), false);
        if (disagrees < 0) {
            fail(settings, disagrees == e4read ? e4read : e4index);
            return nullptr;
        }
        if (disagrees > 0) {
            int rc = d->table->writable() ? rebuild(d.get(), d->index->specs()) : e4index;
            if (rc) {
                fail(settings, rc);
                return nullptr;
            }
        }
    }
    make_handles(d.get());
    return d.release();
}

std::uint32_t selected_tag(DATA4 *d) { return static_cast<std::uint32_t>(d->selected->index); }

void set_eof(DATA4 *d)
{
    d->current = 0;
    d->eof = true;
    d->position = TagTree::Position{};
    d->record.assign(d->layout.record_length, ' ');
    d->original.clear();
}

int load_record(DATA4 *d, std::uint32_t number)
{
    if (number < 1 || number > d->layout.records)
        return fail(d, d->selected ? e4index : e4parm);
    std::string bytes(d->layout.record_length, ' ');
    if (!d->table->read(d->layout.record_offset(number), bytes.data(), bytes.size()))
        return fail(d, e4read);
    d->record = bytes;
    d->original = std::move(bytes);
    d->current = number;
    d->eof = false;
    return 0;
}

// Makes the entry at the tag position current.
int load_position(DATA4 *d)
{
    if (d->position.leaf == dbf::no_node) {
        set_eof(d);
        return r4eof;
    }
    std::uint32_t record = 0;
    if (int rc = d->index->tree(selected_tag(d)).entry(d->position, record))
        return fail(d, rc);
    return load_record(d, record);
}

// Puts the tag position on the current record.
int locate_current(DATA4 *d)
{
    if (!d->selected || d->current == 0)
        return 0;
    std::size_t t = selected_tag(d);
    int rc = d->index->tree(t).find(dbf::key_of(d->index->spec(t), d->layout, d->record.data()),
                                    d->current, d->position);
    if (rc == 0 && d->position.leaf == dbf::no_node)
        rc = e4index;
    return rc ? fail(d, rc) : 0;
}

int flush(DATA4 *d)
{
    if (d->appended) {
        d->appended = false;
        std::uint32_t number = d->layout.records + 1;
        std::string bytes = d->record + dbf::end_of_file;
        if (!d->table->write(d->layout.record_offset(number), bytes.data(), bytes.size())) {
            set_eof(d);
            return fail(d, e4write);
        }
        std::string counted = dbf::count_bytes(number);
        if (!d->table->write(1, counted.data(), counted.size())) {
            set_eof(d);
            return fail(d, e4write);
        }
        d->layout.records = number;
        d->original = d->record;
        if (d->index) {
            if (int rc = d->index->add(d->layout, d->record.data(), number)) {
                d->broken = rc;
                return fail(d, rc);
            }
        }
        return locate_current(d);
    }
    if (d->changed && d->current) {
        d->changed = false;
        if (!d->table->write(d->layout.record_offset(d->current), d->record.data(), d->record.size()))
            return fail(d, e4write);
        bool keys_changed = false;
        if (d->index)
            for (std::size_t t = 0; t < d->index->tag_count(); ++t)
                keys_changed |= dbf::key_of(d->index->spec(t), d->layout, d->record.data())
                                != dbf::key_of(d->index->spec(t), d->layout, d->original.data());
        d->original = d->record;
        if (keys_changed) {
            if (int rc = rebuild(d, d->index->specs())) {
                d->broken = rc;
                return fail(d, rc);
            }
            return locate_current(d);
        }
    }
    return 0;
}

// The common start of every call that moves the record pointer.
int begin_move(DATA4 *d)
{
    if (int rc = flush(d))
        return rc;
    if (d->selected && d->broken)
        return fail(d, d->broken);
    return 0;
}

}  // namespace

namespace dbf {

DATA4 *open_bytes(CODE4 *settings, std::string table, std::string index, bool writable)
{
    if (!settings)
        return nullptr;
    settings->errorCode = 0;
    return open_table(settings, memory_storage(std::move(table), writable),
                      index.empty() ? nullptr : memory_storage(std::move(index), writable), "");
}

int tag_depth(TAG4 *tag)
{
    int levels = 0;
    if (!tag || tag->data->index->tree(tag->index).depth(levels))
        return -1;
    return levels;
}

}  // namespace dbf

extern "C" {

int code4init(CODE4 *settings)
{
    if (!settings)
        return e4parm;
    settings->autoOpen = 1;
    settings->readOnly = 0;
    settings->errorCode = 0;
    return 0;
}

int code4initUndo(CODE4 *settings)
{
    if (!settings)
        return e4parm;
    settings->errorCode = 0;
    return 0;
}

DATA4 *d4open(CODE4 *settings, const char *name)
{
    if (!settings || !name)
        return nullptr;
    settings->errorCode = 0;
    std::string path = table_path(name);
    auto table = dbf::open_file(path, settings->readOnly != 0);
    if (!table) {
        fail(settings, e4open);
        return nullptr;
    }
    // The production index, when the table says it has one.
    std::unique_ptr<dbf::Storage> index;
    std::string index_path;
    char flags = 0;
    if (settings->autoOpen && table->read(28, &flags, 1) && (flags & dbf::production_index_flag)) {
        index_path = index_path_of(path);
        index = dbf::open_file(index_path, settings->readOnly != 0 || !table->writable());
        if (!index) {
            fail(settings, e4open);
            return nullptr;
        }
    }
    return open_table(settings, std::move(table), std::move(index), index_path);
}

DATA4 *d4create(CODE4 *settings, const char *name, const FIELD4INFO *fields, const TAG4INFO *tags)
{
    if (!settings || !name || !fields)
        return nullptr;
    settings->errorCode = 0;
    std::string path = table_path(name);
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        fail(settings, e4create);
        return nullptr;
    }
    std::vector<dbf::NewField> planned;
    for (const FIELD4INFO *f = fields; f->name; ++f)
        planned.push_back({f->name, f->type, f->len, f->dec});
    bool indexed = tags && tags->name;
    dbf::TableLayout layout;
    if (dbf::plan_table(planned, indexed, layout) != 0) {
        fail(settings, e4data);
        return nullptr;
    }
    std::vector<dbf::TagSpec> specs;
    for (const TAG4INFO *t = tags; t && t->name; ++t) {
        dbf::TagSpec spec;
        std::string tag_name = t->name;
        bool repeated = std::any_of(specs.begin(), specs.end(), [&](const dbf::TagSpec &s) {
            return ::strcasecmp(s.name.c_str(), tag_name.c_str()) == 0;
        });
        if (tag_name.empty() || tag_name.size() > 10 || repeated || specs.size() == 20
            || dbf::resolve_tag(tag_name, t->expression ? t->expression : "", layout, spec) != 0) {
            fail(settings, e4index);
            return nullptr;
        }
        for (char &c : spec.name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        specs.push_back(std::move(spec));
    }
    // The index first: a table is never without the index it names.
    if (indexed) {
        std::string cdx = std::filesystem::path(path).replace_extension(".CDX").string();
        if (!dbf::replace_file(cdx, dbf::CompoundIndex::build(specs, std::vector<dbf::TagEntries>(specs.size()), 0))) {
            fail(settings, e4create);
            return nullptr;
        }
    }
    if (!dbf::replace_file(path, dbf::header_bytes(layout) + dbf::end_of_file)) {
        fail(settings, e4create);
        return nullptr;
    }
    return d4open(settings, path.c_str());
}

// Flushes the record and, with every key written, the index's stamp.
static int flush_all(DATA4 *d)
{
    int rc = flush(d);
    if (rc == 0 && d->index && !d->broken)
        rc = d->index->write_stamp(d->layout.records);
    return rc ? fail(d, rc) : 0;
}

int d4close(DATA4 *d)
{
    if (!d)
        return e4parm;
    int rc = flush_all(d);
    delete d;
    return rc < 0 ? rc : 0;
}

int d4flush(DATA4 *d) { return d ? flush_all(d) : e4parm; }

long d4recCount(DATA4 *d) { return d ? long(d->layout.records) + (d->appended ? 1 : 0) : e4parm; }

long d4recNo(DATA4 *d) { return d && !d->eof ? long(d->current) : 0; }

int d4eof(DATA4 *d) { return d ? d->eof : 1; }

int d4deleted(DATA4 *d) { return d && !d->eof && !d->record.empty() && d->record[0] == '*'; }

int d4reindex(DATA4 *d)
{
    if (!d)
        return e4parm;
    if (int rc = flush(d))
        return rc;
    if (!d->index)
        return 0;
    if (!d->table->writable())
        return fail(d, e4write);
    std::size_t selected = d->selected ? d->selected->index : 0;
    bool had_selection = d->selected != nullptr;
    if (int rc = rebuild(d, d->index->specs())) {
        d->broken = rc;
        return fail(d, rc);
    }
    d->broken = 0;
    d->selected = had_selection ? d->tags[selected].get() : nullptr;
    return locate_current(d);
}

int d4check(DATA4 *d)
{
    if (!d)
        return e4parm;
    if (int rc = flush(d))
        return rc;
    if (!d->index)
        return 0;
    if (d->broken)
        return fail(d, e4index);
    int disagrees = index_disagrees(d, true);
    return disagrees == 0 ? 0 : fail(d, disagrees < 0 && disagrees != e4index ? disagrees : e4index);
}

TAG4 *d4tag(DATA4 *d, const char *name)
{
    if (!d || !name)
        return nullptr;
    for (auto &t : d->tags)
        if (::strcasecmp(d->index->spec(t->index).name.c_str(), name) == 0)
            return t.get();
    fail(d, e4tagName);
    return nullptr;
}

void d4tagSelect(DATA4 *d, TAG4 *tag)
{
    if (!d || (tag && tag->data != d))
        return;
    d->selected = tag;
    d->position = TagTree::Position{};
    if (d->current && !d->appended)
        locate_current(d);
}

TAG4 *d4tagSelected(DATA4 *d) { return d ? d->selected : nullptr; }

const char *t4alias(TAG4 *tag) { return tag ? tag->data->index->spec(tag->index).name.c_str() : empty_value; }

const char *t4expr(TAG4 *tag)
{
    return tag ? tag->data->index->spec(tag->index).expression.c_str() : empty_value;
}

// The first record (or the last) in the order of the selected tag or of
// record numbers.
static int go_to_end(DATA4 *d, bool last)
{
    if (!d)
        return e4parm;
    if (int rc = begin_move(d))
        return rc;
    if (!d->selected) {
        if (d->layout.records == 0) {
            set_eof(d);
            return r4eof;
        }
        return load_record(d, last ? d->layout.records : 1);
    }
    TagTree &tree = d->index->tree(selected_tag(d));
    if (int rc = last ? tree.last(d->position) : tree.first(d->position))
        return fail(d, rc);
    return load_position(d);
}

int d4top(DATA4 *d) { return go_to_end(d, false); }

int d4bottom(DATA4 *d) { return go_to_end(d, true); }

int d4go(DATA4 *d, long number)
{
    if (!d)
        return e4parm;
    if (int rc = begin_move(d))
        return rc;
    if (number < 1 || number > long(d->layout.records)) {
        set_eof(d);
        return r4eof;
    }
    if (int rc = load_record(d, static_cast<std::uint32_t>(number)))
        return rc;
    return locate_current(d);
}

int d4skip(DATA4 *d, long count)
{
    if (!d)
        return e4parm;
    if (int rc = begin_move(d))
        return rc;
    if (!d->selected) {
        long target = (d->eof ? long(d->layout.records) + 1 : long(d->current)) + count;
        if (target > long(d->layout.records)) {
            set_eof(d);
            return r4eof;
        }
        if (target < 1) {
            if (d->layout.records > 0)
                load_record(d, 1);
            return r4bof;
        }
        return load_record(d, static_cast<std::uint32_t>(target));
    }
    TagTree &tree = d->index->tree(selected_tag(d));
    if (d->eof || d->current == 0) {
        if (count >= 0) {
            set_eof(d);
            return r4eof;
        }
        // From the end of the file backwards: the last record first.
        if (int rc = tree.last(d->position))
            return fail(d, rc);
        ++count;
        if (d->position.leaf == dbf::no_node) {
            set_eof(d);
            return r4bof;
        }
    }
    for (; count > 0; --count)
        if (int rc = tree.next(d->position))
            return fail(d, rc);
        else if (d->position.leaf == dbf::no_node) {
            set_eof(d);
            return r4eof;
        }
    for (; count < 0; ++count)
        if (int rc = tree.previous(d->position))
            return fail(d, rc);
        else if (d->position.leaf == dbf::no_node) {
            if (int top = tree.first(d->position))
                return fail(d, top);
            int rc2 = load_position(d);
            return rc2 < 0 ? rc2 : r4bof;
        }
    return load_position(d);
}

int d4seek(DATA4 *d, const char *value)
{
    if (!d || !value)
        return e4parm;
    if (int rc = begin_move(d))
        return rc;
    if (!d->selected)
        return fail(d, e4tagName);
    bool match = false;
    if (int rc = d->index->tree(selected_tag(d)).seek(value, d->position, match))
        return fail(d, rc);
    int rc = load_position(d);
    if (rc != 0)
        return rc;
    return match ? r4success : r4after;
}

FIELD4 *d4field(DATA4 *d, const char *name)
{
    if (!d || !name)
        return nullptr;
    for (auto &f : d->fields)
        if (::strcasecmp(d->layout.fields[f->index].name.c_str(), name) == 0)
            return f.get();
    fail(d, e4fieldName);
    return nullptr;
}

int d4numFields(DATA4 *d) { return d ? static_cast<int>(d->fields.size()) : e4parm; }

FIELD4 *d4fieldJ(DATA4 *d, short number)
{
    if (!d || number < 1 || std::size_t(number) > d->fields.size())
        return nullptr;
    return d->fields[std::size_t(number - 1)].get();
}

const char *f4name(FIELD4 *f) { return f ? f->data->layout.fields[f->index].name.c_str() : empty_value; }

int f4type(FIELD4 *f) { return f ? f->data->layout.fields[f->index].type : 0; }

int f4len(FIELD4 *f) { return f ? static_cast<int>(f->data->layout.fields[f->index].length) : 0; }

const char *f4str(FIELD4 *f)
{
    if (!f)
        return empty_value;
    const dbf::FieldLayout &layout = f->data->layout.fields[f->index];
    f->value.assign(f->data->record, layout.offset, layout.length);
    return f->value.c_str();
}

void f4assign(FIELD4 *f, const char *value)
{
    if (!f || !value)
        return;
    DATA4 *d = f->data;
    if (!d->appended && (d->eof || d->current == 0)) {
        fail(d, e4parm);
        return;
    }
    const dbf::FieldLayout &layout = d->layout.fields[f->index];
    std::size_t n = strnlen(value, layout.length);
    std::memcpy(d->record.data() + layout.offset, value, n);
    std::memset(d->record.data() + layout.offset + n, ' ', layout.length - n);
    if (!d->appended)
        d->changed = true;
}

int d4appendBlank(DATA4 *d)
{
    if (!d)
        return e4parm;
    if (int rc = flush(d))
        return rc;
    if (!d->table->writable() || (d->index && !d->index->writable()))
        return fail(d, e4write);
    if (d->broken)
        return fail(d, d->broken);
    if (d->layout.records == 0xFFFFFFFEu)
        return fail(d, e4write);
    d->record.assign(d->layout.record_length, ' ');
    d->original.clear();
    d->appended = true;
    d->changed = false;
    d->eof = false;
    d->current = d->layout.records + 1;
    d->position = TagTree::Position{};
    return 0;
}

}  // extern "C"
