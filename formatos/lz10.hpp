// The DS BIOS's LZ77 decompression (type 0x10), which most of the game's
// pictures are packed with.
#pragma once

#include <cstdint>

#include "bytes.hpp"

namespace kv {

// The unpacked bytes, or an empty buffer when the stream is not type 0x10 or
// declares a size of 0. A damaged stream gives what was unpacked before the
// damage; a reference is copied whole, so the result may run up to 17 bytes
// past the declared size. Unpacking stops at `maximo` bytes (give what the
// caller can use: a stream may declare up to 16 MiB) or the declared size,
// whichever is less, 17 bytes more at most likewise.
kv::Bytes lz10(kv::Vista datos, std::size_t maximo = SIZE_MAX);

}  // namespace kv
