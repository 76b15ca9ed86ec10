// Lookups of the contractor forms whose looked-up code is wider than the
// form's field (a trade code of up to 20 characters into a 4-character
// speciality): the chosen code is copied back cut to the field. Their
// entries take the frame's EntryLookup with TakeCode::Cut.
#pragma once

#include "tevra/frame/procedure.h"

namespace tevra::works {

// The lookup button: controls into variables, the list in select mode,
// the chosen code copied back cut on 1, the window refreshed.
void lookupButtonCut(WINDOWMANAGER& wm, gadu::Field& formField, gadu::Field& lookedUpField, int dispatchNumber);

// The calendar button of a date field: controls into variables, the date
// the user picks (starting from the field's), the window refreshed.
void calendarButton(WINDOWMANAGER& wm, gadu::Field& date);

// Trailing blanks ignored.
bool sameCode(const gadu::Field& field, const std::string& saved);

// An assignment (or a finished contract) names a stored work and a stored
// contractor: a blank or unknown one is refused with a message that names
// the field, and the focus goes to its entry (0: the form shows it without
// one). A read that failed is reported as such. The buffers of OBR and CTT
// are left as they were. Answers true when both are stored.
bool assignmentPartiesStored(WINDOWMANAGER& wm, const gadu::Field& work, int workEntry,
                             const gadu::Field& contractor, int contractorEntry);

}  // namespace tevra::works
