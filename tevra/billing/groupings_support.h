// The update form of the billing configuration: the frame's form with the
// check of required entries in the pass OK runs over every entry, and the
// form's own handling of accepted controls (lookups, buttons) kept out of
// the pass of a delete, which saves no field.
#pragma once

#include "tevra/frame/procedure.h"

namespace tevra::billing {

class BillingForm : public FormFrame {
 public:
  using FormFrame::FormFrame;
  int TakeAccepted() override;

 protected:
  // The form's own handling of an accepted control; Level::Notify consumes
  // the event (the focus is back where the handler put it).
  virtual int TakeOwnAccepted(int /*control*/) { return Level::Benign; }
  // Whether `control` is a required entry whose value is blank (a number:
  // zero).
  bool BlankRequired(int control) const;
};

// The text a required entry is refused with.
inline constexpr const char* kRequiredText = "Debe indicar un valor en este campo";

}  // namespace tevra::billing
