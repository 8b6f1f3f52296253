#pragma once

#include <string>
#include <vector>

namespace lanz {

// The launcher's whole run: start-up, the event loop and shut-down. Returns
// the process exit status (0 after a normal quit, 1 when SDL, the window or
// its renderer cannot be set up). `instalar` are archives or folders to
// install as mods once the menu is up (UTF-8 paths, relative ones to the
// folder it was started in).
int principal(const std::vector<std::string>& instalar = {});

}  // namespace lanz
