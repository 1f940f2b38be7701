// Picking one entity: ads_entsel, ads_nentsel and ads_nentselp.  A pick
// hits the nearest entity within the pick box; a miss refuses with ERRNO 7,
// a bare Enter with ERRNO 52, both RTERROR; Esc gives RTCAN; a keyword of
// the pending initget gives RTKWORD.  Scripts and
// tests may also name the entity by its handle.
//
// The nested forms look inside what was picked: an attribute of a block
// reference comes back as its ATTRIB (with the identity matrix and no
// container list); an entity inside a block reference comes back as the
// definition's entity, with the matrix that takes the definition's
// coordinates to the world and the container list of the references it
// lies in, innermost first.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/ads.h"
#include "platform/cad/core/host_state.h"
#include "platform/cad/db/errors.h"
#include "platform/cad/input/input.h"
#include "platform/cad/select/entity_geometry.h"
#include "platform/cad/select/selection.h"

using namespace cad;

namespace {

struct Pick {
    int rc = RTNORM;
    bool by_handle = false;
    Entity *entity = nullptr;  // by handle
    double point[3] = {0, 0, 0};
};

// Reads one pick at the prompt.  A typed word that initget's keywords
// name answers RTKWORD (the keyword for ads_getinput); the setting is used
// up either way.
Pick read_pick(const char *prompt)
{
    Pick p;
    const InitgetSetting initget = take_initget();
    while (true) {
        transcript().write(prompt);
        set_current_prompt(prompt);
        std::optional<InputEvent> ev = read_event(ReadMode::Word);
        if (!ev) {
            p.rc = RTCAN;
            return p;
        }
        switch (ev->kind) {
        case EventKind::Cancel:
            transcript().write("*Cancel*");
            p.rc = RTCAN;
            return p;
        case EventKind::Enter:
            p.rc = refuse(errno_null_response);
            return p;
        case EventKind::Pick:
            echo_answer(*ev);
            std::memcpy(p.point, ev->point.data(), sizeof p.point);
            return p;
        case EventKind::PickHandle: {
            echo_answer(*ev);
            p.by_handle = true;
            auto h = parse_handle(ev->text);
            p.entity = h ? database().find_by_handle(*h) : nullptr;
            if (p.entity && p.entity->deleted)
                p.entity = nullptr;
            if (p.entity)
                if (const Group *g = find_group(p.entity->groups, 10))
                    std::memcpy(p.point, g->real, sizeof p.point);
            return p;
        }
        case EventKind::Line: {
            echo_answer(*ev);
            if (ev->text.empty()) {
                p.rc = refuse(errno_null_response);
                return p;
            }
            if (auto pt = parse_point(ev->text)) {
                std::memcpy(p.point, pt->data(), sizeof p.point);
                return p;
            }
            if (std::optional<std::string> k = match_keyword(initget.keywords, ev->text)) {
                keep_input(*k);
                p.rc = RTKWORD;
                return p;
            }
            transcript().write("\n*Invalid selection*\nExpects a single object.");
            continue;
        }
        case EventKind::Dialog:
            // A dialog's action where none is open: the script is wrong, as
            // at every other prompt.
            fail_input(&*ev, "no dialog is open for \"" + describe(*ev) + "\"");
            p.rc = RTCAN;
            return p;
        default: break;
        }
    }
}

void identity(ads_matrix m)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m[i][j] = i == j ? 1.0 : 0.0;
}

// The entity of the definition nearest to a point of the reference's
// space, within a pick box of `box` units of that space.  Gives the
// reference's matrix, and the point and the box in definition units.
Entity *inside_block(const Entity &insert, double *x, double *y, double *box, ads_matrix m)
{
    Block *block = insert_matrix(insert, m);
    double lx, ly, scale;
    if (!block || !to_definition(m, *x, *y, &lx, &ly, &scale))
        return nullptr;
    Database &db = database();
    double local_box = *box / scale;
    Entity *best = nullptr;
    double best_d = 0;
    for (EntityId id : block->entities) {
        Entity *e = db.find(id);
        if (e->deleted || e->type == "ATTDEF")
            continue;
        auto dist = pick_distance(*e, lx, ly);
        if (dist && *dist <= local_box && (!best || *dist <= best_d)) {
            best = e;
            best_d = *dist;
        }
    }
    if (best) {
        *x = lx;
        *y = ly;
        *box = local_box;
    }
    return best;
}

// m := m × inner.
void compose(ads_matrix m, const ads_matrix inner)
{
    ads_matrix out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            out[i][j] = 0;
            for (int k = 0; k < 4; ++k)
                out[i][j] += m[i][k] * inner[k][j];
        }
    std::memcpy(m, out, sizeof(ads_matrix));
}

// Block references inside block references are followed this deep.
constexpr int max_nesting = 16;

// The nested pick: the entity and, when it lies inside block references,
// the references (innermost first) and the matrix from the innermost
// definition to the world.
int nested(const Pick &p, ads_name entres, ads_matrix m, std::vector<Entity *> &containers)
{
    Database &db = database();
    identity(m);
    containers.clear();
    Entity *e = p.by_handle ? p.entity : entity_at(p.point[0], p.point[1], true);
    if (!e)
        return refuse(errno_pick_failed);
    double x = p.point[0], y = p.point[1], box = pick_box();
    while (!p.by_handle && e->type == "INSERT" && containers.size() < max_nesting) {
        ads_matrix inner;
        Entity *in = inside_block(*e, &x, &y, &box, inner);
        if (!in)
            break;
        compose(m, inner);
        containers.insert(containers.begin(), e);
        e = in;
    }
    db.name_of(*e, entres);
    return RTNORM;
}

// The container list the caller releases; null when there is none (or it
// cannot be made).
resbuf *container_list(const std::vector<Entity *> &containers)
{
    resbuf *head = nullptr, *tail = nullptr;
    for (Entity *c : containers) {
        resbuf *rb = ads_newrb(RTENAME);
        if (!rb) {
            ads_relrb(head);
            return nullptr;
        }
        database().name_of(*c, rb->resval.rlname);
        (tail ? tail->rbnext : head) = rb;
        tail = rb;
    }
    return head;
}

}  // namespace

extern "C" int ads_entsel(const char *str, ads_name entres, ads_point ptres)
{
    Pick p = read_pick(str ? str : "\nSelect object: ");
    if (p.rc != RTNORM)
        return p.rc;
    Database &db = database();
    Entity *e = p.by_handle ? p.entity : entity_at(p.point[0], p.point[1], false);
    if (e && e->is_sub_entity())
        e = db.find(e->owner);
    if (!e || e->block)
        return refuse(errno_pick_failed);
    db.name_of(*e, entres);
    if (ptres)
        std::memcpy(ptres, p.point, sizeof(ads_point));
    return RTNORM;
}

extern "C" int ads_nentselp(const char *str, ads_name entres, ads_point ptres, int pickflag,
                            ads_matrix xformres, struct resbuf **refstkres)
{
    Pick p;
    if (pickflag && ptres) {
        std::memcpy(p.point, ptres, sizeof p.point);
    } else {
        p = read_pick(str ? str : "\nSelect object: ");
        if (p.rc != RTNORM)
            return p.rc;
    }
    ads_matrix m;
    std::vector<Entity *> containers;
    int rc = nested(p, entres, m, containers);
    if (rc != RTNORM)
        return rc;
    if (ptres)
        std::memcpy(ptres, p.point, sizeof(ads_point));
    if (xformres)
        std::memcpy(xformres, m, sizeof(ads_matrix));
    if (refstkres)
        *refstkres = container_list(containers);
    return RTNORM;
}

extern "C" int ads_nentsel(const char *str, ads_name entres, ads_point ptres,
                           ads_point xformres[4], struct resbuf **refstkres)
{
    Pick p = read_pick(str ? str : "\nSelect object: ");
    if (p.rc != RTNORM)
        return p.rc;
    ads_matrix m;
    std::vector<Entity *> containers;
    int rc = nested(p, entres, m, containers);
    if (rc != RTNORM)
        return rc;
    if (ptres)
        std::memcpy(ptres, p.point, sizeof(ads_point));
    if (xformres) {
        // Rows 0-2: the images of the X, Y and Z axes; row 3: the origin.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j)
                xformres[i][j] = m[j][i];
    }
    if (refstkres)
        *refstkres = container_list(containers);
    return RTNORM;
}
