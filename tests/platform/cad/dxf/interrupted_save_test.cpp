// A save stopped anywhere: at every call of the atomic write that changes
// the disk, the call failing or the process ending right after it, what is
// on disk then opens as the old drawing whole or the new one whole.
#include "dxf_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include "platform/cad/dxf/dxf.h"

namespace qx_test {
namespace {

// A drawing of n texts, the last one naming the drawing, large enough for
// several writes of the temporary file.
void make_drawing(int n, const std::string &name) {
    cad::install_database(std::make_unique<cad::Database>());
    cad::Database &db = cad::database();
    for (int i = 0; i < n; ++i) {
        cad::Entity e;
        e.type = "TEXT";
        e.groups = {cad::Group::pt(10, i, 0, 0), cad::Group::num(40, 1.0),
                    cad::Group::str(1, i + 1 == n ? name : "text \x7f\x10 " + std::to_string(i))};
        db.add_entity(e);
    }
}

// What the file holds: the number of texts and the last one's text, or
// "unreadable: why".
std::string on_disk(const std::string &file) {
    std::string error, text;
    if (!cad::dxf::read_whole_file(file, text, &error)) return "unreadable: " + error;
    std::unique_ptr<cad::Database> db;
    if (!cad::dxf::read_drawing(text, db, &error)) return "unreadable: " + error;
    const cad::Entity *last = db->find(db->drawing().back());
    return std::to_string(db->drawing().size()) + " " + cad::find_group(last->groups, 1)->text;
}

class InterruptedSave : public DxfTest {
protected:
    void TearDown() override {
        cad::dxf::simulate_stop_at_step(0, false);
        DxfTest::TearDown();
    }
};

TEST_F(InterruptedSave, LeavesTheOldDrawingOrTheNewOneWhole) {
    const std::string file = path("d.dxf");
    std::string error;
    auto start_with_the_old_drawing = [&] {
        make_drawing(10, "old");
        ASSERT_TRUE(cad::save_dxf(file, &error)) << error;
        for (const auto &entry : std::filesystem::directory_iterator(dir_))
            if (entry.path() != file) std::filesystem::remove(entry.path());  // what a crash left
        make_drawing(14000, "new");  // some megabytes: several writes
    };
    start_with_the_old_drawing();
    const std::string old_drawing = on_disk(file);
    ASSERT_EQ(old_drawing, "10 old");
    ASSERT_TRUE(cad::save_dxf(path("whole.dxf"), &error)) << error;
    const int steps = cad::dxf::steps_of_last_write();
    ASSERT_GE(steps, 6) << "the writes, the sync, the close, the rename and the folder's sync";
    const int rename_step = steps - 1;
    const std::string new_drawing = on_disk(path("whole.dxf"));
    ASSERT_EQ(new_drawing, "14000 new");
    std::filesystem::remove(path("whole.dxf"));

    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // The call fails: the save says so and the old drawing stays, with no
        // temporary left beside it; only a failing sync of the folder comes
        // after the new file is in place.
        start_with_the_old_drawing();
        cad::dxf::simulate_stop_at_step(step, false);
        bool saved = cad::save_dxf(file, &error);
        cad::dxf::simulate_stop_at_step(0, false);
        EXPECT_EQ(saved, step == steps) << error;
        EXPECT_EQ(on_disk(file), step == steps ? new_drawing : old_drawing);
        std::size_t files = 0;
        for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(dir_)) ++files;
        EXPECT_EQ(files, 1u) << "a temporary left behind";

        // The process ends right after the call: the old drawing or the new
        // one, whole, as the rename was made or not.
        start_with_the_old_drawing();
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            cad::dxf::simulate_stop_at_step(step, true);
            std::string ignored;
            cad::save_dxf(file, &ignored);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), cad::dxf::stop_exit_status) << "the save did not reach the step";
        EXPECT_EQ(on_disk(file), step >= rename_step ? new_drawing : old_drawing);
    }
}

}  // namespace
}  // namespace qx_test
