// The administrator's command line of the tevra program:
//
//   tevra users add NAME GROUP
//   tevra users list                                         (the users and their groups)
//   tevra rights set GROUP PROCEDUREKEY run=1 add=1 change=1 delete=1 view=0
//   tevra rights control GROUP PROCEDUREKEY LABEL RULE      (RULE: two characters, "1D")
//   tevra rights list
//
// each with --database URI (the database of the settings when left out)
// and, on the embedded database only, --user NAME to act as that user (the
// file's permissions are the boundary there). On PostgreSQL the user is
// always the authenticated role. Only an administrator changes or lists
// users and rights; anyone else is refused and nothing changes. Rights
// and rules are given only for the module's procedure keys and, per
// procedure, the controls its rights cover (host/admin/procedures.h).
#pragma once

#include <iosfwd>
#include <string>

namespace host {

// -1 when argv is not an administrator's command (main goes on as usual);
// otherwise the exit status: 0 done, 1 refused or failed (nothing
// changed), 2 the command was not understood. `defaultDatabase` is the
// database of the settings, used when --database is not given.
int adminMain(int argc, char** argv, const std::string& defaultDatabase = {});
int adminMain(int argc, char** argv, std::ostream& out, std::ostream& err, const std::string& defaultDatabase = {});

}  // namespace host
