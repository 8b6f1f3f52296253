// The few words of the game's own code that the mods library looks for
// before it hooks into it, written into a picture of DS main memory (the span
// starts at 0x02000000): the technique banner code around 0x02155B38, and the
// function return at 0x0205F384 that the first diagnostic hook uses.
#pragma once

#include <cstdint>
#include <span>

namespace kv::constructor {

// 0x02155B34 bl (the call before), 0x02155B38 ldrsb r0, [r5, #0xB] (the hook
// point), 0x02155B3C add r0, r0, #1.
void escribir_codigo_cartel(std::span<std::uint8_t> memoria);
// 0x0205F384 ldmia sp!, {r4-r11, pc}.
void escribir_retorno_prueba(std::span<std::uint8_t> memoria);

}  // namespace kv::constructor
