// Splits tags into sections, tables, blocks and records.
#include "platform/cad/dxf/document.h"

namespace cad::dxf {

std::string TableSection::name() const {
    for (const TagView &t : head)
        if (t.code == 2) return std::string(t.value());
    return {};
}

namespace {

class Parser {
public:
    Parser(const TagViews &tags, std::string *error) : tags_(tags), error_(error) {}

    bool run(Document &doc) {
        while (!at_end()) {
            const TagView &t = tags_[pos_];
            if (t.is(0, "EOF")) return true;
            if (!t.is(0, "SECTION")) return fail(t.line, "SECTION expected, found " + show(t));
            ++pos_;
            if (at_end() || tags_[pos_].code != 2)
                return fail(line_here(), "section name expected after SECTION");
            std::string name(tags_[pos_].value());
            int name_line = tags_[pos_].line;
            ++pos_;
            bool *seen = seen_flag(doc, name);
            if (seen) {
                if (*seen) return fail(name_line, "section " + name + " appears twice");
                *seen = true;
            }
            bool ok;
            if (name == "HEADER") ok = header(doc.header);
            else if (name == "CLASSES") ok = records(doc.classes, "CLASSES");
            else if (name == "TABLES") ok = tables(doc.tables);
            else if (name == "BLOCKS") ok = blocks(doc.blocks);
            else if (name == "ENTITIES") ok = records(doc.entities, "ENTITIES");
            else if (name == "OBJECTS") ok = records(doc.objects, "OBJECTS");
            else {
                Record raw;
                ok = raw_section(raw, name);
                doc.other_sections.emplace_back(name, std::move(raw));
            }
            if (!ok) return false;
        }
        return fail(line_after(), "end of file without EOF");
    }

private:
    bool at_end() const { return pos_ >= tags_.size(); }
    int line_here() const { return at_end() ? line_after() : tags_[pos_].line; }
    int line_after() const { return tags_.empty() ? 1 : tags_.back().line + 2; }
    static std::string show(const TagView &t) {
        std::string v(t.value().substr(0, 40));
        if (t.value().size() > 40) v += "...";
        return "group " + std::to_string(t.code) + " \"" + v + "\"";
    }
    bool fail(int line, const std::string &what) {
        if (error_) *error_ = "line " + std::to_string(line) + ": " + what;
        return false;
    }
    bool *seen_flag(Document &d, const std::string &name) {
        if (name == "HEADER") return &d.has_header;
        if (name == "CLASSES") return &d.has_classes;
        if (name == "TABLES") return &d.has_tables;
        if (name == "BLOCKS") return &d.has_blocks;
        if (name == "ENTITIES") return &d.has_entities;
        if (name == "OBJECTS") return &d.has_objects;
        return nullptr;
    }
    // The section must end with ENDSEC before the file or another section
    // begins.
    bool end_of_section(const std::string &name) {
        if (at_end()) return fail(line_after(), "end of file inside section " + name + " (ENDSEC missing)");
        const TagView &t = tags_[pos_];
        if (t.is(0, "ENDSEC")) { ++pos_; return true; }
        return fail(t.line, "ENDSEC of section " + name + " expected, found " + show(t));
    }
    const TagView *here() const { return tags_.data() + pos_; }
    bool header(Record &out) {
        out.first = here();
        if (!at_end() && tags_[pos_].code != 0 && tags_[pos_].code != 9)
            return fail(tags_[pos_].line, "header variable name (group 9) expected, found " + show(tags_[pos_]));
        while (!at_end() && tags_[pos_].code != 0) ++pos_;
        out.last = here();
        return end_of_section("HEADER");
    }
    // One record: its group 0 and everything up to the next group 0.
    Record record() {
        Record r;
        r.first = here();
        ++pos_;
        while (!at_end() && tags_[pos_].code != 0) ++pos_;
        r.last = here();
        return r;
    }
    static bool is_structure(const TagView &t) {
        return t.code == 0 && (t.value() == "ENDSEC" || t.value() == "SECTION" || t.value() == "EOF");
    }
    bool records(std::vector<Record> &out, const std::string &name) {
        if (!at_end() && tags_[pos_].code != 0) return fail(tags_[pos_].line, "group 0 expected, found " + show(tags_[pos_]));
        // Room for exactly the records there are: an ENTITIES section has millions.
        std::size_t count = 0;
        for (std::size_t i = pos_; i < tags_.size() && !is_structure(tags_[i]); ++i) count += tags_[i].code == 0;
        out.reserve(out.size() + count);
        while (!at_end() && !is_structure(tags_[pos_])) {
            const TagView &t = tags_[pos_];
            if (t.value() == "ENDBLK" || t.value() == "ENDTAB" || t.value() == "TABLE" || t.value() == "BLOCK")
                return fail(t.line, std::string(t.value()) + " outside its section");
            if (t.value().empty()) return fail(t.line, "group 0 without a type");
            out.push_back(record());
        }
        return end_of_section(name);
    }
    bool raw_section(Record &out, const std::string &name) {
        out.first = here();
        while (!at_end() && !is_structure(tags_[pos_])) ++pos_;
        out.last = here();
        return end_of_section(name);
    }
    bool tables(std::vector<TableSection> &out) {
        while (!at_end() && tags_[pos_].is(0, "TABLE")) {
            TableSection table;
            int table_line = tags_[pos_].line;
            table.head = record();
            if (table.name().empty()) return fail(table_line, "TABLE without a name (group 2)");
            while (!at_end() && tags_[pos_].code == 0 && !tags_[pos_].is(0, "ENDTAB") &&
                   !is_structure(tags_[pos_]) && !tags_[pos_].is(0, "TABLE"))
                table.entries.push_back(record());
            if (at_end() || !tags_[pos_].is(0, "ENDTAB"))
                return fail(line_here(), "ENDTAB of table " + table.name() + " expected" +
                                             (at_end() ? std::string(" (end of file)") : ", found " + show(tags_[pos_])));
            record();  // ENDTAB carries nothing
            out.push_back(std::move(table));
        }
        return end_of_section("TABLES");
    }
    bool blocks(std::vector<BlockSection> &out) {
        while (!at_end() && tags_[pos_].is(0, "BLOCK")) {
            BlockSection block;
            block.begin = record();
            while (!at_end() && tags_[pos_].code == 0 && !tags_[pos_].is(0, "ENDBLK") &&
                   !tags_[pos_].is(0, "BLOCK") && !is_structure(tags_[pos_]))
                block.entities.push_back(record());
            if (at_end() || !tags_[pos_].is(0, "ENDBLK"))
                return fail(line_here(), "ENDBLK expected" +
                                             (at_end() ? std::string(" (end of file)") : ", found " + show(tags_[pos_])));
            block.end = record();
            out.push_back(std::move(block));
        }
        return end_of_section("BLOCKS");
    }

    const TagViews &tags_;
    std::string *error_;
    std::size_t pos_ = 0;
};

}  // namespace

bool parse_document(const TagViews &tags, Document &doc, std::string *error) {
    doc = Document();
    return Parser(tags, error).run(doc);
}

}  // namespace cad::dxf
