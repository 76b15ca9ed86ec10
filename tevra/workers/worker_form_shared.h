// What the two worker forms share: the system-variables read, the defaults
// of a new worker, the code lookups, the payroll and bank checks, the
// new-worker check and the payroll synchronisation run when a completed
// form closes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tevra/frame/procedure.h"

namespace tevra::workers {

class WorkerForm : public FormFrame {
 public:
  WorkerForm(Setup setup, std::vector<std::string> otherTables);

  int PrimeUpdate() override;
  void PrimeFields() override;
  int Kill() override;

 protected:
  void OpeningCode() override;

  // Opens the tables the form uses besides SBCT and reads the system
  // variables, once.
  void OpenOtherTables();
  void LoadVariables();

  // The identity number's duplicate query: whether any worker has it (a
  // statement the database refuses goes to the stop routine).
  bool IdentityRegistered();

  // On OK, a new worker without an identity number is refused: the message
  // names the field and the focus goes to it (answers true).
  bool IdentityMissing(int identityEntry);
  // The first checks of OK on both forms: the identity number above, then
  // every entry accepted again. False when either refused (the focus is
  // where the refusal put it).
  bool IdentityGivenAndAllAccepted(int identityEntry);

  // On OK, whether the person is already registered on the worker's own
  // contractor and work in another row (also when the statement was
  // refused): the refusal names that contractor and work and puts the focus
  // on the identity number. A change is checked only when the identity
  // number, the contractor or the work differ from the row as opened.
  bool RepeatedOnAssignment(int identityEntry);

  // On insert, when the identity number is not the one already accepted and
  // the assignment in COB has a work, the new-worker check; a refusal blanks
  // the accepted number and puts the focus on `identityEntry` (answers
  // Notify). Without a work the check runs on a later acceptance.
  int ValidateNewWorker(int identityEntry);

  // The payroll entry and button (NOM:BRWNOM called directly).
  int PayrollEntry(int entry);
  void PayrollButton();

  // The bank entry or button (`fromEntry` 0: the button), then the check of
  // the bank branch; a branch that is not registered keeps the focus on the
  // bank entry (answers Notify).
  int BankAccepted(int fromEntry, int dispatchNumber);
  bool CheckBankBranch();

  // The lookup button of a code wider in the looked-up table than in the
  // worker (trades): the chosen code comes back cut to the worker's field,
  // as the trade entry takes it (EntryLookup with TakeCode::Cut).
  void LookupButtonCut(gadu::Field& formField, gadu::Field& lookedUpField, int dispatchNumber);

  void CalendarButton(gadu::Field& date);

  // The lookups and date buttons both worker forms have, told apart by the
  // labels of their buttons and the dispatch numbers of their lists.
  struct CommonControls {
    const char* fundButton;
    int fund;
    const char* payrollButton;
    const char* tradeButton;
    int trade;
    const char* causeButton;
    int cause;
    const char* bankButton;
    int bank;
    const char* contractButton;
    int contract;
  };
  // Handles `accepted` when it is one of them and answers what the handler
  // answers, or `answer` for those that answer nothing; nothing when it is
  // none of them.
  std::optional<int> TakeCommonAccepted(int accepted, const CommonControls& c, int answer);

  // Reads `rec` by `key` after putting `from` into `code`; clears the
  // record when there is no such row.
  static void ReadOrClear(gadu::Record& rec, gadu::Field& code, const gadu::Field& from, gadu::Key& key);

  // The statement buffer of the SQL texts sent by the form.
  std::string Statement;

  // The identity number, contractor and work of the row as opened.
  std::string OpenedId, OpenedContractor, OpenedWork;

 private:
  std::vector<std::string> others_;
  bool othersOpened_ = false;
  bool variablesRead_ = false;
};

// The new-worker check and the payroll synchronisation, by their exported
// symbols.
int CallValidateNewWorker();  // 0 accepted, 1 refused
void CallPayrollSync(int request);

}  // namespace tevra::workers
