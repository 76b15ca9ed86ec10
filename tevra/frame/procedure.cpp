/*
 * Runs window procedures from opening to closing and passes requests and responses between them. A
 * caller leaves its request in a global; StartInit takes it, then checks the user's rights and
 * reads the control rules before tables are opened. FinishInit applies those rules once the window
 * is open, and Kill closes the tables. Frame::Run calls other procedures by number and reads their
 * answer from the global response that RunProcedure sets. FormFrame adds the update form on top:
 * priming, saving, field recall and code lookups.
 */
#include "tevra/frame/procedure.h"

#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "gadu/tables/globals.h"
#include "siblings/siblings.h"
#include "tevra/frame/exports.h"

namespace tevra {


// ---- request and response -------------------------------------------------------

gadu::Record& HistoryRecord(const std::string& table) {
  // One buffer per table and thread, built on first request with the layout of the table's own
  // record. The map holds pointers, so a returned reference stays valid while other tables are
  // added, until the thread ends.
  thread_local std::map<std::string, std::unique_ptr<gadu::Record>> records;
  auto& r = records[table];
  if (!r) r = std::make_unique<gadu::Record>(gadu::access(table).record().def());
  return *r;
}

namespace {
// Compared with an earlier reading, this tells whether a procedure has returned since. One call
// can raise it by two, in CallExported and again in RunProcedure, so test it for change and do not
// use it as a number of calls.
thread_local std::uint64_t proceduresReturned = 0;
}  // namespace

std::uint64_t ProceduresReturned() { return proceduresReturned; }

void RunProcedure(WINDOWMANAGER& wm) {
  int answer = wm.Run();
  // This is the value Frame::Run hands back to the calling window through GlobalResponse().
  SetGlobalResponse(answer);
  ++proceduresReturned;
}

void StopRefusedStatement(const gadu::FileManager& file, std::string_view table, const std::string& statement) {
  // The statement goes to the clipboard first, so it is already there when the stop routine takes
  // over.
  rt::SetClipboard(statement);
  rt::Stop(std::to_string(static_cast<int>(file.errorCode())) + " " + std::string(table) + " " + file.errorText() +
           " " + statement);
}

std::string FailedReadText(const gadu::FileManager& file) {
  return "No se pudo leer la tabla " + file.prefix() + ": " + file.errorText();
}

// True means the last operation on the file failed and the user was told; false lets the caller
// treat a missing row as simply missing. `then` is an optional closing sentence. Without an active
// error manager, as after unload, a plain message box is used.
bool ReportFailedRead(const gadu::FileManager& file, const std::string& then) {
  if (!file.Failed()) return false;
  std::string text = FailedReadText(file);
  if (!then.empty()) text += " " + then;
  if (ERRORCLASS* e = ActiveErrorManager())
    e->report(Level::Notify, text);
  else
    rt::Message(text, "Revise", rt::Icon::Exclamation);
  return true;
}

bool SalaryBelowZero(WINDOWMANAGER& wm, int entry, const gadu::Field& salary, const std::string& name) {
  // Zero is accepted, and a deletion passes whatever the amount, so a row already holding a
  // negative salary can still be removed.
  if (wm.REQUEST == DeleteRecord || salary.dec().sign() >= 0) return false;
  rt::Message(name + " no puede ser negativo", "Revise", rt::Icon::Exclamation, rt::BUTTON_OK, rt::BUTTON_OK);
  wm.Select(entry);
  return true;
}

// ---- Frame -------------------------------------------------------------------------

Frame::Frame(std::string procedureKey, const rt::WindowDef& window, std::vector<std::string> rightsList,
             std::array<int, 3> resize)
    : ProcedureKey(std::move(procedureKey)), RightsList(std::move(rightsList)), ResizeValues(resize) {
  // Only the address is kept: the window definition must outlive the frame.
  WindowDef = &window;
}

// Control numbers are positions in the flattened list counted from 1, which leaves 0 free for
// "none". With a sheet at 2, its first tab at 3 and an entry of that tab at 4, the answer is 4.
// Only direct children of the tab count, and an empty first tab gives 0 even if later tabs have
// controls.
int Frame::FirstControlOfFirstTab() const {
  if (!WindowDef) return 0;
  auto flat = FlattenControls(*WindowDef);
  int sheet = 0, tab = 0;
  for (std::size_t i = 0; i < flat.size(); ++i) {
    int n = static_cast<int>(i + 1);
    const auto& c = flat[i];
    if (!sheet && c.def->kind == rt::Kind::Sheet) {
      sheet = n;
    } else if (sheet && !tab && c.def->kind == rt::Kind::Tab && c.parent == sheet) {
      tab = n;
    } else if (tab && c.parent == tab) {
      return n;
    }
  }
  return 0;
}

// A nonzero result tells Init to stop and return it, which relies on Level::Benign being 0. The
// framework's own answer travels separately in `frameworkAnswer`, for FinishInit to return at the
// end.
int Frame::StartInit(int& frameworkAnswer) {
  if (ERRORCLASS* e = ActiveErrorManager()) e->SetProcedureName(ProcedureKey);
  // Must be read before the globals are zeroed below; the zeroing keeps this window's request from
  // reaching a procedure it calls later.
  REQUEST = GlobalRequest();
  frameworkAnswer = WINDOWMANAGER::Init();
  if (frameworkAnswer != Level::Benign) return frameworkAnswer;
  FirstField = FirstControlOfFirstTab();
  Errors = ActiveErrorManager();
  AddItem(Toolbar);
  SetGlobalRequest(0);
  SetGlobalResponse(0);
  if (!RightsGate()) return Level::Fatal;
  // Rules that cannot be read keep the window from opening at all.
  if (!ReadControlRules()) return Level::Fatal;
  return Level::Benign;
}

void Frame::OpenRelation(const std::string& table, bool related) {
  Relation = &gadu::relate(table);
  if (related) Relation->SetOpenRelated();
  Relation->Open();
  // Kill closes the relation only when this is set, so an Init stopped earlier closes nothing.
  FilesOpened = true;
  Primary = Relation;
}

int Frame::FinishInit(int answer) {
  if (Window) {
    Window->display();
    Window->alert(rt::KeyAltF12);
  }
  if (!ControlRightsLoop()) return Level::Fatal;
  InitResizer();
  SetAlerts();
  return answer;
}

namespace {
// Rights that could not be read: the database's message, once per window.
void RightsUnreadable(const std::string& procedureKey, const std::string& fault) {
  rt::Message("No se pueden leer los derechos de " + procedureKey + "; la ventana no se abre. " + fault, "Atencion",
              rt::Icon::Exclamation);
}

// A control rule's two characters (whether the control runs, and how it
// shows), cut by character as the rights store keeps them: a rule may hold
// a letter of more than one byte.
std::pair<std::string, std::string> ruleCharacters(const std::string& rule) {
  // Padding gives a one-character rule a blank second half: "1" becomes {"1", " "} and "1D"
  // becomes {"1", "D"}. first.size() is in bytes, so the second cut starts after the whole first
  // letter, however many bytes it takes.
  const std::string both = rt::pad(rule, 2);
  std::string first = rt::u8cut(both, 1);
  std::string second = rt::u8cut(both.substr(first.size()), 1);
  return {std::move(first), std::move(second)};
}
}  // namespace

bool Frame::RightsGate() {
  KAJ.PROCESO = ProcedureKey;
  // Discards a fault left by earlier work, so that one found after the call belongs to this check.
  kajto::TakeFault();
  const int run = O_VERIFI(ProcedureKey, KAJ.APLICACION.str(), KAJ.USUARIO.str());
  if (std::string fault = kajto::TakeFault(); !fault.empty()) {
    RightsUnreadable(ProcedureKey, fault);
    return false;
  }
  // A plain refusal shows no message here, unlike rights that could not be read.
  if (!run) return false;
  // Copied because KAJ is shared: the check in TakeWindowEvent, or the gate of another window, may
  // overwrite these fields while this window is open.
  GateRights = kajto::Rights{true, KAJ.A_ADI.n() != 0, KAJ.A_MOD.n() != 0, KAJ.A_BOR.n() != 0,
                             KAJ.A_VERONLY.n() != 0};
  // Zero means the user may run the procedure but holds none of the four rights; Run and
  // ActionRequest then turn requests into viewing.
  RightsSum = static_cast<int>(KAJ.A_ADI.n() + KAJ.A_MOD.n() + KAJ.A_BOR.n() + KAJ.A_VERONLY.n());
  return true;
}

// Leaves one rule per label, at the same index as in RightsList, or none when the procedure's flag
// does not start with '1'. rulesRead_ tells "read, no rules" from "not read"; a failure part way
// drops the rules already gathered.
bool Frame::ReadControlRules() {
  rules_.clear();
  rulesRead_ = false;
  kajto::TakeFault();
  std::string flag = LEERSPR(ProcedureKey, KAJ.APLICACION.str());
  if (std::string fault = kajto::TakeFault(); !fault.empty()) {
    RightsUnreadable(ProcedureKey, fault);
    return false;
  }
  if (!flag.empty() && flag[0] == '1') {
    for (const std::string& label : RightsList) {
      rules_.push_back(rt::pad(LEERSCC(KAJ.GRUPO.str(), label, ProcedureKey, KAJ.APLICACION.str()), 2));
      if (std::string fault = kajto::TakeFault(); !fault.empty()) {
        rules_.clear();
        RightsUnreadable(ProcedureKey, fault);
        return false;
      }
    }
  }
  rulesRead_ = true;
  return true;
}

bool Frame::ControlRightsLoop() {
  KAJQUEUECTL.Free();
  ruleDisabled_.clear();
  ruleHidden_.clear();
  if (!rulesRead_ && !ReadControlRules()) return false;
  const bool haveRules = !rules_.empty();
  for (std::size_t i = 0; i < RightsList.size(); ++i) {
    const std::string& label = RightsList[i];
    // Queued even when no rules apply, since the rights editor opened by Alt+F12 receives this
    // queue.
    KAJQUEUECTL.Add(label);
    if (!haveRules) continue;
    std::tie(SCCNOEJEC, SCCVER) = ruleCharacters(rules_[i]);
    int n = Control(label);
    if (!n || !Window) continue;
    rt::Control& c = Window->at(n);
    // Examples: "1D" disables the control, "1" followed by anything but D or d hides it, "2X"
    // disables it only while changing a record, and "2 " does nothing. The control's number is
    // recorded too, so the rule can still be honoured after the window changes the control's
    // state.
    if (SCCNOEJEC == "1") {
      if (SCCVER == "D" || SCCVER == "d") {
        c.disabled = true;
        ruleDisabled_.insert(n);
      } else {
        c.hidden = true;
        ruleHidden_.insert(n);
      }
    } else if (SCCNOEJEC == "2") {
      if (SCCVER != " " && REQUEST == ChangeRecord) {
        c.disabled = true;
        ruleDisabled_.insert(n);
      }
    }
  }
  return true;
}

void Frame::EnableControl(int control, bool on) {
  if (!Window || control <= 0 || control > static_cast<int>(Window->controls.size())) return;
  // A rule outranks the caller: switching on a control that a rule disabled leaves it disabled.
  // ShowControl does the same for hidden ones.
  Window->at(control).disabled = !on || RuleDisabled(control);
}

void Frame::ShowControl(int control, bool on) {
  if (!Window || control <= 0 || control > static_cast<int>(Window->controls.size())) return;
  Window->at(control).hidden = !on || RuleHidden(control);
}

// Returns the request to carry out, or 0 for no action. With no rights at all the action becomes
// viewing. Otherwise every right the action names must be held: one marked add and change gives 0
// to a user who may only add. A label absent from RightsActions keeps its request.
int Frame::ActionRequest(std::string_view label, int request) const {
  if (REQUEST == ViewRecord) return 0;
  const int n = Control(label);
  if (n && (RuleDisabled(n) || RuleHidden(n))) return 0;
  if (RightsSum == 0) return ViewRecord;
  for (const RightsAction& a : RightsActions) {
    if (!SameLabel(a.label, label)) continue;
    if ((a.add && !GateRights.add) || (a.change && !GateRights.change) || (a.erase && !GateRights.erase)) return 0;
  }
  return request;
}

void Frame::ShowActionButtons() {
  // With a sum of 0 the buttons are left as they are, because ActionRequest makes them open the
  // record for viewing.
  if (!Window || RightsSum <= 0) return;
  for (const RightsAction& a : RightsActions) {
    const bool allowed =
        (!a.add || GateRights.add) && (!a.change || GateRights.change) && (!a.erase || GateRights.erase);
    if (int n = Control(a.label)) Window->at(n).hidden = !allowed;
  }
}

void Frame::InitResizer() {
  Resizer.Init(ResizeValues[0], ResizeValues[1], ResizeValues[2]);
  Resizer.SetParentDefaults();
  AddItem(Resizer);
}

int Frame::Run(int number, int request) {
  if (RightsSum == 0) request = ViewRecord;
  WINDOWMANAGER::Run(number, request);
  // A window that is itself viewing calls nothing and answers as if the user had cancelled.
  if (REQUEST == ViewRecord) return RequestCancelled;
  SetGlobalRequest(request);
  if (!CallProcedure(number)) return RequestCancelled;
  return GlobalResponse();
}

// Direct functions are tried before exported symbols, and an entry with a null function falls
// through to the symbols. False means nothing ran, which Run reports as cancelled.
bool Frame::CallProcedure(int number) {
  for (auto [n, fn] : Calls) {
    if (n == number && fn) {
      fn();
      return true;
    }
  }
  for (const auto& [n, symbol] : CallSymbols)
    if (n == number) return CallExported(symbol);
  return false;
}

bool CallExported(const std::string& symbol) {
  const tevra_export* e = FindExport(symbol.c_str());
  if (!e || !e->procedure) {
    if (siblings::Procedure p = siblings::FindProcedure(symbol)) {
      p();
      // Counted here so that callers notice the return even if the procedure does not end through
      // RunProcedure.
      ++proceduresReturned;
      return true;
    }
    // No procedure will take the request, so it is withdrawn and the call counts as cancelled.
    SetGlobalRequest(0);
    SetGlobalResponse(RequestCancelled);
    rt::Message("El procedimiento " + symbol + " no está disponible en esta versión", "Atencion",
                rt::Icon::Exclamation);
    return false;
  }
  e->procedure();
  ++proceduresReturned;
  return true;
}

int Frame::TakeWindowEvent() {
  int answer = WINDOWMANAGER::TakeWindowEvent();
  if (EVENT() != rt::EventKind::AlertKey || KEYCODE() != rt::KeyAltF12) return answer;
  int button = rt::Message("Define Seguridad en TEVRA| para el Procedimiento :| ? " + ProcedureKey,
                           "TEVRA VERSION " + rt::clip(KAJ.CNFOPCION.str()), rt::Icon::Information,
                           rt::BUTTON_YES | rt::BUTTON_CANCEL, rt::BUTTON_CANCEL, 2);
  if (button != rt::BUTTON_YES) return Level::Notify;
  // Set again because windows called since opening put their own key here in RightsGate.
  KAJ.PROCESO = ProcedureKey;
  kajto::TakeFault();
  // The right tested is the one to run the editor, not the rights over this window.
  const int editor = O_VERIFI("KAJ045", KAJ.APLICACION.str(), KAJ.USUARIO.str());
  if (std::string fault = kajto::TakeFault(); !fault.empty()) {
    rt::Message("No se pueden leer los derechos del editor de derechos. " + fault, "Atencion", rt::Icon::Exclamation);
    return Level::Notify;
  }
  if (!editor) return Level::Notify;
  KAJ045(KAJQUEUECTL, KAJQUEUECMP);
  return answer;
}

int Frame::Kill() {
  int answer = WINDOWMANAGER::Kill();
  if (answer != Level::Benign) return answer;
  if (FilesOpened && Relation) Relation->Close();
  FilesOpened = false;
  if (ERRORCLASS* e = ActiveErrorManager()) e->SetProcedureName();
  return Level::Benign;
}

// ---- FormFrame ------------------------------------------------------------------

FormFrame::FormFrame(Setup setup)
    : Frame(setup.procedureKey, *setup.window, setup.rightsList, setup.resize), S(std::move(setup)) {}

int FormFrame::Init() {
  int answer = Level::Benign;
  // The order matters: the request and rights are settled first, the record is primed before the
  // window opens, and FinishInit comes last because it works on the opened window's controls.
  if (int stop = StartInit(answer)) return stop;
  // Field recall: the history key brings back the fields of the last
  // record saved.
  if (S.history) {
    HistoryKey = rt::KeyHistory;
    gadu::Record& rec = gadu::access(S.table).record();
    AddHistoryFile(rec, *S.history);
    for (const auto& [label, field] : S.historyFields) AddHistoryField(Control(label), field);
  }
  AddUpdateFile(gadu::access(S.table));
  AddItem(Control("?Cancel"), RequestCancelled);
  OpenRelation(S.relation.empty() ? S.table : S.relation, S.openRelated);
  // Viewing takes away every update action and OK; any other request
  // primes the record it updates.
  if (REQUEST == ViewRecord && !BatchProcessing) {
    ActionsSet.Insert = ActionsSet.Change = ActionsSet.Delete = 1;
    ActionsSet.Cancel = 0;
    OkControl = 0;
  } else {
    ActionsSet.Change = 2;
    OkControl = Control("?OK");
    // When priming fails the window does not open; the relation opened above is left for Kill to
    // close.
    if (PrimeUpdate() != Level::Benign) return Level::Notify;
  }
  Open();
  OpeningCode();
  if (S.history) {
    FormToolbar.HelpButton = Control("?Help");
    AddItem(FormToolbar);
  }
  return FinishInit(answer);
}

int FormFrame::TakeCompleted() {
  if (!AcceptAll()) return Level::Notify;
  if ((REQUEST == InsertRecord || REQUEST == ChangeRecord) && !SaveAllowed()) return Level::Notify;
  if (SaveRecord() != Level::Benign) return Level::Notify;
  // Copied only after a successful save, so field recall never offers values that were refused.
  if (historyRecord_ && historyBuffer_) *historyBuffer_ = *historyRecord_;
  SetResponse(RequestCompleted);
  return Level::Benign;
}

std::string FormFrame::RequestText() const {
  switch (REQUEST) {
    case ViewRecord: return "View Record";
    case InsertRecord: return S.insertText;
    case ChangeRecord: return S.changeText;
    default: return {};
  }
}

int FormFrame::Ask() {
  if (Window) {
    std::string text = rt::u8cut(RequestText(), 39);
    if (S.requestTextInTitle) {
      Window->title = text;
    } else {
      if (Window->status.size() < 2) Window->status.resize(2);
      Window->status[1] = text;
    }
  }
  return WINDOWMANAGER::Ask();
}

int FormFrame::TakeAccepted() {
  int answer = WINDOWMANAGER::TakeAccepted();
  // Control gives 0 for a missing label, so the first test keeps "nothing accepted" from matching
  // a form without an OK button. When viewing, Init left OkControl at 0, so OK closes the window
  // here instead of saving.
  if (ACCEPTED() && ACCEPTED() == Control("?OK")) {
    Update();
    if (REQUEST == ViewRecord && !BatchProcessing) Post(rt::EventKind::CloseWindow);
  }
  return answer;
}

int FormFrame::Run() {
  int answer = WINDOWMANAGER::Run();
  // Viewing answers cancelled even when left with OK, so the caller does not take it for a saved
  // record.
  if (REQUEST == ViewRecord) return RequestCancelled;
  return answer;
}

// Benign lets the entry pass; Notify means focus went back to it. A blank optional code passes
// unchecked. A code that is found passes as typed; one that is not found opens the selection list,
// and the chosen row's code replaces it.
int FormFrame::EntryLookup(int entry, gadu::Field& formField, gadu::Field& lookedUpField, gadu::Key& key,
                           int dispatchNumber, bool required, TakeCode take) {
  if (!formField.blank() || required) {
    // The typed code goes into the looked-up table's buffer, where TryFetch takes its key value
    // and a selection list can find the row to open on.
    lookedUpField = formField;
    gadu::FileManager& file = gadu::access(lookedUpField.record().prefix());
    if (file.TryFetch(key) != Level::Benign) {
      // A code that could not be looked up is not a code that is missing:
      // the list is not offered, the entry keeps the focus.
      if (ReportFailedRead(file)) {
        Select(entry);
        return Level::Notify;
      }
      if (Run(dispatchNumber, SelectRecord) == RequestCompleted) {
        if (take == TakeCode::Cut)
          formField.setCut(lookedUpField.clip());
        else
          formField = lookedUpField;
      } else {
        Select(entry);
        return Level::Notify;
      }
    }
  }
  if (Window) Window->display();
  return Level::Benign;
}

void FormFrame::LookupButton(gadu::Field& formField, gadu::Field& lookedUpField, int dispatchNumber) {
  // Brings what is on screen into the fields first, so the list starts from the code just typed.
  // Cancelling leaves the form's field as it was.
  Update();
  lookedUpField = formField;
  if (Run(dispatchNumber, SelectRecord) == RequestCompleted) formField = lookedUpField;
  Reset(true);
}

}  // namespace tevra
