/*
 * Passes each accepted control to the frame, then to the form's own hook and last, during the save
 * pass, to the blank check; a Notify from either of the last two ends the event.
 */
#include "tevra/billing/groupings_support.h"

namespace tevra::billing {

bool BillingForm::BlankRequired(int control) const {
  if (!Window || !control) return false;
  const rt::Control& c = Window->at(control);
  if (!c.def->required || c.def->kind != rt::Kind::Entry || !c.variable) return false;
  std::string value = rt::clip(c.variable->get());
  if (!c.variable->numeric()) return value.empty();
  // Zero in any layout counts as blank: "0.00" gets through every character, while "0.50" stops at
  // the 5. An empty number is blank too.
  for (char ch : value)
    if (ch != '0' && ch != '.' && ch != '-' && ch != ' ' && ch != '+') return false;
  return true;
}

int BillingForm::TakeAccepted() {
  int answer = FormFrame::TakeAccepted();
  int control = ACCEPTED();
  if (!control) return answer;
  if (InAcceptAll() && REQUEST == DeleteRecord) return answer;
  if (TakeOwnAccepted(control) == Level::Notify) return Level::Notify;
  if (InAcceptAll() && BlankRequired(control)) {
    rt::Message(kRequiredText, "Revise", rt::Icon::Exclamation);
    Select(control);
    return Level::Notify;
  }
  return answer;
}

}  // namespace tevra::billing
