// A private PostgreSQL 15 server for the tests, in a temporary folder on a
// free loopback port.
//
// initdb runs once per machine (the data folder is kept as a template in the
// temporary folder and copied for each server); initdb and pg_ctl run as an
// unprivileged user: the system user `tevra_pg`, created with useradd when
// the program runs as root and it is missing. TEVRA_PG_BIN overrides the
// binaries' folder (/usr/lib/postgresql/15/bin).
//
// A whole ctest run shares one server: the test PgServer.Start starts it
// and writes its address into the file that TEVRA_PG_SERVER_FILE names (see
// tevra_pgserver), PgServer.Stop stops it. A test program run by itself,
// with no such file named, starts a server of its own.
#pragma once

#include <string>

namespace tevra::test {

class PgServer {
 public:
  // Starts a new server; throws std::runtime_error with the reason when it
  // cannot (its folder is then removed again).
  void start();
  // Stops the server (immediately: its data is thrown away) and removes its
  // folder. Nothing when there is none.
  void stop();

  // Writes the server's address to `file` / takes a server another process
  // started from it. readFrom throws std::runtime_error when the file holds
  // no address.
  void writeTo(const std::string& file) const;
  void readFrom(const std::string& file);

  bool running() const { return port_ != 0; }
  int port() const { return port_; }
  // "postgresql://postgres@127.0.0.1:<port>/<db>"
  std::string uri(const std::string& db) const;

 private:
  std::string base_;  // the server's folder: data/, its socket and logs
  int port_ = 0;
};

// The file the run's shared server is written to: TEVRA_PG_SERVER_FILE, ""
// when not set.
std::string sharedServerFile();

}  // namespace tevra::test
