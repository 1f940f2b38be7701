// The DCL loader over any text: the file parsed and checked, and every
// dialog it defines built, laid out, and shown as a snapshot, a terminal
// form and an SVG picture.
#include "fuzz/fuzz_support.h"
#include "platform/cad/dcl/dialog_file.h"
#include "platform/cad/dialog/dialog.h"
#include "platform/cad/dialog/layout.h"
#include "platform/cad/dialog/runtime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view text = qx_fuzz::text_of(data, size);
    // An @include of a device would read without end; files are fine.
    for (std::string_view device : {"/dev", "/proc", "/sys"})
        if (text.find(device) != std::string_view::npos)
            return 0;
    std::string path = (qx_fuzz::scratch_folder() / "fuzz.dcl").string();
    cad::dcl::LoadResult loaded = cad::dcl::load_dialog_text(text, path);
    if (const auto *error = std::get_if<cad::dcl::Error>(&loaded)) {
        cad::dcl::format_report(*error);
        return 0;
    }
    const auto &file = std::get<std::shared_ptr<const cad::dcl::DialogFile>>(loaded);
    for (const std::string &name : file->dialog_names()) {
        cad::dialog::Dialog d;
        d.name = name;
        d.file = path;
        d.root = file->instantiate(name);
        QX_FUZZ_CHECK(d.root, "dialog " + name + " is named but cannot be built");
        cad::dialog::prepare_tiles(d);
        cad::dcl::outline(*d.root, true);
        cad::dialog::lay_out(*d.root);
        cad::dialog::snapshot(d);
        cad::dialog::terminal_form(d);
        cad::dialog::render_svg(d);
    }
    return 0;
}
