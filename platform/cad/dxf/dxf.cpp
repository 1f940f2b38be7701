// Loading and saving whole drawings.
#include "platform/cad/dxf/dxf.h"

#include <algorithm>

#include "platform/cad/dxf/atomic_file.h"
#include "platform/cad/dxf/document.h"
#include "platform/cad/dxf/drawing.h"
#include "platform/cad/dxf/tags.h"

namespace cad {

namespace {

// The layouts the host writes, by name and by the number of $ACADVER.
struct VersionNames {
    DxfVersion version;
    const char *name, *acadver;
};
const VersionNames kVersions[] = {
    {DxfVersion::R12, "R12", "AC1009"}, {DxfVersion::R14, "R14", "AC1014"}, {DxfVersion::R2000, "R2000", "AC1015"}};

const VersionNames &names_of(DxfVersion version) {
    for (const VersionNames &v : kVersions)
        if (v.version == version) return v;
    return kVersions[1];
}

}  // namespace

const char *acadver(DxfVersion version) { return names_of(version).acadver; }
const char *version_name(DxfVersion version) { return names_of(version).name; }

std::optional<DxfVersion> parse_dxf_version(std::string_view name) {
    std::string n = upper(name);
    for (const VersionNames &v : kVersions)
        if (n == v.name || n == v.acadver) return v.version;
    return std::nullopt;
}

namespace dxf {

namespace {


// The text of a DXF file as a fresh drawing and the header values it sets.
bool parse_drawing(std::string_view text, std::unique_ptr<Database> &fresh,
                   std::vector<HeaderValue> &header, std::string *error) {
    TagViews tags;
    if (!read_tags(text, tags, error)) return false;
    Document doc;
    if (!parse_document(tags, doc, error)) return false;
    fresh = std::make_unique<Database>();
    fresh->clear(false);
    // What the file leaves without a handle gets one the file gives nothing,
    // wherever in the file the handles stand and whatever its $HANDSEED.
    // ($HANDSEED's own group 5, after its group 9, names no object.)
    Handle highest = 0;
    for (std::size_t i = 0; i < tags.size(); ++i)
        if ((tags[i].code == 5 || tags[i].code == 105) && (i == 0 || tags[i - 1].code != 9))
            highest = std::max(highest, parse_handle(tags[i].value()).value_or(0));
    fresh->reserve_handles_through(highest);
    return document_to_database(doc, *fresh, header, error);
}

void install_drawing(std::unique_ptr<Database> fresh, const std::vector<HeaderValue> &header) {
    install_database(std::move(fresh));
    apply_header(header);
    clear_database_modified();
}

}  // namespace

bool read_drawing(std::string_view text, std::unique_ptr<Database> &db, std::string *error, bool install) {
    std::unique_ptr<Database> fresh;
    std::vector<HeaderValue> header;
    if (!parse_drawing(text, fresh, header, error)) return false;
    if (install)
        install_drawing(std::move(fresh), header);
    else
        db = std::move(fresh);
    return true;
}

std::string write_drawing(Database &db, DxfVersion version, std::size_t *left_out) {
    complete_for_saving(db);
    std::string out;
    out.reserve(1 << 16);
    std::size_t dropped = write_database(db, out, version);
    if (left_out) *left_out = dropped;
    return out;
}

}  // namespace dxf

bool load_dxf(const std::string &path, std::string *error, const std::function<void()> &before_install) {
    std::string text;
    if (!dxf::read_whole_file(path, text, error)) return false;
    std::unique_ptr<Database> fresh;
    std::vector<dxf::HeaderValue> header;
    if (!dxf::parse_drawing(text, fresh, header, error)) return false;
    if (before_install) before_install();
    dxf::install_drawing(std::move(fresh), header);
    return true;
}

bool save_dxf(const std::string &path, std::string *error, DxfVersion version, std::size_t *left_out) {
    std::string text = dxf::write_drawing(database(), version, left_out);
    if (!dxf::write_file_atomically(path, text, error)) return false;
    clear_database_modified();
    return true;
}

}  // namespace cad
