// The calling thread's request and response, as plain numbers.
#include "gadu/tables/globals.h"
#include "tevra/frame/procedure.h"

namespace tevra {
int GlobalRequest() { return static_cast<int>(GLOBALREQUEST.n()); }
void SetGlobalRequest(int request) { GLOBALREQUEST = request; }
int GlobalResponse() { return static_cast<int>(GLOBALRESPONSE.n()); }
void SetGlobalResponse(int response) { GLOBALRESPONSE = response; }
}  // namespace tevra
