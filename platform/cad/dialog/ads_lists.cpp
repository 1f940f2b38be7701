// The list being built between ads_start_list and ads_end_list: a new
// list, rows appended, or one row changed (every ads_add_list of a change
// replaces that same row again, as the host's does).
#include "platform/cad/dialog/runtime.h"

using namespace cad::dialog;
using cad::dcl::Tile;

namespace {

struct ListBuilder {
    Dialog *dialog = nullptr;
    Tile *tile = nullptr;
    short operation = LIST_NEW;
    std::size_t index = 0;   // the row LIST_CHANGE replaces
};

ListBuilder &builder()
{
    static ListBuilder b;
    return b;
}

}  // namespace

extern "C" int ads_start_list(ads_hdlg hdlg, const char *key, short operation, short index)
{
    builder() = {};
    Dialog *d = find_dialog(hdlg);
    Tile *tile = d && key ? find_tile(*d, key) : nullptr;
    if (!tile || !is_list(*tile))
        return RTERROR;
    switch (operation) {
    case LIST_NEW:
        // A new list box has nothing selected; a popup list shows its first row.
        tile->list.clear();
        tile->value = tile->type == cad::dcl::TileType::PopupList ? "0" : "";
        break;
    case LIST_APPEND:
        break;
    case LIST_CHANGE:
        if (index < 0 || static_cast<std::size_t>(index) >= tile->list.size())
            return RTERROR;
        break;
    default:
        return RTERROR;
    }
    builder() = {d, tile, operation, static_cast<std::size_t>(index < 0 ? 0 : index)};
    return RTNORM;
}

extern "C" int ads_add_list(const char *item)
{
    ListBuilder &b = builder();
    if (!b.tile || !item)
        return RTERROR;
    std::string row(item);
    row.resize(std::min(row.size(), static_cast<std::size_t>(TILE_STR_LIMIT - 1)));
    if (b.operation != LIST_CHANGE) {
        b.tile->list.push_back(std::move(row));
        return RTNORM;
    }
    if (b.index >= b.tile->list.size())
        return RTERROR;
    b.tile->list[b.index] = std::move(row);
    return RTNORM;
}

extern "C" int ads_end_list(void)
{
    bool open = builder().tile != nullptr;
    builder() = {};
    return open ? RTNORM : RTERROR;
}

namespace cad::dialog {

void forget_list_builder(const Dialog *dialog)
{
    if (!dialog || builder().dialog == dialog)
        builder() = {};
}

}  // namespace cad::dialog
