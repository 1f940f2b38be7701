// Records of the file as the database's entities and table records, and back.
#include "platform/cad/dxf/records.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "platform/cad/core/host_state.h"

namespace cad::dxf {

// ---- Groups and tags -------------------------------------------------------

namespace {

// Over tags in an array or through an array of pointers to them.
const Tag &tag_at(const Tag *p) { return *p; }
const TagView &tag_at(const TagView *p) { return *p; }
const TagView &tag_at(const TagView *const *p) { return **p; }

// The number of groups tags make: a point takes its Y and Z along.
template <typename It>
std::size_t groups_in(It begin, It end) {
    std::size_t n = 0;
    for (It it = begin; it != end; ++it, ++n) {
        const auto *t = &tag_at(it);
        if (value_kind(t->code) != ValueKind::Point || end - it < 2 || tag_at(it + 1).code != t->code + 10) continue;
        ++it;
        if (end - it >= 2 && tag_at(it + 1).code == t->code + 20) ++it;
    }
    return n;
}

template <typename It>
void convert(It begin, It end, bool flat_points, std::vector<Group> &out) {
    // Exactly the room the groups take: a drawing holds millions of them.
    out.reserve(out.size() + groups_in(begin, end));
    for (It it = begin; it != end; ++it) {
        const auto *t = &tag_at(it);
        auto nth = [&](std::ptrdiff_t k) { return end - it > k ? &tag_at(it + k) : nullptr; };
        Group &g = out.emplace_back();  // filled in place: a drawing has millions
        g.code = t->code;
        switch (value_kind(t->code)) {
        case ValueKind::Point: {
            // A point is complete at its Y when no Z follows (a flat point).
            const auto *y = nth(1);
            if (y && y->code != t->code + 10) y = nullptr;
            const auto *z = y ? nth(2) : nullptr;
            if (z && z->code != t->code + 20) z = nullptr;
            g.real[0] = t->real();
            if (z) {
                g.real[1] = y->real();
                g.real[2] = z->real();
                it += 2;
            } else if (y) {
                g.real[1] = y->real();
                g.flat = !(flat_points && t->code == 10);
                it += 1;
            }  // else X alone
            break;
        }
        case ValueKind::Real: g.real[0] = t->real(); break;
        case ValueKind::Short:
        case ValueKind::Long: g.integer = static_cast<long>(t->integer()); break;
        default:
            std::string_view v = value_of(*t);
            if (v.find('^') == std::string_view::npos) g.text.assign(v.data(), v.size());
            else g.text = caret_decode(v);
            break;
        }
    }
}

}  // namespace

void tags_to_groups(const TagView *begin, const TagView *end, bool flat_points, std::vector<Group> &out) {
    convert(begin, end, flat_points, out);
}

void tags_to_groups(const TagView *const *begin, const TagView *const *end, bool flat_points,
                    std::vector<Group> &out) {
    convert(begin, end, flat_points, out);
}

void tags_to_groups(const Tag *begin, const Tag *end, bool flat_points, std::vector<Group> &out) {
    convert(begin, end, flat_points, out);
}

Tag group_to_tag(const Group &g) {
    switch (value_kind(g.code)) {
    case ValueKind::Point:
    case ValueKind::Real: return real_tag(g.code, g.real[0]);
    case ValueKind::Short:
    case ValueKind::Long: return int_tag(g.code, g.integer);
    case ValueKind::String: return text_tag(g.code, g.text);
    default: return Tag(g.code, g.text);
    }
}

void groups_to_tags(const std::vector<Group> &groups, bool flat_points, Tags &out) {
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const Group &g = groups[i];
        if (value_kind(g.code) != ValueKind::Point) {
            out.push_back(group_to_tag(g));
            continue;
        }
        out.push_back(real_tag(g.code, g.real[0]));
        if (i + 1 < groups.size() && groups[i + 1].code == g.code + 10) continue;  // kept apart
        out.push_back(real_tag(g.code + 10, g.real[1]));
        if (!g.flat && !(flat_points && g.code == 10)) out.push_back(real_tag(g.code + 20, g.real[2]));
    }
}

// ---- Entities --------------------------------------------------------------

namespace {

// Where the groups of a modeled type go: the subclasses in the order the
// format writes them, and for each group code the subclass that holds it.
struct Layout {
    const char *type;
    std::array<const char *, 2> markers;  // null: fewer subclasses
    std::array<int, 12> second;           // codes of the second subclass (tags), 0-ended
};

const Layout kLayouts[] = {
    {"TEXT", {"AcDbText", "AcDbText"}, {73}},
    {"ATTDEF", {"AcDbText", "AcDbAttributeDefinition"}, {3, 2, 70, 73, 74, 280}},
    {"ATTRIB", {"AcDbText", "AcDbAttribute"}, {2, 70, 73, 74, 280}},
    {"MTEXT", {"AcDbMText", nullptr}, {}},
    {"INSERT", {"AcDbBlockReference", nullptr}, {}},
    {"SEQEND", {nullptr, nullptr}, {}},
    {"LINE", {"AcDbLine", nullptr}, {}},
    {"CIRCLE", {"AcDbCircle", nullptr}, {}},
    {"ARC", {"AcDbCircle", "AcDbArc"}, {50, 51}},
    {"POINT", {"AcDbPoint", nullptr}, {}},
    {"LWPOLYLINE", {"AcDbPolyline", nullptr}, {}},
    {"POLYLINE", {"AcDb2dPolyline", nullptr}, {}},
    {"VERTEX", {"AcDbVertex", "AcDb2dVertex"}, {10, 20, 30, 40, 41, 42, 70, 50, 71, 72, 73, 74}},
};

// The subclasses of an old-style polyline and its vertices follow their
// flags: 3D polylines, polygon meshes and polyface meshes have their own.
Layout polyline_layout(const Layout &base, const Entity &e) {
    Layout l = base;
    const Group *f = find_group(e.groups, 70);
    long flags = f ? f->integer : 0;
    if (e.type == "POLYLINE") {
        l.markers[0] = flags & 64 ? "AcDbPolyFaceMesh" : flags & 16 ? "AcDbPolygonMesh"
                       : flags & 8 ? "AcDb3dPolyline" : "AcDb2dPolyline";
    } else if ((flags & 128) && !(flags & 64)) {
        l.markers = {"AcDbFaceRecord", nullptr};
    } else {
        l.markers[1] = flags & 64 ? (flags & 128 ? "AcDbPolyFaceMeshVertex" : "AcDbPolygonMeshVertex")
                       : flags & 32 ? "AcDb3dPolylineVertex" : "AcDb2dVertex";
    }
    return l;
}

const Layout *layout_of(std::string_view type) {
    for (const Layout &l : kLayouts)
        if (type == l.type) return &l;
    return nullptr;
}

// Groups every entity has, which the format keeps in the AcDbEntity subclass.
bool is_common_code(int code) {
    switch (code) {
    case 6: case 48: case 60: case 62: case 67: case 284: case 347: case 370:
    case 390: case 420: case 430: case 440:
        return true;
    default:
        return false;
    }
}

constexpr std::size_t kMtextChunk = 250;

// Tracks the application groups "{NAME ... }" of group 102, inside which
// handles and markers belong to the application rather than the record.
struct BraceTracker {
    bool inside = false;
    // True when the tag is part of a 102 group.
    template <typename T>
    bool step(const T &t) {
        if (t.code == 102) {
            std::string_view v = value_of(t);
            inside = !v.empty() && v[0] == '{';
            return true;
        }
        return inside;
    }
};

// The end of an application group.  A reader closes a group a file left
// open where the record's own groups begin again, at the next subclass
// marker or the end of the record, so that they are not taken for the
// group's and every later save writes the record the same.
const TagView kGroupEnd = TagView::of("}", 0, 102);

// What a reader keeps of a record's tags, with the groups a file left open
// closed.  step is called for every tag in order, end once at the end.
struct ClosingBraces {
    BraceTracker braces;
    std::vector<const TagView *> &kept;
    // True when the tag belongs to an application group (it is kept then).
    bool step(const TagView &t) {
        if (braces.inside && t.code == 100) {
            kept.push_back(&kGroupEnd);
            braces.inside = false;
        }
        if (!braces.step(t)) return false;
        kept.push_back(&t);
        return true;
    }
    void end() {
        if (braces.inside) kept.push_back(&kGroupEnd);
    }
};

// Angles: the file gives them in degrees, the database (as ads_entget
// hands them out) in radians.  MTEXT's rotation is degrees in the files
// AutoCAD writes, and ezdxf and dxflib read it so, although Autodesk's DXF
// reference calls it radians; a vertex's 50 is the tangent of a fitted
// polyline.  The types the host does not model keep their groups as read.
constexpr double kRadiansPerDegree = std::numbers::pi / 180;

std::array<int, 2> angle_codes(std::string_view type) {
    if (type == "TEXT" || type == "ATTDEF" || type == "ATTRIB" || type == "ARC") return {50, 51};
    if (type == "INSERT" || type == "POINT" || type == "MTEXT" || type == "VERTEX") return {50, 0};
    return {0, 0};
}

void angles_to_radians(std::vector<Group> &groups, std::array<int, 2> codes) {
    for (Group &g : groups)
        if (g.code != 0 && (g.code == codes[0] || g.code == codes[1])) g.real[0] *= kRadiansPerDegree;
}

// Degrees written so that reading them back gives the same radians where
// a number of degrees does: the shortest of a few spellings (a file's own
// degrees always come back as the file had them).  About one radian value
// in ten has no such number; it comes back within a unit of its last place.
std::string degrees_text(double radians) {
    double degrees = radians / kRadiansPerDegree;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", degrees);
    if (real_value(buf) * kRadiansPerDegree != radians) return format_real(degrees);
    std::string s = buf;
    if (s.find_first_of(".en") == std::string::npos) s += ".0";
    return s;
}

// The angle tags of a record written from groups, in degrees: the n-th tag
// of an angle's code from the n-th group of it, as a record may hold the
// code more than once and the reader takes every one for an angle.
void angles_to_degrees(const std::vector<Group> &groups, std::array<int, 2> codes, Tags &tags) {
    for (int code : codes) {
        if (code == 0) continue;
        auto g = groups.begin();
        for (Tag &t : tags) {
            if (t.code != code) continue;
            g = std::find_if(g, groups.end(), [code](const Group &x) { return x.code == code; });
            if (g == groups.end()) break;
            t = Tag(code, degrees_text(g->real[0]));
            ++g;
        }
    }
}

}  // namespace

bool record_to_entity(const Record &record, Entity &e, std::string *error) {
    if (record.empty() || record[0].code != 0) {
        if (error) *error = "line " + std::to_string(record.empty() ? 0 : record[0].line) + ": entity expected";
        return false;
    }
    e.type = record[0].value();
    e.handle = 0;
    e.layer = "0";
    e.groups.clear();
    const Layout *layout = layout_of(e.type);
    // The owner (330) stands before the subclass markers; a 330 after them
    // is one of the record's own groups.
    bool have_handle = false, have_layer = false, have_owner = false, have_marker = false;
    bool mtext = e.type == "MTEXT";
    std::size_t mtext_at = std::string::npos;  // place of the joined contents
    std::string joined;
    TagView contents = TagView::of({}, 0, 1);
    // Scratch space kept from record to record (a drawing has many of them),
    // one for every thread that converts records.
    static thread_local std::vector<const TagView *> kept;
    kept.clear();
    ClosingBraces braces{{}, kept};
    for (std::size_t i = 1; i < record.size(); ++i) {
        const TagView &t = record[i];
        if (braces.step(t)) continue;
        if (t.code == 5 && !have_handle) {
            auto h = parse_handle(t.value());
            if (!h) {
                if (error)
                    *error = "line " + std::to_string(t.line) + ": bad handle \"" + std::string(t.value()) + "\" of " + e.type;
                return false;
            }
            e.handle = *h;
            have_handle = true;
            continue;
        }
        if (t.code == 8 && !have_layer) {
            e.layer = t.text();
            have_layer = true;
            continue;
        }
        if (layout) {
            if (t.code == 100) { have_marker = true; continue; }
            if (t.code == 330 && !have_owner && !have_marker) { have_owner = true; continue; }
            if (mtext && (t.code == 3 || t.code == 1)) {
                if (mtext_at == std::string::npos) {
                    mtext_at = kept.size();
                    contents = TagView::of({}, t.line, 1);
                    kept.push_back(&contents);
                }
                joined += t.value();
                continue;
            }
        }
        kept.push_back(&t);
    }
    braces.end();
    if (joined.size() > TagView::max_size) {
        if (error) *error = "line " + std::to_string(record[0].line) + ": the text of this MTEXT is too long";
        return false;
    }
    contents.data = joined.data();
    contents.size = joined.size();
    tags_to_groups(kept.data(), kept.data() + kept.size(), e.type == "LWPOLYLINE", e.groups);
    if (layout) angles_to_radians(e.groups, angle_codes(e.type));
    return true;
}

namespace {

// Takes out of a record what the layout written has no place for: before
// R2000 the owner (a 330 ahead of the AcDbEntity marker); in R12 also the
// subclass markers, the application groups and the references to objects.
void fit_to_version(Tags &record, std::size_t from, DxfVersion version) {
    if (version == DxfVersion::R2000) return;
    std::size_t kept = from;
    BraceTracker braces;
    bool before_entity_marker = true;
    for (std::size_t i = from; i < record.size(); ++i) {
        Tag &t = record[i];
        bool in_group = braces.step(t);
        if (t.is(100, "AcDbEntity")) before_entity_marker = false;
        bool drop = !in_group && t.code == 330 && before_entity_marker;
        if (version == DxfVersion::R12)
            drop = drop || in_group || t.code == 100 || (t.code >= 330 && t.code <= 369);
        if (drop) continue;
        if (kept != i) record[kept] = std::move(t);
        ++kept;
    }
    record.resize(kept);
}

}  // namespace

void entity_to_record(const Entity &e, Handle owner, Tags &out, DxfVersion version) {
    std::size_t start = out.size();
    write_entity_record(e, owner, out);
    fit_to_version(out, start, version);
}

void write_entity_record(const Entity &e, Handle owner, Tags &out) {
    out.emplace_back(0, e.type);
    out.emplace_back(5, handle_text(e.handle));
    const Layout *layout = layout_of(e.type);
    Layout by_flags;
    if (layout && (e.type == "POLYLINE" || e.type == "VERTEX")) {
        by_flags = polyline_layout(*layout, e);
        layout = &by_flags;
    }
    static Tags body;  // kept from entity to entity; drawings are written on one thread
    body.clear();
    groups_to_tags(e.groups, e.type == "LWPOLYLINE", body);
    if (layout) angles_to_degrees(e.groups, angle_codes(e.type), body);
    if (!layout) {
        // As the file had it, with the layer where it stood: after the
        // application groups, the owner and the AcDbEntity marker.
        std::size_t at = 0;
        BraceTracker braces;
        while (at < body.size()) {
            const Tag &t = body[at];
            if (braces.step(t) || t.code == 330 || t.is(100, "AcDbEntity") || t.code == 67) ++at;
            else break;
        }
        for (std::size_t i = 0; i < at; ++i) out.push_back(std::move(body[i]));
        out.push_back(text_tag(8, e.layer));
        for (std::size_t i = at; i < body.size(); ++i) out.push_back(std::move(body[i]));
        return;
    }
    // Leading application groups stay right after the handle.
    std::size_t i = 0;
    {
        BraceTracker braces;
        while (i < body.size() && braces.step(body[i])) out.push_back(std::move(body[i++]));
    }
    out.emplace_back(330, handle_text(owner));
    out.emplace_back(100, "AcDbEntity");
    std::size_t first = i;
    for (std::size_t k = first; k < body.size(); ++k)
        if (body[k].code == 67) out.push_back(body[k]);
    out.push_back(text_tag(8, e.layer));
    auto in_second = [layout](int code) {
        for (int c : layout->second)
            if (c != 0 && c == code) return true;
        return false;
    };
    auto is_xdata = [](int code) { return code >= 1000; };
    auto subclass_of = [&](int code) { return layout->markers[1] && in_second(code) ? 1 : 0; };
    for (std::size_t k = first; k < body.size(); ++k)
        if (is_common_code(body[k].code) && body[k].code != 67) out.push_back(body[k]);
    for (int sub = 0; sub < 2; ++sub) {
        if (layout->markers[sub]) out.emplace_back(100, layout->markers[sub]);
        else if (sub == 1 || layout->markers[0]) break;
        for (std::size_t k = first; k < body.size(); ++k) {
            Tag &t = body[k];
            if (is_common_code(t.code) || is_xdata(t.code) || subclass_of(t.code) != sub) continue;
            if (e.type == "MTEXT" && t.code == 1 && t.value.size() > kMtextChunk) {
                // Chunks of the file's text, never ending inside a caret pair.
                std::string_view s = t.value;
                while (s.size() > kMtextChunk) {
                    std::size_t n = 0;
                    while (n < kMtextChunk) n += s[n] == '^' && n + 1 < s.size() ? 2 : 1;
                    if (n > kMtextChunk) n -= 2;  // the last pair goes to the next chunk
                    out.emplace_back(3, std::string(s.substr(0, n)));
                    s.remove_prefix(n);
                }
                out.emplace_back(1, std::string(s));
                continue;
            }
            out.push_back(std::move(t));
        }
    }
    for (std::size_t k = first; k < body.size(); ++k)
        if (is_xdata(body[k].code)) out.push_back(std::move(body[k]));
}

// ---- Table records -----------------------------------------------------------

namespace {

// The subclass of a table's records ("AcDbLayerTableRecord").
const char *table_record_marker(std::string_view table) {
    static const std::pair<const char *, const char *> markers[] = {
        {"APPID", "AcDbRegAppTableRecord"}, {"BLOCK_RECORD", "AcDbBlockTableRecord"},
        {"DIMSTYLE", "AcDbDimStyleTableRecord"}, {"LAYER", "AcDbLayerTableRecord"},
        {"LTYPE", "AcDbLinetypeTableRecord"}, {"STYLE", "AcDbTextStyleTableRecord"},
        {"UCS", "AcDbUCSTableRecord"}, {"VIEW", "AcDbViewTableRecord"},
        {"VPORT", "AcDbViewportTableRecord"},
    };
    for (const auto &[name, marker] : markers)
        if (table == name) return marker;
    return nullptr;
}

}  // namespace

bool record_to_table_record(const Record &record, std::string_view table, TableRecord &r, std::string *error) {
    const int handle_code = table == "DIMSTYLE" ? 105 : 5;
    r = TableRecord();
    bool have_name = false, have_handle = false, have_owner = false, have_marker = false;
    std::vector<const TagView *> kept;
    ClosingBraces braces{{}, kept};
    for (std::size_t i = 1; i < record.size(); ++i) {
        const TagView &t = record[i];
        if (braces.step(t)) continue;
        if (t.code == handle_code && !have_handle) {
            r.handle = parse_handle(t.value()).value_or(0);
            have_handle = true;
            continue;
        }
        if (t.code == 2 && !have_name) { r.name = t.text(); have_name = true; continue; }
        if (t.code == 330 && !have_owner && !have_marker) { have_owner = true; continue; }
        if (t.code == 100) { have_marker = true; continue; }
        kept.push_back(&t);
    }
    braces.end();
    if (!have_name) {
        if (error) *error = "line " + std::to_string(record[0].line) + ": " + std::string(record[0].value()) + " entry without a name (group 2)";
        return false;
    }
    tags_to_groups(kept.data(), kept.data() + kept.size(), false, r.groups);
    if (table == "STYLE") angles_to_radians(r.groups, {50, 0});  // the obliquing angle
    return true;
}

void table_record_to_record(const TableRecord &r, std::string_view table, Handle owner, Tags &out,
                            DxfVersion version) {
    std::size_t start = out.size();
    write_table_record(r, table, owner, out);
    if (version != DxfVersion::R2000) {
        // The owner stands right after the handle and the application groups.
        std::size_t i = start + 2;
        BraceTracker braces;
        while (i < out.size() && braces.step(out[i])) ++i;
        if (i < out.size() && out[i].code == 330) out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        // Layouts are R2000's.
        if (table == "BLOCK_RECORD") {
            std::size_t kept = start;
            for (std::size_t k = start; k < out.size(); ++k) {
                if (out[k].code == 340) continue;
                if (kept != k) out[kept] = std::move(out[k]);
                ++kept;
            }
            out.resize(kept);
        }
    }
    fit_to_version(out, start, version);
}

void write_table_record(const TableRecord &r, std::string_view table, Handle owner, Tags &out) {
    out.emplace_back(0, std::string(table));
    out.emplace_back(table == "DIMSTYLE" ? 105 : 5, handle_text(r.handle));
    Tags body;
    groups_to_tags(r.groups, false, body);
    if (table == "STYLE") angles_to_degrees(r.groups, {50, 0}, body);
    std::size_t i = 0;
    BraceTracker braces;
    while (i < body.size() && braces.step(body[i])) out.push_back(std::move(body[i++]));
    out.emplace_back(330, handle_text(owner));
    out.emplace_back(100, "AcDbSymbolTableRecord");
    if (const char *marker = table_record_marker(table)) out.emplace_back(100, marker);
    out.push_back(text_tag(2, r.name));
    for (; i < body.size(); ++i) out.push_back(std::move(body[i]));
}

}  // namespace cad::dxf
