// The seam between the host and the Qt screen: the host calls this to run
// with the Qt display. Built only with Qt.
#pragma once

namespace host {
// Runs the application window (menus of the module's procedures) or, when
// `script` is not empty, a script through the Qt display. Answers the
// program's exit code.
int runQt(int argc, char** argv);
}  // namespace host
