// The mods library as the stand-in runner holds it: every export bound by
// name.
#pragma once

#include "kv1_mods.h"

#define KV_CAMPO(nombre, tipo) tipo nombre = nullptr;
struct Mods {
    KV1_MODS_EXPORTACIONES(KV_CAMPO)
};
#undef KV_CAMPO
