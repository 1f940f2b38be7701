// BLOCK: a new block definition from selected entities.  The name (or ?
// to list the blocks), the insertion base point, then "Select objects: ";
// the selected entities (ATTDEFs among them, an INSERT with its ATTRIBs
// and SEQEND) move into the definition, in drawing order, and leave the
// drawing.  A name already defined is refused and asked again: the host
// keeps a definition once made.
#include <algorithm>

#include "platform/cad/cmd/answers.h"
#include "platform/cad/cmd/builtins.h"
#include "platform/cad/cmd/processor.h"
#include "platform/cad/cmd/prompt_helpers.h"
#include "platform/cad/db/database.h"

namespace cad::cmd {
namespace {

bool valid_block_name(const std::string &name)
{
    return !name.empty() && name.size() <= 31 &&
           name.find_first_of("<>/\\\":;?*|,=` ") == std::string::npos;
}

void list_blocks()
{
    say("\nDefined blocks.");
    long count = 0;
    for (const auto &b : database().blocks()) {
        if (b->name.empty() || b->name.front() == '*')
            continue;  // anonymous and layout blocks
        say("\n  " + b->name);
        ++count;
    }
    say("\n\n" + std::to_string(count) + " user block(s).");
}

Task block_command(Context &ctx)
{
    std::string name;
    for (;;) {
        Answer a = co_await ctx.ask("\nBlock name (or ?): ");
        if (blank(a))
            co_return RTNORM;
        name = text_of(a);
        if (name == "?") {
            list_blocks();
            continue;
        }
        if (!valid_block_name(name)) {
            say("\nInvalid block name.");
            continue;
        }
        if (database().find_block(name)) {
            say("\nBlock " + upper(name) + " already exists.");
            continue;
        }
        break;
    }
    Point3 base{};
    for (;;) {
        Answer a = co_await ctx.ask("\nInsertion base point: ");
        if (auto p = point_of(a)) {
            base = *p;
            break;
        }
        say("\nInvalid point.");
    }
    SelectionSet chosen;
    Task selecting = select_objects(ctx, &chosen);
    Call selecting_call{selecting};
    co_await selecting_call;
    Database &db = database();
    // The definition keeps the drawing's order, whatever the order picked.
    std::vector<Entity *> members;
    for (EntityId id : db.drawing())
        if (std::find(chosen.begin(), chosen.end(), id) != chosen.end())
            if (Entity *e = db.find(id); e && !e->deleted)
                members.push_back(e);
    if (members.empty()) {
        say("\nNo objects selected; the block is not defined.");
        co_return RTNORM;
    }
    if (db.find_block(name)) {  // defined while the objects were selected
        say("\nBlock " + upper(name) + " already exists.");
        co_return RTNORM;
    }
    Block definition;
    definition.name = upper(name);
    std::copy(base.begin(), base.end(), definition.base);
    for (Entity *e : members)
        if (e->type == "ATTDEF")
            definition.flags |= 2;  // the block has attribute definitions
    std::size_t parts = 0;
    for (Entity *e : members)
        for (Entity *s = e; s && (s == e || s->owner == e->id); s = db.next(s))
            ++parts;
    Block *block = db.handles_left() >= parts + 3 ? db.add_block(std::move(definition)) : nullptr;
    if (!block) {
        say("\nThe block could not be defined.");
        co_return RTNORM;
    }
    for (Entity *e : members) {
        std::vector<Entity *> parts = {e};
        for (Entity *s = db.next(e); s && s->owner == e->id; s = db.next(s))
            parts.push_back(s);
        EntityId owner = 0;
        for (Entity *part : parts) {
            Entity copy;
            copy.type = part->type;
            copy.layer = part->layer;
            copy.groups = part->groups;
            Entity *added = db.add_entity(std::move(copy), block, part == e ? 0 : owner);
            if (part == e && added)
                owner = added->id;
        }
        ads_name gone;
        db.name_of(*e, gone);
        ads_entdel(gone);
    }
    co_return RTNORM;
}

}  // namespace

void register_block_command() { register_builtin({"BLOCK", block_command}); }

}  // namespace cad::cmd
