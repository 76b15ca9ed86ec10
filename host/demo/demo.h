// The demo data set a first run puts into a new database: rows of the
// catalogs, the works, workers and social-security tables.
#pragma once

namespace host::demo {

// Adds a few departments with cities, dismissal causes, trades, withholding
// classes, clients and work types through the calling thread's file
// managers, in one transaction; throws std::runtime_error, writing nothing,
// when a row is refused.
void fillCatalogs();

// Adds a small consistent set in one transaction through the file managers
// of the calling thread: works with their clients and cities, contractors
// assigned to works (each with its branch mirror row), workers on those
// assignments with their payroll employees and salary history, the
// social-security parameters, services, entities and a period with the
// workers' affiliations and entry events, a compensation fund, the works
// grouping "OBDC" and the system variables. Expects the catalogs' demo
// (departments, cities, clients, work types) and empty tables of its own;
// throws std::runtime_error, writing nothing, when a row is refused.
void fillWorks();

}  // namespace host::demo
