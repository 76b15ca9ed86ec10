// The rights editor and the date picker: placeholders until their windows
// land; the editor shows nothing and the picker answers the date it got.
#include "kajto/kajto.h"

void KAJ045(KAJQUEUECTL_t&, KAJQUEUECMP_t&) {}
std::int32_t O_CALENDAR(std::int32_t date) { return date; }
