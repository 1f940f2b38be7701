// The store of loaded dialog files.
#include "platform/cad/dcl/dialog_files.h"

#include <cstdio>
#include <filesystem>
#include <map>

#include "platform/cad/core/host_state.h"

namespace cad::dcl {

namespace {

struct Store {
    std::map<int, std::shared_ptr<const DialogFile>> files;
    int next_id = 1;
};

Store &store()
{
    static Store s;
    return s;
}

// Writes the faults of a load to the transcript and, all together, to the
// error file.
void report(const std::vector<Error> &errors)
{
    std::string text;
    for (const Error &error : errors) {
        std::string one = format_report(error);
        transcript().write("\n" + one);
        text += one;
    }
    if (std::FILE *f = std::fopen(error_file_name, "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

void report(const Error &error) { report(std::vector<Error>{error}); }

// A file loaded in spite of faults reports them; one without any removes
// the error file of an earlier load.
void report_faults(const DialogFile &file)
{
    if (!file.faults().empty()) {
        report(file.faults());
        return;
    }
    std::error_code ec;
    std::filesystem::remove(error_file_name, ec);
}

}  // namespace

int load_dialog(const std::string &name, const FileFinder &finder)
{
    if (name.empty())
        return 0;
    std::string wanted = name;
    if (!std::filesystem::path(name).has_extension())
        wanted += ".dcl";
    std::optional<std::string> path;
    std::error_code ec;
    if (finder)
        path = finder(wanted);
    else if (std::filesystem::is_regular_file(wanted, ec))
        path = wanted;
    if (!path)
        return 0;  // nothing to read: no report, as the host gives none
    LoadResult result = load_dialog_file(*path, finder);
    if (auto *error = std::get_if<Error>(&result)) {
        report(*error);
        return 0;
    }
    report_faults(*std::get<std::shared_ptr<const DialogFile>>(result));
    Store &s = store();
    int id = s.next_id++;
    s.files.emplace(id, std::get<std::shared_ptr<const DialogFile>>(std::move(result)));
    return id;
}

int load_dialog_text_file(std::string_view text, const std::string &name)
{
    LoadResult result = load_dialog_text(text, name);
    if (auto *error = std::get_if<Error>(&result)) {
        report(*error);
        return 0;
    }
    Store &s = store();
    int id = s.next_id++;
    s.files.emplace(id, std::get<std::shared_ptr<const DialogFile>>(std::move(result)));
    return id;
}

bool unload_dialog(int id)
{
    return store().files.erase(id) > 0;
}

std::shared_ptr<const DialogFile> loaded_dialog_file(int id)
{
    auto &files = store().files;
    auto it = files.find(id);
    return it == files.end() ? nullptr : it->second;
}

void unload_all_dialogs()
{
    store().files.clear();
}

}  // namespace cad::dcl
