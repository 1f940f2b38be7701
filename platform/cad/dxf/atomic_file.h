// Whole-file writes that either replace the target with the complete new
// contents or leave it as it was: the bytes go to a temporary file beside
// the target, are flushed to the disk, and the temporary is renamed over
// the target.  A crash or a full disk never leaves a half-written file in
// place of a good one.
#ifndef QX_PLATFORM_CAD_DXF_ATOMIC_FILE_H
#define QX_PLATFORM_CAD_DXF_ATOMIC_FILE_H

#include <string>
#include <string_view>

namespace cad::dxf {

bool write_file_atomically(const std::string &path, std::string_view bytes, std::string *error);

// Reads a whole file; false with *error when it cannot be read.
bool read_whole_file(const std::string &path, std::string &bytes, std::string *error);

// Test-facing: make the next atomic writes fail as a full disk would after
// `bytes` bytes have been written to the temporary file (-1: never).
void simulate_write_failure_after(long bytes);

// Test-facing: stop atomic writes at one of their calls that change the
// disk, counted from 1 over every write of the temporary file, its sync, its
// close, the rename and the sync of the folder.  The call numbered `step`
// fails with EIO, as a failing disk would; or, with end_process, the
// process ends right after that call returns, as a crash or a power cut
// would leave things (exit status stop_exit_status).  0: never.
void simulate_stop_at_step(int step, bool end_process);
inline constexpr int stop_exit_status = 99;
// The calls of the last atomic write that counted as steps.
int steps_of_last_write();

}  // namespace cad::dxf

#endif
