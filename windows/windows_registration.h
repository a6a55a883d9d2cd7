#pragma once
// Registers the window framework's scene components by name for templates.
// Window classes themselves belong to whoever writes them.

namespace qv {

void RegisterWindowsTypes();

}  // namespace qv
