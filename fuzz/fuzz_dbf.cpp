// The dBASE table kit over any bytes: a table and its compound index, the
// first four bytes of the input telling how many of the rest are the table
// (low byte first).  Opened for reading, every record is read in record
// order and in the order of each tag the index has; opened for writing, a
// record is appended and sought, and the index checked and rebuilt.
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "platform/dbf/kit_testing.h"
#include "platform/dbf/table_kit.h"

namespace {

// Reads every field of every record in the selected order, boundedly.
void walk(DATA4 *data)
{
    int fields = d4numFields(data);
    int steps = 0;
    for (int rc = d4top(data); rc == r4success && steps < 2000; rc = d4skip(data, 1), ++steps)
        for (short f = 1; f <= fields; ++f)
            if (FIELD4 *field = d4fieldJ(data, f))
                QX_FUZZ_CHECK(std::strlen(f4str(field)) <= static_cast<std::size_t>(f4len(field)),
                              "a field longer than its width");
    d4bottom(data);
    d4skip(data, -3);
    d4go(data, 1);
    d4deleted(data);
    d4eof(data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 4)
        return 0;
    std::size_t table_size = data[0] | data[1] << 8 | data[2] << 16 | static_cast<std::size_t>(data[3]) << 24;
    std::string_view rest = qx_fuzz::text_of(data + 4, size - 4);
    table_size = std::min(table_size, rest.size());
    std::string table(rest.substr(0, table_size)), index(rest.substr(table_size));
    for (bool writable : {false, true}) {
        CODE4 settings{};
        code4init(&settings);
        DATA4 *d = dbf::open_bytes(&settings, table, index, writable);
        if (!d) {
            QX_FUZZ_CHECK(settings.errorCode < 0, "refused without an error code");
            return 0;
        }
        walk(d);
        for (const char *name : {"MAIN", "main", "NONE"}) {
            TAG4 *tag = d4tag(d, name);
            d4tagSelect(d, tag);
            if (!tag)
                continue;
            t4alias(tag);
            t4expr(tag);
            dbf::tag_depth(tag);
            walk(d);
            d4seek(d, "A");
            d4seek(d, "");
        }
        d4tagSelect(d, nullptr);
        if (writable) {
            d4check(d);
            if (d4appendBlank(d) == 0 && d4numFields(d) > 0)
                f4assign(d4fieldJ(d, 1), "FUZZ");
            if (d4reindex(d) == 0)
                QX_FUZZ_CHECK(d4check(d) == 0, "the index disagrees with the table right after its rebuild");
            if (TAG4 *tag = d4tag(d, "MAIN")) {
                d4tagSelect(d, tag);
                d4seek(d, "FUZZ");
            }
        }
        d4close(d);
        code4initUndo(&settings);
    }
    return 0;
}
