// The one way this project reads little-endian values out of outside input.
//
// Every parser of game or player files (ROM images, fonts, packages, pictures,
// settings) reads through these functions. A read that would reach past the
// end of the span yields 0 instead of touching memory outside it, so a parser
// never needs its own bounds arithmetic for single fields; where a parser has
// to tell "zero" from "missing" it asks `cabe` first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kv {

using Bytes = std::vector<std::uint8_t>;
using Vista = std::span<const std::uint8_t>;

// True when `largo` bytes starting at `pos` lie inside a buffer of `total`
// bytes. Written so that no sum can wrap.
constexpr bool cabe(std::size_t total, std::uint64_t pos, std::uint64_t largo) {
    return pos <= total && largo <= total - pos;
}

inline std::uint8_t u8(Vista v, std::uint64_t pos) {
    return cabe(v.size(), pos, 1) ? v[pos] : 0;
}

inline std::uint16_t u16(Vista v, std::uint64_t pos) {
    if (!cabe(v.size(), pos, 2)) return 0;
    return static_cast<std::uint16_t>(v[pos] | (v[pos + 1] << 8));
}

inline std::uint32_t u24(Vista v, std::uint64_t pos) {
    if (!cabe(v.size(), pos, 3)) return 0;
    return static_cast<std::uint32_t>(v[pos]) | (static_cast<std::uint32_t>(v[pos + 1]) << 8) |
           (static_cast<std::uint32_t>(v[pos + 2]) << 16);
}

inline std::uint32_t u32(Vista v, std::uint64_t pos) {
    if (!cabe(v.size(), pos, 4)) return 0;
    return static_cast<std::uint32_t>(v[pos]) | (static_cast<std::uint32_t>(v[pos + 1]) << 8) |
           (static_cast<std::uint32_t>(v[pos + 2]) << 16) | (static_cast<std::uint32_t>(v[pos + 3]) << 24);
}

// Writers for builders and for the library's in-place edits; a write that
// would not fit is dropped and reported.
inline bool poner_u16(std::span<std::uint8_t> v, std::uint64_t pos, std::uint16_t x) {
    if (!cabe(v.size(), pos, 2)) return false;
    v[pos] = static_cast<std::uint8_t>(x);
    v[pos + 1] = static_cast<std::uint8_t>(x >> 8);
    return true;
}

inline bool poner_u32(std::span<std::uint8_t> v, std::uint64_t pos, std::uint32_t x) {
    if (!cabe(v.size(), pos, 4)) return false;
    for (int i = 0; i < 4; ++i) v[pos + i] = static_cast<std::uint8_t>(x >> (8 * i));
    return true;
}

// Appends little-endian values to a growing buffer (builders only).
inline void anadir_u16(Bytes& b, std::uint16_t x) {
    b.push_back(static_cast<std::uint8_t>(x));
    b.push_back(static_cast<std::uint8_t>(x >> 8));
}

inline void anadir_u32(Bytes& b, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}

}  // namespace kv
