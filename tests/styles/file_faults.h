// Failures of the C library's file calls, for the tests of the font list
// file.  The test program is linked with the calls wrapped (-Wl,--wrap), so
// that every fopen, fgets, fread, fputs, fputc, fwrite, fclose, rename and
// remove
// of the code under test passes here first (and ferror, which reports a
// read failed here).  Armed, the chosen call fails
// as a full disk or a read-only folder would make it fail, with errno set;
// otherwise every call goes through unchanged.
#ifndef QX_TESTS_STYLES_FILE_FAULTS_H
#define QX_TESTS_STYLES_FILE_FAULTS_H

namespace file_faults {

// Calls counted since the last reset (armed or not).
long calls();
// The nth call from now fails (1: the next); with from_then_on, that call
// and every later one.
void fail_call(long n, bool from_then_on = false);
// Every call that writes (opening for writing, writes, renames, removes)
// fails with EROFS: a folder on a read-only file system.
void read_only(bool on);
// Back to passing every call through, the count at 0.
void reset();

}  // namespace file_faults

#endif
