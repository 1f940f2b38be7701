// Registers the drafting commands, each in its own file: the settings
// (SETVAR, LAYER, COLOR, OSNAP), drawing (CIRCLE, ARC, PLINE, RECTANG,
// POINT), editing (MOVE, COPY, ROTATE, SCALE, MIRROR, EXPLODE, SELECT,
// CHANGE, CHPROP), the display (ZOOM, REDRAW, REGEN, VSLIDE, MSLIDE) and
// inquiry (ID, DIST, AREA).
#include "platform/cad/cmd/drafting.h"

namespace cad::cmd {

void register_setvar_command();
void register_layer_command();
void register_color_command();
void register_osnap_command();
void register_circle_command();
void register_arc_command();
void register_pline_command();
void register_rectang_command();
void register_point_command();
void register_move_command();
void register_copy_command();
void register_rotate_command();
void register_scale_command();
void register_mirror_command();
void register_explode_command();
void register_select_command();
void register_change_command();
void register_chprop_command();
void register_zoom_command();
void register_redraw_command();
void register_regen_command();
void register_vslide_command();
void register_mslide_command();
void register_id_command();
void register_dist_command();
void register_area_command();

void register_drafting_commands()
{
    for (void (*reg)() : {register_setvar_command, register_layer_command, register_color_command,
                          register_osnap_command, register_circle_command, register_arc_command,
                          register_pline_command, register_rectang_command, register_point_command,
                          register_move_command, register_copy_command, register_rotate_command,
                          register_scale_command, register_mirror_command, register_explode_command,
                          register_select_command, register_change_command, register_chprop_command,
                          register_zoom_command, register_redraw_command, register_regen_command,
                          register_vslide_command, register_mslide_command, register_id_command,
                          register_dist_command, register_area_command})
        reg();
}

}  // namespace cad::cmd
