#pragma once

namespace lanz {

// The launcher's whole run: start-up, the event loop and shut-down. Returns
// the process exit status (0 after a normal quit, 1 when SDL, the window or
// its renderer cannot be set up).
int principal();

}  // namespace lanz
