// Shared pieces of the picture tests: a fresh host whose support path finds
// the product's fonts, a scratch folder, entities, layers and blocks made
// in a few words, and a PNG read back into pixels.
#ifndef QX_TESTS_PLATFORM_CAD_PLOT_PLOT_FIXTURE_H
#define QX_TESTS_PLATFORM_CAD_PLOT_PLOT_FIXTURE_H

#include <gtest/gtest.h>

#include <cairo.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/cad/db/database.h"
#include "platform/cad/db/files.h"
#include "platform/cad/dxf/atomic_file.h"
#include "platform/cad/plot/picture.h"
#include "platform/cad/plot/sketch.h"
#include "platform/cad/session/session.h"
#include "../cmd/command_session.h"

namespace qx_test {

using cad::Group;

// Over the host session of the command tests (a fresh host, lines run at
// the command prompt).
class PlotTest : public CommandSession {
protected:
    void SetUp() override
    {
        CommandSession::SetUp();
        cad::set_product_folder(QX_PRODUCT);  // the product's fonts
        cad::set_support_folders({});
        cad::dxf::simulate_write_failure_after(-1);
        std::string pattern = (std::filesystem::temp_directory_path() / "qxplotXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        cad::dxf::simulate_write_failure_after(-1);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        cad::set_product_folder("");
        CommandSession::TearDown();
    }
    std::string path(const std::string &name) const { return dir_ + "/" + name; }

    static cad::Entity *add(const char *type, std::vector<Group> groups, const char *layer = "0",
                            cad::Block *block = nullptr, cad::EntityId owner = 0)
    {
        cad::Entity e;
        e.type = type;
        e.layer = layer;
        e.groups = std::move(groups);
        return cad::database().add_entity(std::move(e), block, owner);
    }
    static void layer(const char *name, long colour, long flags = 0)
    {
        cad::Database &db = cad::database();
        db.put_record(db.table("LAYER"), {name, 0, {Group::whole(70, flags), Group::whole(62, colour),
                                                   Group::str(6, "CONTINUOUS")}});
    }
    static cad::Block *block(const char *name, double bx = 0, double by = 0)
    {
        cad::Block b;
        b.name = name;
        b.base[0] = bx;
        b.base[1] = by;
        return cad::database().add_block(b);
    }

    std::string dir_;
};

inline cad::plot::Bounds window(double x1, double y1, double x2, double y2)
{
    cad::plot::Bounds b;
    b.add(cad::plot::Point{x1, y1});
    b.add(cad::plot::Point{x2, y2});
    return b;
}

// A PNG's pixels, read back with cairo.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;  // row by row
    cad::plot::Rgb at(int x, int y) const
    {
        std::uint32_t p = argb[static_cast<std::size_t>(y) * width + x];
        return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                static_cast<std::uint8_t>(p)};
    }
    bool white(int x, int y) const { return at(x, y) == cad::plot::Rgb{255, 255, 255}; }
};

inline Pixels read_png(const std::string &file)
{
    Pixels px;
    cairo_surface_t *s = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        px.width = cairo_image_surface_get_width(s);
        px.height = cairo_image_surface_get_height(s);
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char *data = cairo_image_surface_get_data(s);
        for (int y = 0; y < px.height; ++y)
            for (int x = 0; x < px.width; ++x)
                px.argb.push_back(*reinterpret_cast<const std::uint32_t *>(data + y * stride + x * 4));
    }
    cairo_surface_destroy(s);
    return px;
}

}  // namespace qx_test

#endif
