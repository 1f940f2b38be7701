// Little- and big-endian integers in file bytes.
#ifndef QX_PLATFORM_DBF_BYTES_H
#define QX_PLATFORM_DBF_BYTES_H

#include <cstdint>

namespace dbf {

inline std::uint32_t byte_at(const char *p, int i) { return static_cast<unsigned char>(p[i]); }

inline std::uint16_t get16(const char *p)
{
    return static_cast<std::uint16_t>(byte_at(p, 0) | byte_at(p, 1) << 8);
}
inline std::uint32_t get32(const char *p)
{
    return byte_at(p, 0) | byte_at(p, 1) << 8 | byte_at(p, 2) << 16 | byte_at(p, 3) << 24;
}
inline std::uint32_t get32_big(const char *p)
{
    return byte_at(p, 3) | byte_at(p, 2) << 8 | byte_at(p, 1) << 16 | byte_at(p, 0) << 24;
}
inline void put16(char *p, std::uint32_t v)
{
    p[0] = static_cast<char>(v);
    p[1] = static_cast<char>(v >> 8);
}
inline void put32(char *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>(v >> (8 * i));
}
inline void put32_big(char *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>(v >> (8 * (3 - i)));
}

}  // namespace dbf

#endif
