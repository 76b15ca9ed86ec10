// The frame every window procedure of the module runs in: the procedure
// key and rights, the update dispatch, the rights hot key (Frame), and the
// update form built on it (FormFrame). Lists build on Frame in list.h.
#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/windowmanager.h"
#include "kajto/kajto.h"
#include "tevra/frame/module.h"

namespace tevra {

// The request and response of the calling thread, as plain numbers.
int GlobalRequest();
void SetGlobalRequest(int request);
int GlobalResponse();
void SetGlobalResponse(int response);

// The calling thread's history record of a table (blank on first use in
// the thread): the last record a form with field recall saved.
gadu::Record& HistoryRecord(const std::string& table);

// Calls an exported procedure by symbol ("TEVR:BRWCIU@F") with the request
// already in GLOBALREQUEST; one that is not in the export table is reported
// to the user and answers 2. Answers whether it was found.
bool CallExported(const std::string& symbol);

// Runs a window manager as a procedure body: the answer of Run goes to
// GLOBALRESPONSE.
void RunProcedure(WINDOWMANAGER& wm);

// How many procedures (window procedures of the module, and those called by
// symbol) have returned on the calling thread: a list window that sees the
// number move while it handled an event reads its lists again.
std::uint64_t ProceduresReturned();

// A statement the database refused: it goes to the clipboard, and the stop
// routine shows the error's number, `table`, the error and the statement
// ("3 ESE no such column: X SELECT ...").
void StopRefusedStatement(const gadu::FileManager& file, std::string_view table, const std::string& statement);

// After a read of `file` that answered other than Benign: when it failed
// (the database refused it or was lost), rather than found no row, the
// failure is shown with the driver's text through the error manager in use
// (`then` says what was not done, "" nothing) and the answer is true.
bool ReportFailedRead(const gadu::FileManager& file, const std::string& then = {});
// The text ReportFailedRead shows for `file`: "No se pudo leer la tabla OBR: "
// and the driver's text. For a failure said later, with what was not done.
std::string FailedReadText(const gadu::FileManager& file);

// A salary below zero accepted in `entry` (bound to `salary`) is refused: the
// message names the field by `name`, the focus goes back to the entry and
// the answer is true (the handler answers Notify, so OK saves nothing).
bool SalaryBelowZero(WINDOWMANAGER& wm, int entry, const gadu::Field& salary, const std::string& name);

// Module procedures that can be called through the update dispatch.
using ProcedureFn = void (*)();

class Frame : public WINDOWMANAGER {
 public:
  Frame(std::string procedureKey, const rt::WindowDef& window, std::vector<std::string> rightsList,
        std::array<int, 3> resize);

  using WINDOWMANAGER::Run;
  int Run(int number, int request) override;  // the update dispatch
  int TakeWindowEvent() override;             // the rights hot key
  int Kill() override;

  const std::string ProcedureKey;
  const std::vector<std::string> RightsList;
  int RightsSum = 0;
  // The rights the gate read for this window. KAJ:A_ADI and the other
  // rights bytes are the process's: the next window's gate and the rights
  // hot key write them again, so everything this window does after its
  // gate asks these.
  kajto::Rights GateRights{false, false, false, false, false};
  KAJQUEUECTL_t KAJQUEUECTL;
  KAJQUEUECMP_t KAJQUEUECMP;
  std::string SCCNOEJEC = " ", SCCVER = " ";
  TOOLBARCLASS Toolbar;
  WINDOWRESIZECLASS Resizer;

  // The procedures this one calls, by dispatch number: functions of the
  // module, or exported symbols found in the export table when called (a
  // procedure of another subsystem; one that is not there is reported and
  // answers 2).
  std::vector<std::pair<int, ProcedureFn>> Calls;
  std::vector<std::pair<int, std::string>> CallSymbols;

  // A control that a rights rule disabled or hid stays so whatever the
  // window's own code does later: procedures enable and show their controls
  // through these (by number or label; unknown controls are ignored).
  void EnableControl(int control, bool on);
  void EnableControl(std::string_view label, bool on) { EnableControl(Control(label), on); }
  void ShowControl(int control, bool on);
  void ShowControl(std::string_view label, bool on) { ShowControl(Control(label), on); }
  bool RuleDisabled(int control) const { return ruleDisabled_.count(control) != 0; }
  bool RuleHidden(int control) const { return ruleHidden_.count(control) != 0; }

  // Update actions of buttons of the window's own (besides a list's Insert,
  // Change and Delete), with the rights each needs. They obey the rights as
  // the list buttons do: with RightsSum above 0 a button whose right is
  // missing is hidden, and ActionRequest tells each handler what it may do.
  struct RightsAction {
    std::string label;
    bool add = false, change = false, erase = false;
  };
  std::vector<RightsAction> RightsActions;
  // The request the action of `label` runs with: 0 when it may not run
  // (the window is in view mode, a rule disabled or hid the button, or the
  // user lacks a right it needs), ViewRecord when the user has no rights at
  // all (RightsSum 0), else `request`.
  int ActionRequest(std::string_view label, int request) const;
  // Hides the buttons of RightsActions whose right is missing (RightsSum > 0).
  void ShowActionButtons();

 protected:
  // The start of every Init: names the procedure to the error manager,
  // takes the request, runs the framework's Init, puts the first field in
  // the first tab, adds the toolbar, clears the request and the response
  // and runs the rights gate. Answers non-zero to stop Init with that answer.
  int StartInit(int& frameworkAnswer);
  // Opens the window's relation manager on `table` (with the tables related
  // to it when `related`) as the window's primary file.
  void OpenRelation(const std::string& table, bool related);
  // The end of every Init once the window is open and the procedure's own
  // opening code has run: shows what that code set, arms the rights hot
  // key, applies the control rules, the resizer and the alerts. Answers
  // `answer`, or Fatal when the control rules could not be read.
  int FinishInit(int answer);
  // False: the user may not run the procedure, or the rights could not be
  // read (the database's message was shown).
  bool RightsGate();
  // Reads the procedure's control rules (LEERSPR, then LEERSCC for each
  // label of the rights list when it answered "1"); StartInit does it
  // right after the gate, before any table or the window is opened. False
  // when they could not be read: the database's message was shown once and
  // the window must not open (Init answers Fatal).
  bool ReadControlRules();
  // Fills KAJQUEUECTL and applies the rules read to the window's controls
  // (reading them first when they were not read yet). False as
  // ReadControlRules.
  bool ControlRightsLoop();
  void InitResizer();
  // Calls procedure `number` (GLOBALREQUEST already set); answers false
  // when the number is unknown.
  virtual bool CallProcedure(int number);
  // The window's first control inside the first tab of its first sheet.
  int FirstControlOfFirstTab() const;

  gadu::RelationManager* Relation = nullptr;
  std::array<int, 3> ResizeValues;

 private:
  std::set<int> ruleDisabled_, ruleHidden_;
  // The rules ReadControlRules read, one per label of the rights list
  // (empty when the procedure has none); rulesRead_ once they were read.
  std::vector<std::string> rules_;
  bool rulesRead_ = false;
};

// An update form on one table.
class FormFrame : public Frame {
 public:
  struct Setup {
    std::string procedureKey;
    const rt::WindowDef* window = nullptr;
    std::string table;                      // "DEP": RELATE:DEP opened, ACCESS:DEP updated
    bool openRelated = false;               // SetOpenRelated before opening
    std::string relation;                   // the relation manager opened, when not the table's own
    std::string insertText, changeText;     // "Insertando Departamentos", "Cambiando Departamentos"
    bool requestTextInTitle = false;        // the work-type forms
    std::vector<std::string> rightsList;
    std::array<int, 3> resize{0, 1, 0};
    // Field recall: the history record and the recallable controls with
    // their field numbers.
    gadu::Record* history = nullptr;
    std::vector<std::pair<std::string, int>> historyFields;
  };
  explicit FormFrame(Setup setup);

  int Init() override;
  int Ask() override;
  int TakeAccepted() override;
  using Frame::Run;
  int Run() override;

  // The request text shown for the window's request.
  std::string RequestText() const;

 protected:
  // The procedure's own opening code, run once the window is open and
  // before it shows.
  virtual void OpeningCode() {}

  // OK: every entry accepted again, then, on an insert or a change,
  // SaveAllowed, then the record saved and kept for field recall.
  int TakeCompleted() override;
  // Asked on OK for an insert or a change once every entry was accepted
  // again, before anything is saved: false refuses the save (the check
  // said why and put the focus).
  virtual bool SaveAllowed() { return true; }

  // How a code chosen in the list goes back into the entry: whole (a code
  // longer than the entry is refused) or cut to the entry's size.
  enum class TakeCode { Whole, Cut };

  // Lookups of codes in other lists. EntryLookup answers Level::Notify when
  // the event is consumed (the list was cancelled: the focus is back on the
  // entry); LookupButton always refreshes.
  int EntryLookup(int entry, gadu::Field& formField, gadu::Field& lookedUpField, gadu::Key& key,
                  int dispatchNumber, bool required = false, TakeCode take = TakeCode::Whole);
  void LookupButton(gadu::Field& formField, gadu::Field& lookedUpField, int dispatchNumber);

  Setup S;
  TOOLBARUPDATECLASS FormToolbar;
};

}  // namespace tevra
