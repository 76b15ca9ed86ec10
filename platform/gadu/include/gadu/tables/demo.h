// Demo rows of the works, workers and social-security tables.
#pragma once

namespace gadu::demo {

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

}  // namespace gadu::demo
