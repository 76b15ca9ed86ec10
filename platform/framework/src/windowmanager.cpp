/*
 * Runs a window from opening to closing and carries the record it edits through to saving. Run
 * calls Init, Ask and Kill in turn; Ask takes events one at a time into `event_`, and TakeEvent
 * offers each to the registered components before the window's own handlers. Accepting the OK
 * control posts Completed, which checks the entries, saves the record and sets the response.
 * SetResponse does not close anything itself: it posts CloseWindow, whose handling sets `closing_`
 * and so ends the loop. Components, files and records are held by address and have to outlive
 * their use here.
 */
#include "framework/windowmanager.h"

#include <algorithm>

namespace {

// Lists controls depth first, a parent before its children. A control's number is its place in the
// list, from 1, and parent 0 means the window itself.
void flatten(const std::vector<rt::ControlDef>& list, int parent, std::vector<FlatControl>& out) {
  for (const auto& c : list) {
    out.push_back({&c, parent, rt::controlLabel(c)});
    // Taken before the children are added: the size is this control's own number only until then.
    int self = static_cast<int>(out.size());
    flatten(c.children, self, out);
  }
}

}  // namespace

std::vector<FlatControl> FlattenControls(const rt::WindowDef& window) {
  std::vector<FlatControl> out;
  flatten(window.controls, 0, out);
  return out;
}

WINDOWMANAGER::~WINDOWMANAGER() {
  if (Window) CloseWindowNow();
}

// The number of a labelled control, or 0 if there is none. Before the window opens, the number
// comes from its definition.
int WINDOWMANAGER::Control(std::string_view label) const {
  if (Window) return Window->number(label);
  if (!WindowDef) return 0;
  auto flat = FlattenControls(*WindowDef);
  for (std::size_t i = 0; i < flat.size(); ++i)
    if (SameLabel(flat[i].label, label)) return static_cast<int>(i + 1);
  return 0;
}

// ---- lifecycle ----------------------------------------------------------------

int WINDOWMANAGER::Init() {
  Dead = false;
  closing_ = false;
  // Cancelled until TakeCompleted or a response item says otherwise, so a window closed in any
  // other way counts as cancelled.
  Response = RequestCancelled;
  return Level::Benign;
}

namespace {
// Whether the person can put the cursor on a control: not a prompt, a text
// or a container, and not hidden, disabled, read-only or skipped.
bool takesFocus(rt::Window& w, int n) {
  const rt::Control& c = w.at(n);
  rt::Kind k = c.def->kind;
  return k != rt::Kind::Prompt && k != rt::Kind::String && k != rt::Kind::Sheet && k != rt::Kind::Tab &&
         k != rt::Kind::Group && !c.readOnly && !c.skip && w.visible(n) && w.enabled(n);
}

// The first control from `from` on that takes the focus, else the first
// before it; `from` when none does.
int focusFrom(rt::Window& w, int from) {
  // Control numbers run from 1 to the count. A search from 3 among 5 controls tries 3, 4, 5, then
  // 1, 2.
  int count = static_cast<int>(w.controls.size());
  for (int n = from; n <= count; ++n)
    if (takesFocus(w, n)) return n;
  for (int n = 1; n < from && n <= count; ++n)
    if (takesFocus(w, n)) return n;
  return from;
}
}  // namespace

void WINDOWMANAGER::Open() {
  // Does nothing when the window is already open, so Ask may call it after the caller has opened
  // the window.
  if (Window || !WindowDef) return;
  Window = rt::openWindow(*WindowDef);
  if (!FirstField) return;
  // The first field may be a prompt or a container: the focus goes to the
  // first control from there on that can take it.
  Window->focus = focusFrom(*Window, FirstField);
}

void WINDOWMANAGER::Open(const rt::WindowDef& window, WINDOWMANAGER*) {
  WindowDef = &window;
  Open();
}

// Kill runs even when Init refuses, so whatever Init had set up is still released.
int WINDOWMANAGER::Run() {
  if (Init() == Level::Benign) Ask();
  Kill();
  return Response;
}

int WINDOWMANAGER::Run(int, int) { return RequestCancelled; }

// The event loop. Events already queued are taken first; only when none is left is the window
// refreshed and the person waited for.
int WINDOWMANAGER::Ask() {
  if (Dead) return Level::Fatal;
  if (!Window) Open();
  if (!Window) return Level::Fatal;
  // What the opening code and the rights disabled, hid or made read-only
  // after the window opened does not keep the focus.
  if (Window->focus > 0 && Window->focus <= static_cast<int>(Window->controls.size()) &&
      !takesFocus(*Window, Window->focus))
    Window->focus = focusFrom(*Window, FirstField > 0 ? FirstField : 1);
  while (!closing_) {
    rt::Event e;
    if (Window->hasEvent()) {
      e = Window->take();
    } else {
      rt::display().refresh(*Window);
      e = rt::display().next(*Window);
    }
    // Handlers read the event through EVENT(), FIELD() and the like, so it is stored before
    // TakeEvent.
    event_ = e;
    if (TakeEvent() == Level::Fatal) break;
  }
  CloseWindowNow();
  return Level::Benign;
}

int WINDOWMANAGER::Kill() {
  // A second call does nothing, so the components are killed and the record put back only once.
  if (Dead) return Level::Notify;
  Dead = true;
  for (auto* c : components_) c->Kill();
  if (Window) CloseWindowNow();
  // A cancelled change leaves the record as it was read.
  if (Response != RequestCompleted && original_ && updateFile_ && REQUEST == ChangeRecord) {
    gadu::Record& rec = updateFile_->record();
    // Undoes in memory what the entries changed, from the copy PrimeUpdate made.
    rec = *original_;
  }
  return Level::Benign;
}

void WINDOWMANAGER::CloseWindowNow() {
  if (!Window) return;
  rt::Window* w = Window;
  // Cleared before the window is closed: anything called from closeWindow finds no window instead
  // of one half gone.
  Window = nullptr;
  rt::closeWindow(w);
}

// ---- records -------------------------------------------------------------------

void WINDOWMANAGER::PrimeFields() {}

// Prepares the record for the request; belongs before the person starts editing, as the copy made
// here is what Kill puts back.
int WINDOWMANAGER::PrimeUpdate() {
  if (!updateFile_) return Level::Benign;
  gadu::Record& rec = updateFile_->record();
  if (REQUEST == InsertRecord) {
    // A record the caller marked as primed keeps its values. The mark is used up by the test,
    // whatever the answer.
    if (!TakePrimedForInsert(&rec)) updateFile_->PrimeRecord();
    PrimeFields();
  }
  original_ = std::make_unique<gadu::Record>(rec.def());
  *original_ = rec;
  return Level::Benign;
}

// Writes the record as the request asks. Benign means saved or nothing to save; Notify means the
// person declined the deletion or the file refused, and TakeCompleted then keeps the window open.
int WINDOWMANAGER::SaveRecord() {
  if (!updateFile_) return Level::Benign;
  int rc = Level::Benign;
  switch (REQUEST) {
    case InsertRecord:
      rc = updateFile_->Insert();
      break;
    case ChangeRecord:
      rc = updateFile_->Update();
      break;
    case DeleteRecord:
      if (rt::Message("¿Está seguro de que desea borrar este registro?", "Confirmar borrado",
                      rt::Icon::Question, rt::BUTTON_YES | rt::BUTTON_NO, rt::BUTTON_NO) != rt::BUTTON_YES)
        return Level::Notify;
      rc = updateFile_->Delete();
      break;
    default:
      return Level::Benign;
  }
  if (rc != Level::Benign) {
    // Errors the file manager could not report itself go to our manager.
    if (!updateFile_->errors() && Errors) Errors->report(Level::Notify, updateFile_->errorText());
    return Level::Notify;
  }
  return Level::Benign;
}

// Accepts every reachable entry as if the person had just left it, stopping at the first one
// refused. `event_` is replaced for each control and put back at the end, for the handler that was
// running.
bool WINDOWMANAGER::AcceptAll() {
  if (!Window) return true;
  rt::Event saved = event_;
  // While this is set, TakeAccepted does not post Completed for the OK control, which would start
  // the whole completion again.
  acceptAll_ = true;
  bool ok = true;
  for (auto& c : Window->controls) {
    // Entries the person cannot reach (hidden or disabled, themselves or
    // through a container) are not checked: a refusal there could not be put right.
    if (!rt::isInputKind(c.def->kind) || c.readOnly || !Window->visible(c.number) || !Window->enabled(c.number)) continue;
    try {
      Window->update(c.number);
    } catch (const rt::ValueError& e) {
      rt::Message(e.what(), "Revise", rt::Icon::Exclamation);
      Select(c.number);
      ok = false;
      break;
    }
    event_ = rt::Event{rt::EventKind::Accepted, c.number};
    // The handler is called directly, so components do not see these events. A handler that closes
    // the window also ends the check.
    if (TakeAccepted() == Level::Notify || closing_) {
      ok = false;
      break;
    }
  }
  acceptAll_ = false;
  event_ = saved;
  return ok && !closing_;
}

void WINDOWMANAGER::Reset(bool force) {
  for (auto* c : components_) c->Reset(force);
  if (Window) Window->display();
}

void WINDOWMANAGER::RestoreField(int control) {
  if (!historyRecord_ || !historyBuffer_ || !Window) return;
  for (auto [ctl, field] : historyFields_) {
    if (ctl != control) continue;
    // Field numbers count from 1 and at() from 0, hence the -1.
    historyRecord_->at(field - 1) = historyBuffer_->at(field - 1);
    Window->display(control);
  }
}

// Takes what is typed in the controls into their variables without stopping at a bad value.
void WINDOWMANAGER::Update() {
  for (auto* c : components_) c->Update();
  if (!Window) return;
  for (auto& c : Window->controls) {
    if (!rt::isInputKind(c.def->kind)) continue;
    try {
      Window->update(c.number);
    } catch (const rt::ValueError&) {
      // Left in the control: the check on OK reports it.
    }
  }
}

void WINDOWMANAGER::SetAlerts() {
  for (auto* c : components_) c->SetAlerts();
  if (Window && HistoryKey) Window->alert(HistoryKey);
}

// Sets the answer and asks for the window to close. The close is an event of its own, so
// TakeCloseEvent can still refuse it.
void WINDOWMANAGER::SetResponse(int response) {
  Response = response;
  if (Window) Window->response = response;
  Post(rt::EventKind::CloseWindow);
}

// ---- events --------------------------------------------------------------------

void WINDOWMANAGER::Post(rt::EventKind kind, int control) {
  if (Window) Window->post(rt::Event{kind, control});
}

void WINDOWMANAGER::Select(int control) {
  if (Window && control) Window->focus = control;
}

// Handles the event in `event_`. Fatal ends the loop in Ask, Notify skips the refresh, and
// otherwise the components and the window are brought up to date.
int WINDOWMANAGER::TakeEvent() {
  int rc = Level::Benign;
  bool consumed = false;
  for (auto* c : components_) {
    // The first component that answers other than Benign has consumed the event: neither later
    // components nor the window's handlers get it.
    if (c->TakeEvent() != Level::Benign) {
      consumed = true;
      break;
    }
  }
  bool windowEvent = FIELD() == 0 || EVENT() == rt::EventKind::AlertKey ||
                     EVENT() == rt::EventKind::CloseWindow || EVENT() == rt::EventKind::Completed ||
                     EVENT() == rt::EventKind::OpenWindow;
  if (!consumed) {
    if (windowEvent) {
      rc = TakeWindowEvent();
    } else {
      if (EVENT() == rt::EventKind::Accepted && Window) {
        auto& c = Window->at(FIELD());
        if (rt::isInputKind(c.def->kind)) {
          try {
            // The typed value reaches its variable before TakeAccepted runs, so handlers see the
            // new value.
            Window->update(FIELD());
          } catch (const rt::ValueError& e) {
            rt::Message(e.what(), "Revise", rt::Icon::Exclamation);
            Select(FIELD());
            // Returning here skips the redraw, which leaves the refused text in place to be
            // corrected.
            return Level::Notify;
          }
        }
      }
      switch (EVENT()) {
        case rt::EventKind::Accepted: rc = TakeAccepted(); break;
        case rt::EventKind::NewSelection: rc = TakeNewSelection(); break;
        case rt::EventKind::Selected: rc = TakeSelected(); break;
        default: break;
      }
      if (rc == Level::Benign) rc = TakeFieldEvent();
    }
  }
  // Tested after the handlers, so a close decided in any of them ends the loop without a last
  // refresh.
  if (closing_) return Level::Fatal;
  if (rc == Level::Notify) return rc;  // consumed: the window is not refreshed
  for (auto* c : components_) {
    if (c->ResetRequired()) c->Reset(false);
    c->UpdateWindow();
  }
  if (Window) Window->display();
  return rc;
}

int WINDOWMANAGER::TakeAccepted() {
  int c = ACCEPTED();
  if (!c) return Level::Benign;
  // Controls with a fixed response close the window with it; the first match wins and the OK test
  // below is not reached.
  for (auto [ctl, response] : responseItems_) {
    if (ctl == c) {
      SetResponse(response);
      return Level::Benign;
    }
  }
  if (OkControl && c == OkControl && !acceptAll_) Post(rt::EventKind::Completed);
  return Level::Benign;
}

// The order matters: entries are checked before the record is saved, and the history takes the
// record only once the save succeeded. A failure at either step leaves the window open.
int WINDOWMANAGER::TakeCompleted() {
  if (!AcceptAll()) return Level::Notify;
  if (SaveRecord() != Level::Benign) return Level::Notify;
  if (historyRecord_ && historyBuffer_) *historyBuffer_ = *historyRecord_;
  SetResponse(RequestCompleted);
  return Level::Benign;
}

int WINDOWMANAGER::TakeCloseEvent() { return Level::Benign; }

int WINDOWMANAGER::TakeFieldEvent() { return Level::Benign; }
int WINDOWMANAGER::TakeNewSelection() { return Level::Benign; }
int WINDOWMANAGER::TakeNotify(long, long, long) { return Level::Benign; }
int WINDOWMANAGER::TakeRejected() { return Level::Benign; }
int WINDOWMANAGER::TakeSelected() { return Level::Benign; }

int WINDOWMANAGER::TakeWindowEvent() {
  switch (EVENT()) {
    case rt::EventKind::CloseWindow:
      // An override of TakeCloseEvent keeps the window open by returning anything but Benign.
      if (TakeCloseEvent() == Level::Benign) closing_ = true;
      return Level::Benign;
    case rt::EventKind::Completed:
      return TakeCompleted();
    case rt::EventKind::AlertKey:
      // The history key brings back, in the control with the focus, the value of the last record
      // saved.
      if (HistoryKey && KEYCODE() == HistoryKey && Window) RestoreField(Window->focus);
      return Level::Benign;
    default:
      return Level::Benign;
  }
}

void WINDOWMANAGER::TakeDisableButton(int control, bool flag) {
  if (Window && control) Window->at(control).disabled = flag;
}

int WINDOWMANAGER::InsertAction() { return Level::Benign; }
int WINDOWMANAGER::ChangeAction() { return Level::Benign; }
int WINDOWMANAGER::DeleteAction() { return Level::Benign; }
int WINDOWMANAGER::SaveOnChangeAction() { return Level::Benign; }
int WINDOWMANAGER::SaveOnInsertAction() { return Level::Benign; }

// ---- registration ----------------------------------------------------------------

void WINDOWMANAGER::AddItem(TOOLBARCLASS& toolbar) { toolbar_ = &toolbar; }
void WINDOWMANAGER::AddItem(WINDOWRESIZECLASS& resizer) { resizer_ = &resizer; }
void WINDOWMANAGER::AddItem(WINDOWCOMPONENT& component) {
  // A component is added once; twice in the list, it would get each event and each reset twice.
  if (std::find(components_.begin(), components_.end(), &component) == components_.end())
    components_.push_back(&component);
}
void WINDOWMANAGER::AddItem(int control, int response) { responseItems_.emplace_back(control, response); }
// Without an update file, PrimeUpdate and SaveRecord do nothing and report success.
void WINDOWMANAGER::AddUpdateFile(gadu::FileManager& file) { updateFile_ = &file; }
void WINDOWMANAGER::AddHistoryFile(gadu::Record& record, gadu::Record& history) {
  historyRecord_ = &record;
  historyBuffer_ = &history;
}
// Ties a control to a field of the history record; `fieldNumber` counts from 1.
void WINDOWMANAGER::AddHistoryField(int control, int fieldNumber) { historyFields_.emplace_back(control, fieldNumber); }
