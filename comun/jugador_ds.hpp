// The one rule for an occupied player slot of the game's roster in memory,
// shared by the overlay, the technique watcher and the playable stand-in.
#pragma once

#include <cstdint>

namespace kv {

// Offset of the level byte inside a player record.
inline constexpr std::uint32_t kNivelJugador = 0xAA;

// A slot holds a player when its name starts with a printable byte and its
// level is 1 to 99.
constexpr bool jugador_ocupado(unsigned primera_letra, unsigned nivel) {
    return primera_letra >= 0x20 && primera_letra <= 0x7E && nivel >= 1 && nivel <= 99;
}

}  // namespace kv
