// tevra_pgserver start|stop FILE: starts the private PostgreSQL server a
// whole test run shares and writes its address to FILE, or stops the one
// FILE names and removes FILE. ctest runs these as the tests PgServer.Start
// and PgServer.Stop around every PostgreSQL test.
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>

#include "support/pgserver.h"

namespace {

// Stops the server `file` names, if any: one a run left behind when it
// ended before its PgServer.Stop, or the run's own.
void stopRecorded(const std::string& file) {
  if (!std::filesystem::exists(file)) return;
  tevra::test::PgServer server;
  try {
    server.readFrom(file);
    server.stop();
  } catch (const std::runtime_error&) {
    // an empty or unreadable file names no server
  }
  std::error_code ec;
  std::filesystem::remove(file, ec);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string verb = argc == 3 ? argv[1] : "";
  if (verb != "start" && verb != "stop") {
    std::cerr << "uso: tevra_pgserver start|stop ARCHIVO\n";
    return 2;
  }
  const std::string file = argv[2];
  try {
    stopRecorded(file);
    if (verb == "stop") return 0;
    tevra::test::PgServer server;
    server.start();
    try {
      server.writeTo(file);
    } catch (...) {
      server.stop();
      throw;
    }
    std::cout << "PostgreSQL de la ejecución: " << server.uri("") << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
