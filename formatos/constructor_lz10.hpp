// An LZ10 packer of our own (the DS BIOS's LZ77 type 0x10), for the fixtures
// of the game's packed pictures.
#pragma once

#include "bytes.hpp"

namespace kv::constructor {

// Packs `datos` greedily with the longest match of 3 to 18 bytes up to 4096
// bytes back, overlapping matches included (a run of one byte becomes a
// literal and references at distance 1). With `solo_literales` every byte is
// a literal. Sizes above 0xFFFFFF do not fit the header and are cut.
Bytes comprimir_lz10(Vista datos, bool solo_literales = false);

}  // namespace kv::constructor
