// Loading and checking dialog files, and building dialogs from them.
//
// A tile's attributes are its own first, then those of each prototype in
// the order written, the leftmost winning when two give the same attribute.
// Children come from the tile itself or else from its first prototype that
// has any.  A definition with children is a subassembly: a reference to it
// may neither change its attributes nor add children.
#include "platform/cad/dcl/dialog_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>

#include "platform/cad/core/host_state.h"
#include "platform/cad/dcl/base_definitions.h"

namespace cad::dcl {

namespace fs = std::filesystem;

namespace {

// Includes nested deeper than this are taken for a runaway.
constexpr int max_include_depth = 16;
// Longest path of prototypes and nesting from a definition, and most tiles
// one definition may build: far beyond any real dialog, and bounds on what
// a hostile file can make the host do.
constexpr int max_chain = 200;
constexpr long max_tiles = 10000;

std::string with_extension(const std::string &name)
{
    fs::path p(name);
    if (!p.has_extension())
        return name + ".dcl";
    return name;
}

std::string lower(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A file in dir whose name matches name without regard to case.
std::optional<std::string> find_in_folder(const fs::path &dir, const std::string &name)
{
    std::error_code ec;
    fs::path direct = dir / name;
    if (fs::is_regular_file(direct, ec))
        return direct.string();
    fs::path rel(name);
    if (rel.has_parent_path())
        return std::nullopt;
    std::string wanted = lower(name);
    for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (lower(it->path().filename().string()) == wanted && it->is_regular_file(ec))
            return it->path().string();
    }
    return std::nullopt;
}

class Loader {
public:
    explicit Loader(const FileFinder &finder) : finder_(finder) {}

    std::optional<Error> load_text(std::string_view text, const std::string &path)
    {
        stack_.push_back(canonical(path));
        IncludeHandler handler = [this, path](const std::string &name, int line) {
            return include(path, name, line);
        };
        auto e = parse(text, path, module_, handler, &faults_);
        stack_.pop_back();
        done_.insert(canonical(path));
        return e;
    }

    Module take() { return std::move(module_); }
    std::vector<Error> take_faults() { return std::move(faults_); }

private:
    static std::string canonical(const std::string &path)
    {
        std::error_code ec;
        fs::path p = fs::weakly_canonical(fs::path(path), ec);
        return ec ? path : p.string();
    }

    std::optional<Error> include(const std::string &from, const std::string &name, int line)
    {
        std::string wanted = with_extension(name);
        std::optional<std::string> found;
        fs::path wp(wanted);
        if (wp.is_absolute()) {
            std::error_code ec;
            if (fs::is_regular_file(wp, ec))
                found = wanted;
        } else {
            found = find_in_folder(fs::path(from).parent_path(), wanted);
        }
        if (!found && finder_)
            found = finder_(wanted);
        if (!found)
            return Error{from, line, "cannot find the included file \"" + name + "\""};
        std::string key = canonical(*found);
        if (std::find(stack_.begin(), stack_.end(), key) != stack_.end())
            return Error{from, line, "\"" + name + "\" includes itself"};
        if (done_.count(key))
            return std::nullopt;  // each file is read once however often it is included
        if (static_cast<int>(stack_.size()) >= max_include_depth)
            return Error{from, line, "includes nested too deeply"};
        auto text = read_file(*found);
        if (!text)
            return Error{from, line, "cannot read the included file \"" + *found + "\""};
        return load_text(*text, *found);
    }

    const FileFinder &finder_;
    Module module_;
    std::vector<Error> faults_;
    std::vector<std::string> stack_;
    std::set<std::string> done_;
};

// Looks names up in the file's definitions, then in the base.
struct Scope {
    const Module &own;

    const Definition *find(std::string_view name) const
    {
        auto it = own.definitions.find(name);
        if (it != own.definitions.end())
            return it->second.get();
        const Module &base = base_module();
        auto b = base.definitions.find(name);
        return b == base.definitions.end() ? nullptr : b->second.get();
    }

    bool is_base(const Definition *def) const
    {
        const Module &base = base_module();
        auto b = base.definitions.find(def->name);
        return b != base.definitions.end() && b->second.get() == def;
    }

    // The built-in type the definition descends from.
    TileType type_of(const Definition *def) const
    {
        for (int guard = 0; def && guard < 1000; ++guard) {
            if (is_base(def))
                if (auto t = type_from_name(def->name))
                    return *t;
            if (def->prototypes.empty())
                break;
            def = find(def->prototypes.front());
        }
        return TileType::Tile;
    }

    // The children a definition has, of its own or inherited from its
    // first prototype that has any.  Each definition is looked at once, so
    // that prototypes shared along many paths cost nothing more.
    const std::vector<Reference> *children_of(const Definition *def) const
    {
        std::set<const Definition *> seen;
        return children_of(def, seen);
    }

    const std::vector<Reference> *children_of(const Definition *def, std::set<const Definition *> &seen) const
    {
        if (!def || !seen.insert(def).second)
            return nullptr;
        if (!def->children.empty())
            return &def->children;
        for (const auto &p : def->prototypes)
            if (const auto *c = children_of(find(p), seen))
                return c;
        return nullptr;
    }
};

// Checks every definition of the module: each name it uses is defined, no
// tile is defined in terms of itself, and no subassembly is altered.
class Checker {
public:
    explicit Checker(const Module &module) : scope_{module}, module_(module) {}

    std::optional<Error> run()
    {
        // Definitions in file order; for each, cycles through everything it
        // reaches first, since the other checks follow prototypes.
        for (const auto &name : module_.order) {
            const Definition *def = module_.definitions.at(name).get();
            if (auto e = visit(def))
                return e;
            if (auto e = check_uses(*def, def->prototypes, def->attributes, def->children, def->line))
                return e;
            if (count_definition(def) > max_tiles)
                return Error{def->file, def->line,
                             "tile \"" + def->name + "\" holds more than " + std::to_string(max_tiles) + " tiles"};
        }
        return std::nullopt;
    }

private:
    std::optional<Error> check_uses(const Definition &in, const std::vector<std::string> &prototypes,
                                    const std::vector<Attribute> &attributes,
                                    const std::vector<Reference> &children, int line) const
    {
        for (const auto &p : prototypes) {
            const Definition *pd = scope_.find(p);
            if (!pd)
                return Error{in.file, line, "tile \"" + p + "\" is not defined"};
            if (scope_.children_of(pd) && (!attributes.empty() || !children.empty()))
                return Error{in.file, line,
                             "\"" + p + "\" holds other tiles; a reference to it cannot change it"};
        }
        for (const auto &ref : children)
            if (auto e = check_uses(in, ref.prototypes, ref.attributes, ref.children, ref.line))
                return e;
        return std::nullopt;
    }

    // Depth-first search for a definition reached again from itself,
    // through its prototypes or the tiles inside it.  Each definition's
    // height (its longest path of prototypes and nesting) is kept, and
    // bounded so that building a dialog can never run away.
    std::optional<Error> visit(const Definition *def, int depth = 0)
    {
        auto state = state_.find(def);
        if (state != state_.end() && state->second == Done)
            return std::nullopt;
        if (depth > max_chain)
            return Error{def->file, def->line, "tiles nested too deeply"};
        state_[def] = Open;
        int height = 0;
        auto e = visit_names(def, def->prototypes, def->line, depth, height);
        if (!e) {
            int below = 0;
            e = visit_children(def, def->children, depth, below);
            height = std::max(height, below);
        }
        if (!e && height > max_chain)
            e = Error{def->file, def->line, "tiles nested too deeply"};
        height_[def] = height;
        state_[def] = Done;
        return e;
    }

    // height: one more than the tallest of the children, or 0 for none.
    std::optional<Error> visit_children(const Definition *def, const std::vector<Reference> &children, int depth,
                                        int &height)
    {
        height = 0;
        for (const auto &ref : children) {
            int h = 0, below = 0;
            if (auto e = visit_names(def, ref.prototypes, ref.line, depth + 1, h))
                return e;
            if (auto e = visit_children(def, ref.children, depth + 1, below))
                return e;
            height = std::max({height, h + 1, below + 1});
        }
        return std::nullopt;
    }

    // height: one more than the tallest of the named definitions.
    std::optional<Error> visit_names(const Definition *def, const std::vector<std::string> &names, int line,
                                     int depth, int &height)
    {
        height = 0;
        for (const auto &n : names) {
            const Definition *target = scope_.find(n);
            if (!target)
                continue;
            auto s = state_.find(target);
            if (s != state_.end() && s->second == Open)
                return Error{def->file, line, "tile \"" + n + "\" is defined in terms of itself"};
            if (auto e = visit(target, depth + 1))
                return e;
            height = std::max(height, height_[target] + 1);
        }
        return std::nullopt;
    }

    // The number of tiles a definition's instance has below it, saturated
    // just above the limit; each definition is counted once.
    long count_definition(const Definition *def)
    {
        if (!def)
            return 0;
        auto it = counts_.find(def);
        if (it != counts_.end())
            return it->second;
        long n = 0;
        if (const auto *children = scope_.children_of(def))
            n = count_references(*children);
        counts_[def] = n;
        return n;
    }

    long count_references(const std::vector<Reference> &refs)
    {
        long n = 0;
        for (const auto &ref : refs) {
            n += 1;
            if (!ref.children.empty()) {
                n += count_references(ref.children);
            } else {
                for (const auto &p : ref.prototypes) {
                    const Definition *pd = scope_.find(p);
                    if (pd && scope_.children_of(pd)) {
                        n += count_definition(pd);
                        break;
                    }
                }
            }
            if (n > max_tiles)
                return max_tiles + 1;
        }
        return n;
    }

    enum State { Open, Done };
    std::map<const Definition *, long> counts_;
    std::map<const Definition *, int> height_;
    Scope scope_;
    const Module &module_;
    std::map<const Definition *, State> state_;
};

void merge(std::map<std::string, Value, std::less<>> &into, const std::vector<Attribute> &attributes)
{
    for (const auto &a : attributes)
        into.emplace(a.name, a.value);  // an attribute already there wins
}

// Adds a definition's attributes and, leftmost first, its prototypes'.  A
// definition met again adds nothing: everything it gives is there already.
void merge_definition(const Scope &scope, std::map<std::string, Value, std::less<>> &into,
                      const Definition *def, std::set<const Definition *> &seen)
{
    if (!def || !seen.insert(def).second)
        return;
    merge(into, def->attributes);
    for (const auto &p : def->prototypes)
        merge_definition(scope, into, scope.find(p), seen);
}

void set_state(Tile &tile)
{
    bool text_like = tile.type == TileType::Text || tile.type == TileType::TextPart ||
                     tile.type == TileType::Errtile;
    if (const Value *v = tile.attribute("value"))
        tile.value = v->text;
    else if (text_like)
        tile.value = tile.label();
    tile.enabled = tile.flag("is_enabled", true);
    if (const Value *l = tile.attribute("list")) {
        std::string_view rest = l->text;
        while (!rest.empty()) {
            auto nl = rest.find('\n');
            tile.list.emplace_back(rest.substr(0, nl));
            if (nl == std::string_view::npos)
                break;
            rest.remove_prefix(nl + 1);
        }
    }
}

std::unique_ptr<Tile> build(const Scope &scope, const std::vector<std::string> &prototypes,
                            const std::vector<Attribute> &attributes, const std::vector<Reference> &own_children,
                            std::string prototype_name, Tile *parent, int depth);

void build_children(const Scope &scope, Tile &tile, const std::vector<Reference> &children, int depth)
{
    for (const auto &ref : children) {
        std::string name = ref.prototypes.empty() ? std::string() : ref.prototypes.front();
        tile.children.push_back(
            build(scope, ref.prototypes, ref.attributes, ref.children, name, &tile, depth + 1));
    }
}

std::unique_ptr<Tile> build(const Scope &scope, const std::vector<std::string> &prototypes,
                            const std::vector<Attribute> &attributes, const std::vector<Reference> &own_children,
                            std::string prototype_name, Tile *parent, int depth)
{
    auto tile = std::make_unique<Tile>();
    tile->prototype = std::move(prototype_name);
    tile->parent = parent;
    merge(tile->attributes, attributes);
    std::set<const Definition *> seen;
    for (const auto &p : prototypes)
        merge_definition(scope, tile->attributes, scope.find(p), seen);
    tile->type = prototypes.empty() ? TileType::Tile : scope.type_of(scope.find(prototypes.front()));
    set_state(*tile);
    if (depth > 1000)
        return tile;  // cannot happen in a checked file
    const std::vector<Reference> *children = own_children.empty() ? nullptr : &own_children;
    for (size_t i = 0; !children && i < prototypes.size(); ++i)
        if (const Definition *pd = scope.find(prototypes[i]))
            children = scope.children_of(pd);
    if (children)
        build_children(scope, *tile, *children, depth);
    return tile;
}

LoadResult finish(Loader &loader, std::optional<Error> error, const std::string &path)
{
    if (error)
        return *error;
    Module module = loader.take();
    if (auto e = Checker(module).run())
        return *e;
    return std::make_shared<const DialogFile>(path, std::move(module), loader.take_faults());
}

}  // namespace

const Definition *DialogFile::find(std::string_view name) const
{
    return Scope{module_}.find(name);
}

bool DialogFile::is_dialog(std::string_view name) const
{
    auto it = module_.definitions.find(name);
    if (it == module_.definitions.end())
        return false;
    return Scope{module_}.type_of(it->second.get()) == TileType::Dialog;
}

std::vector<std::string> DialogFile::dialog_names() const
{
    std::vector<std::string> names;
    for (const auto &n : module_.order)
        if (is_dialog(n))
            names.push_back(n);
    return names;
}

std::unique_ptr<Tile> DialogFile::instantiate(std::string_view dialog) const
{
    if (!is_dialog(dialog))
        return nullptr;
    const Definition *def = module_.definitions.find(dialog)->second.get();
    Scope scope{module_};
    auto tile = build(scope, def->prototypes, def->attributes, def->children, def->name, nullptr, 0);
    tile->type = TileType::Dialog;
    return tile;
}

LoadResult load_dialog_text(std::string_view text, const std::string &path, const FileFinder &finder)
{
    Loader loader(finder);
    auto e = loader.load_text(text, path);
    return finish(loader, std::move(e), path);
}

LoadResult load_dialog_file(const std::string &path, const FileFinder &finder)
{
    auto text = read_file(path);
    if (!text)
        return Error{path, 0, "cannot read the file"};
    return load_dialog_text(*text, path, finder);
}

std::string format_report(const Error &error)
{
    std::string out = "Error in dialog file \"" + error.file + "\"";
    if (error.line > 0)
        out += ", line " + std::to_string(error.line);
    out += ":\n" + error.message + ".\n";
    return out;
}

}  // namespace cad::dcl
