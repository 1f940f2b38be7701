// Reading and writing dBASE table headers (table_file.h).
#include "platform/dbf/table_file.h"

#include <cctype>
#include <cstdlib>
#include <ctime>

#include "platform/dbf/bytes.h"
#include "platform/dbf/table_kit.h"

namespace dbf {

int header_length_of(std::string_view first32, std::uint64_t file_size, std::size_t &length)
{
    if (first32.size() < 32 || file_size < 33)
        return e4data;
    length = get16(first32.data() + 8);
    // The header, its 32-byte prologue, one descriptor and the terminator.
    if (length < 32 + 32 + 1 || length > file_size)
        return e4data;
    return 0;
}

int parse_table(std::string_view header, std::uint64_t file_size, TableLayout &out)
{
    std::size_t length = 0;
    if (header_length_of(header, file_size, length) != 0 || header.size() < length)
        return e4data;
    const char *h = header.data();
    TableLayout t;
    t.version = static_cast<std::uint8_t>(h[0]);
    t.records = get32(h + 4);
    t.header_length = static_cast<std::uint16_t>(length);
    t.record_length = get16(h + 10);
    t.flags = static_cast<std::uint8_t>(h[28]);
    t.code_page = static_cast<std::uint8_t>(h[29]);

    std::uint32_t offset = 1;
    std::size_t at = 32;
    for (;; at += 32) {
        if (at >= length)
            return e4data;  // no terminator inside the header
        if (h[at] == '\r')
            break;
        if (at + 32 + 1 > length)
            return e4data;  // a descriptor that runs into the records
        const char *d = h + at;
        FieldLayout f;
        for (int i = 0; i < 11 && d[i]; ++i) {
            unsigned char c = static_cast<unsigned char>(d[i]);
            if (c <= ' ' || c >= 127)
                return e4data;
            f.name += static_cast<char>(c);
        }
        f.type = d[11];
        f.length = static_cast<std::uint8_t>(d[16]);
        f.decimals = static_cast<std::uint8_t>(d[17]);
        if (f.name.empty() || f.length == 0 || !std::isgraph(static_cast<unsigned char>(f.type)))
            return e4data;
        f.offset = offset;
        offset += f.length;
        t.fields.push_back(std::move(f));
    }
    if (t.fields.empty() || offset != t.record_length)
        return e4data;
    std::uint64_t end = std::uint64_t(length) + std::uint64_t(t.records) * t.record_length;
    if (end > file_size)
        return e4data;
    out = std::move(t);
    return 0;
}

int plan_table(const std::vector<NewField> &fields, bool with_index, TableLayout &out)
{
    TableLayout t;
    t.flags = with_index ? production_index_flag : 0;
    t.code_page = code_page_1256;
    std::uint32_t offset = 1;
    if (fields.empty() || fields.size() > 254)
        return e4data;
    for (const NewField &n : fields) {
        FieldLayout f;
        if (n.name.empty() || n.name.size() > 10 || n.length < 1 || n.length > 254 || n.decimals < 0
            || n.decimals > 15)
            return e4data;
        for (char c : n.name) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
                return e4data;
            f.name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        for (const FieldLayout &other : t.fields)
            if (other.name == f.name)
                return e4data;
        f.type = static_cast<char>(std::toupper(static_cast<unsigned char>(n.type)));
        if (f.type != 'C' && f.type != 'N' && f.type != 'D' && f.type != 'L')
            return e4data;
        f.length = static_cast<std::uint32_t>(n.length);
        f.decimals = static_cast<std::uint8_t>(n.decimals);
        f.offset = offset;
        offset += f.length;
        t.fields.push_back(std::move(f));
    }
    if (offset > 65535)
        return e4data;
    t.record_length = static_cast<std::uint16_t>(offset);
    t.header_length = static_cast<std::uint16_t>(32 + 32 * t.fields.size() + 1);
    out = std::move(t);
    return 0;
}

namespace {

std::tm today()
{
    std::time_t now = std::time(nullptr);
    if (const char *epoch = std::getenv("SOURCE_DATE_EPOCH"))
        now = static_cast<std::time_t>(std::strtoll(epoch, nullptr, 10));
    std::tm parts{};
    gmtime_r(&now, &parts);
    return parts;
}

}  // namespace

std::string count_bytes(std::uint32_t records)
{
    std::tm date = today();
    std::string out(7, '\0');
    out[0] = static_cast<char>(date.tm_year % 256);  // years since 1900
    out[1] = static_cast<char>(date.tm_mon + 1);
    out[2] = static_cast<char>(date.tm_mday);
    put32(out.data() + 3, records);
    return out;
}

std::string header_bytes(const TableLayout &t)
{
    std::string out(t.header_length, '\0');
    out[0] = static_cast<char>(t.version);
    std::string counted = count_bytes(t.records);
    out.replace(1, counted.size(), counted);
    put16(out.data() + 8, t.header_length);
    put16(out.data() + 10, t.record_length);
    out[28] = static_cast<char>(t.flags);
    out[29] = static_cast<char>(t.code_page);
    std::size_t at = 32;
    for (const FieldLayout &f : t.fields) {
        out.replace(at, f.name.size(), f.name);
        out[at + 11] = f.type;
        put32(out.data() + at + 12, f.offset);
        out[at + 16] = static_cast<char>(f.length);
        out[at + 17] = static_cast<char>(f.decimals);
        at += 32;
    }
    out[at] = '\r';
    return out;
}

}  // namespace dbf
