// Database test fixtures: the same tests on SQLite and on PostgreSQL.
//
// Write a database test once and run it on both engines:
//
//   #include "support/dbtest.h"
//
//   class CityTest : public tevra::test::DbTest {};
//
//   TEST_P(CityTest, DeletingADepartmentWithCitiesIsRefused) {
//     ...                       // a fresh, empty database for this test
//   }
//   TEVRA_DB_TEST_SUITE(CityTest);   // Db/CityTest.X/SQLite and Db/CityTest.X/PostgreSQL
//
// Before each test DbTest creates a new empty database (an SQLite file in a
// temporary folder, or a new database on the private PostgreSQL server),
// points gadu::setDatabase at it and calls gadu::resetThread(), so the
// calling thread's connection, file managers (opens, positions, error sink)
// and record buffers start clean. The tables are created on first use by
// the data module itself. After the test it calls gadu::resetThread()
// again.
//
// PostgreSQL databases live on a private PostgreSQL 15 server (see
// support/pgserver.h). Under ctest the whole run shares one: the test
// PgServer.Start starts it, every PostgreSQL test requires it (a ctest
// fixture) and finds it through TEVRA_PG_SERVER_FILE, and the databases a
// test process made are dropped when it ends. A test program run by itself
// starts a server of its own on first need, and stops it when it ends.
// Database names carry the process id, so parallel processes never meet.
// The user names the tests give (luis, ana, rosa, pedro, otro, admin) are
// login roles on the server, as `users add` needs there; the two roles a
// database's schema makes for its users go when the database is dropped.
// When there is no server, every PostgreSQL test FAILS with the reason:
// they are never skipped.
//
// otherUser(fn) runs fn on another thread, which has its own connection to
// the same database, its own record buffers and file managers: a second
// user working at the same time. Exceptions thrown by fn come back to the
// caller; gtest assertions inside fn are recorded as usual.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace tevra::test {

enum class Engine { SQLite, PostgreSQL };

// A new empty database on `engine`: its gadu URI ("sqlite:/tmp/...",
// "postgresql://..."). Throws std::runtime_error when it cannot be made.
std::string freshDatabase(Engine engine);

// The private PostgreSQL server's URI for database `db` (starting it when
// needed; throws std::runtime_error with the reason when it cannot).
std::string postgresUri(const std::string& db = "postgres");

// Runs fn on another thread (another user of the same database).
void otherUser(const std::function<void()>& fn);

class DbTest : public ::testing::TestWithParam<Engine> {
 protected:
  void SetUp() override;
  void TearDown() override;
  Engine engine() const { return GetParam(); }
  bool postgres() const { return GetParam() == Engine::PostgreSQL; }
  const std::string& uri() const { return uri_; }

 private:
  std::string uri_;
};

std::string engineName(const ::testing::TestParamInfo<Engine>& info);

}  // namespace tevra::test

#define TEVRA_DB_TEST_SUITE(Fixture)                                                                    \
  INSTANTIATE_TEST_SUITE_P(Db, Fixture,                                                                 \
                           ::testing::Values(tevra::test::Engine::SQLite, tevra::test::Engine::PostgreSQL), \
                           tevra::test::engineName)
