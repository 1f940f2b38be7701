// The dBASE table file as FoxPro writes it: a 32-byte header (version, date
// of the last update, record count, header and record lengths, the flag of
// a production index, the code page mark), one 32-byte descriptor per
// field, the terminator 0x0D (a Visual FoxPro table has its 263-byte
// back-link area after it), then the records, each a deletion flag (' ' or
// '*') and the fields' bytes, and the end-of-file byte 0x1A.
//
// The reader trusts nothing: a header whose lengths disagree with each
// other or with the file's size is refused, so that no read can pass the
// end of the file.  Bytes after the last record the header counts (the end
// mark, or a record a crash left half written) are ignored.
#ifndef QX_PLATFORM_DBF_TABLE_FILE_H
#define QX_PLATFORM_DBF_TABLE_FILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dbf {

inline constexpr std::uint8_t production_index_flag = 0x01;  // header byte 28
inline constexpr std::uint8_t code_page_1256 = 0x7E;          // header byte 29
inline constexpr char end_of_file = 0x1A;

struct FieldLayout {
    std::string name;           // upper case as stored, at most 10 characters
    char type = 'C';
    std::uint32_t offset = 0;   // in the record, after the deletion flag
    std::uint32_t length = 0;
    std::uint8_t decimals = 0;
};

struct TableLayout {
    std::uint8_t version = 0x03;
    std::uint32_t records = 0;
    std::uint16_t header_length = 0;
    std::uint16_t record_length = 0;
    std::uint8_t flags = 0;
    std::uint8_t code_page = 0;
    std::vector<FieldLayout> fields;

    std::uint64_t record_offset(std::uint32_t record) const  // from 1
    {
        return header_length + std::uint64_t(record - 1) * record_length;
    }
};

// The first 32 bytes give the length of the whole header; parse_table
// reads that many.  Both answer 0 or e4data.
int header_length_of(std::string_view first32, std::uint64_t file_size, std::size_t &length);
int parse_table(std::string_view header, std::uint64_t file_size, TableLayout &out);

// A new table's layout from its fields: offsets, lengths, the header
// length of a FoxPro 2 table.  e4data when a field is unfit.
struct NewField {
    std::string name;
    char type;
    int length;
    int decimals;
};
int plan_table(const std::vector<NewField> &fields, bool with_index, TableLayout &out);

// The header bytes of a layout, dated today (or by SOURCE_DATE_EPOCH).
std::string header_bytes(const TableLayout &layout);
// Bytes 1-7 of the header: the date and the record count.
std::string count_bytes(std::uint32_t records);

}  // namespace dbf

#endif
