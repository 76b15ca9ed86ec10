// The procedures of workers and withdrawals.
#pragma once

#include <cstdint>

namespace tevra {
// Worker form ("TEVR:FRMSBCT@F"): request in GLOBALREQUEST (1, 2, 6; a delete
// request is refused), answer in GLOBALRESPONSE.
void FRMSBCT();
// Worker form for the contractor-work assignment in COB ("TEVR:FRMSBCTCOB@F").
void FRMSBCTCOB();
// Workers browse ("TEVR:BRWSBCT@F"); in select mode the chosen worker is left
// in SBCT.
void BRWSBCT();
// New-worker check ("O_VALIDE_SBCT@F"), on the worker in SBCT, the
// assignment in COB and the system variables in VSF: 0 accepted (the
// worker's employee code, contractor, work and defaults filled), 1 refused.
std::uint8_t O_VALIDE_SBCT();
// Payroll employee synchronisation ("TEVR:ACTEST@FUc") after a worker form
// completed `request` (1 insert, 2 change) on the worker in SBCT. From the
// export table the request is taken from GLOBALREQUEST.
void ACTEST(std::uint8_t request);
// Register of workers' withdrawals.
void SLCSMR();  // "TEVR:SLCSMR@F"
void BRWSMR();  // "TEVR:BRWSMR@F"
void FRMSMR();  // "TEVR:FRMSMR@F"
}  // namespace tevra
