// A list's actions and events: the Select button and popup menu, the
// update dispatch (Ask), and the events of the list and its buttons.
#include "framework/browse.h"

namespace {

std::string buttonText(const rt::Control& c) { return c.text.empty() ? c.def->text : c.text; }

}  // namespace

// ---- the window ---------------------------------------------------------------------------

void BROWSECLASS::AddToolbarTarget(TOOLBARCLASS& toolbar) { toolbar.AddTarget(this); }

bool BROWSECLASS::Selecting() const { return WM && WM->REQUEST == SelectRecord; }

void BROWSECLASS::WindowOpened() {
  if (!WM || !WM->Window) return;
  opened_ = true;
  if (SELECTCONTROL && HIDESELECT) WM->Window->at(SELECTCONTROL).hidden = !Selecting();
  // A list opened to select hands its row back on Enter: its Select
  // button is the window's default button then.
  if (SELECTCONTROL && Selecting()) {
    for (auto& c : WM->Window->controls) c.isDefault = false;
    WM->Window->at(SELECTCONTROL).isDefault = true;
  }
  SetUsePopup();
}

void BROWSECLASS::SetUsePopup() {
  if (!USEPOPUP || !POPUP || !WM || !WM->Window) return;
  POPUP->Init();
  auto add = [&](int control) {
    if (control) POPUP->AddItemMimic(buttonText(WM->Window->at(control)), control);
  };
  if (Selecting()) add(SELECTCONTROL);
  add(INSERTCONTROL);
  add(CHANGECONTROL);
  add(DELETECONTROL);
}

// ---- actions ------------------------------------------------------------------------------

int BROWSECLASS::Ask(int request) {
  if (request != InsertRecord && page_.empty()) return Level::Notify;
  const gadu::Record* primed = nullptr;
  if (request == InsertRecord) {
    if (PrimeRecord() == Level::Benign) primed = &primary();
  } else {
    UpdateViewRecord();  // the row as it is now, not as it was read
    if (page_.empty()) return Level::Notify;
  }
  int response;
  {
    // The primed record goes with the request: a form that did not run
    // leaves no mark behind.
    PrimedInsert sent(primed);
    response = AskRecord(request);
  }
  ResetFromAsk(request, response);
  return response == RequestCompleted ? Level::Benign : Level::Notify;
}

int BROWSECLASS::AskRecord(int request) { return WM ? WM->Run(ASKPROCEDURE, request) : RequestCancelled; }

void BROWSECLASS::NotifyUpdateError() {
  if (WM && WM->Errors) WM->Errors->report(Level::Notify, Relation->file().errorText());
}

bool BROWSECLASS::usable(int control) const {
  return WM && WM->Window && WM->Window->visible(control) && WM->Window->enabled(control);
}

void BROWSECLASS::doSelect() {
  if (!Highlighted()) return;  // nothing to hand back
  UpdateViewRecord();
  if (!Highlighted()) return;
  WM->SetResponse(RequestCompleted);
}

// ---- the WINDOWCOMPONENT interface --------------------------------------------------------

int BROWSECLASS::TakeEvent() {
  if (!WM || !WM->Window || !View) return Level::Benign;
  const rt::Event& e = WM->CurrentEvent();
  if (e.control == 0) return Level::Benign;
  if (e.control == ListControl) {
    switch (e.kind) {
      case rt::EventKind::NewSelection: {
        int row = e.value ? e.value : WM->Window->at(ListControl).highlighted;
        if (row >= 1 && row <= static_cast<int>(page_.size()) && row != selected_) {
          selected_ = row;
          pagesChanged_ = true;
          TakeNewSelection();
        }
        return Level::Benign;  // the window's own handling follows
      }
      case rt::EventKind::ScrollUp:
      case rt::EventKind::ScrollDown:
      case rt::EventKind::PageUp:
      case rt::EventKind::PageDown:
      case rt::EventKind::ScrollTop:
      case rt::EventKind::ScrollBottom:
        TakeScroll(e.kind);
        return 1;
      case rt::EventKind::ListKey:
        return TakeKey() ? 1 : Level::Benign;
      case rt::EventKind::Accepted:
        // Enter or a double click: select, or change the row.
        if (e.value >= 1 && e.value <= static_cast<int>(page_.size()) && e.value != selected_) {
          selected_ = e.value;
          pagesChanged_ = true;
          TakeNewSelection();
        }
        // The row runs the action of a button only while a person could
        // press that button: a disabled or hidden one is no way in either.
        if (Selecting()) {
          if (!SELECTCONTROL || usable(SELECTCONTROL)) doSelect();
          return 1;
        }
        if (CHANGECONTROL && !page_.empty()) {
          if (usable(CHANGECONTROL)) Ask(ChangeRecord);
          return 1;
        }
        return Level::Benign;
      default:
        return Level::Benign;
    }
  }
  if (e.kind != rt::EventKind::Accepted && e.kind != rt::EventKind::Locate) return Level::Benign;
  SortOrder* o = Current();
  if (o && o->locator && o->locator->Control == e.control) {
    TakeAcceptedLocator();
    return 1;
  }
  if (e.kind != rt::EventKind::Accepted) return Level::Benign;
  if (SELECTCONTROL && e.control == SELECTCONTROL) {
    if (Selecting()) doSelect();
    return 1;
  }
  if (INSERTCONTROL && e.control == INSERTCONTROL) {
    Ask(InsertRecord);
    return 1;
  }
  if (CHANGECONTROL && e.control == CHANGECONTROL) {
    Ask(ChangeRecord);
    return 1;
  }
  if (DELETECONTROL && e.control == DELETECONTROL) {
    Ask(DeleteRecord);
    return 1;
  }
  return Level::Benign;
}

void BROWSECLASS::SetAlerts() {}

void BROWSECLASS::ReportReadError(const std::string& text) {
  VIEWMANAGER::ReportReadError(text);
  // The view reports through its table's error sink when it has one.
  if (Relation && Relation->file().errors()) return;
  if (WM && WM->Errors) WM->Errors->report(Level::Notify, text);
}
