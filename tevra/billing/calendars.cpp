// Process calendars: the list of billing process periods (BRWCPRF) and
// their form (FRMCPRF), which keeps the period key equal to year, month and
// period joined, rebuilding it only when those parts changed while the form
// was open.
#include <cstdio>
#include <string>

#include "gadu/tables/billing.h"
#include "kajto/kajto.h"
#include "tevra/billing/billing.h"
#include "tevra/billing/concept_groupings.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/list.h"
#include "tevra/frame/procedure.h"
#include "tevra/resources/billing.h"

namespace tevra {

namespace {

// Pads with a zero so that the text matches the control names it is appended to: two(1) gives
// "01", as in ?CPRF:CND_PRD_01, and two(10) gives "10". The buffer holds two digits and the
// terminator, so a number above 99 would come out cut to its first two digits.
std::string two(int n) {
  char b[3];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

// The period key: the three parts joined as they stand, no separators, no
// filling.
std::string periodKey() { return CPRF.ANO_PRC.clip() + CPRF.MES_PRC.clip() + CPRF.PRD_PRC.clip(); }

// Names the fixed controls first, then adds the ten CND_PRD and ten VRB_PRD entries in loops, so
// these names must follow the numbering of the window's controls. For the three dates it lists the
// calendar buttons ?Button4 to ?Button6, not the entries.
std::vector<std::string> calendarRights() {
  std::vector<std::string> r = {"?CPRF:ANO_PRC", "?CPRF:MES_PRC", "?CPRF:PRD_PRC", "?CPRF:DSC_PRC",
                                "?CPRF:MNS_FCT", "?Button4",      "?Button5",      "?Button6"};
  for (int n = 1; n <= 10; ++n) r.push_back("?CPRF:CND_PRD_" + two(n));
  for (int n = 1; n <= 10; ++n) r.push_back("?CPRF:VRB_PRD_" + two(n));
  for (const char* b : {"?OK", "?Cancel", "?Help"}) r.emplace_back(b);
  return r;
}

std::vector<std::pair<std::string, int>> calendarRecall() {
  std::vector<std::pair<std::string, int>> r = {
      {"?CPRF:ANO_PRC", 2}, {"?CPRF:MES_PRC", 3}, {"?CPRF:PRD_PRC", 4}, {"?CPRF:DSC_PRC", 5},
      {"?CPRF:MNS_FCT", 6}, {"?CPRF:FCH_INI", 7}, {"?CPRF:FCH_FNL", 8}, {"?CPRF:FCH_CRR", 9}};
  // The numbers run on from the fixed part without a gap: CND_PRD_01 to CND_PRD_10 take 10 to 19
  // and VRB_PRD_01 to VRB_PRD_10 take 20 to 29. A pair added above must shift both offsets.
  for (int n = 1; n <= 10; ++n) r.emplace_back("?CPRF:CND_PRD_" + two(n), 9 + n);
  for (int n = 1; n <= 10; ++n) r.emplace_back("?CPRF:VRB_PRD_" + two(n), 19 + n);
  return r;
}

class CalendarForm : public FormFrame {
 public:
  CalendarForm()
      : FormFrame({.procedureKey = "Tevr:FrmCPRF",
                   .window = &res::TEVRA063(),
                   .table = "CPRF",
                   .openRelated = true,
                   .insertText = "Insertando Calendarios de Procesos",
                   .changeText = "Cambiando Calendarios de Procesos",
                   .rightsList = calendarRights(),
                   .history = &HistoryRecord("CPRF"),
                   .historyFields = calendarRecall()}) {}

  // Two snapshots are needed because the stored key may differ from the parts joined now.
  // TakeCompleted compares joined text with joined text, so a record whose key was built
  // differently does not count as changed.
  void OpeningCode() override {
    PeriodKeyAtOpen = periodKey();
    storedKey_ = CPRF.PER_PRC.str();
  }

  // The frame handles the event first and its answer is kept. The date buttons and the check for
  // blank entries follow, and a refusal there replaces the frame's answer.
  int TakeAccepted() override {
    int answer = FormFrame::TakeAccepted();
    int c = ACCEPTED();
    if (c && c == Control("?Button4")) {
      dateButton(CPRF.FCH_INI);
    } else if (c && c == Control("?Button5")) {
      dateButton(CPRF.FCH_FNL);
    } else if (c && c == Control("?Button6")) {
      dateButton(CPRF.FCH_CRR);
    }
    if (billing::RefuseBlankRequired(*this, c) == Level::Notify) return Level::Notify;
    return answer;
  }

  // The key follows its parts only when they changed since the form
  // opened; otherwise it stays as it was read (or primed).
  int TakeCompleted() override {
    // The key is settled before the frame completes the form. With year "2024", month "05" and
    // period "1" the joined text is "2024051"; changing the period to "2" gives "2024052", which
    // differs from the snapshot and becomes the new key.
    PeriodKeyNow = periodKey();
    // Both sides are clipped so that trailing blanks alone do not count as a change.
    if (rt::clip(PeriodKeyNow) != rt::clip(PeriodKeyAtOpen))
      CPRF.PER_PRC = PeriodKeyNow;
    else
      CPRF.PER_PRC = storedKey_;
    return FormFrame::TakeCompleted();
  }

  std::string PeriodKeyAtOpen, PeriodKeyNow;

 private:
  // Serves the three dates through the field reference. Update() comes before the date is read,
  // the calendar starts from that value, and its answer is written straight back into the field
  // before the window is redrawn.
  void dateButton(gadu::Field& date) {
    Update();
    date = static_cast<std::int64_t>(O_CALENDAR(static_cast<std::int32_t>(date.n())));
    if (Window) Window->display();
  }

  // The key as it stood at opening. TakeCompleted writes it back when the parts are unchanged,
  // which also discards anything put into PER_PRC while the form was open.
  std::string storedKey_;
};

}  // namespace

void FRMCPRF() {
  CalendarForm wm;
  RunProcedure(wm);
}

void BRWCPRF() {
  ListFrame::Setup s;
  s.procedureKey = "tevr:BrwCPRF";
  s.window = &res::TEVRA064();
  s.table = "CPRF";
  s.openRelated = true;
  s.rightsList = {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CPRF:PER_PRC", "?Close", "?Help"};
  ListSpec& l = s.lists.emplace_back();
  l.list = "?BROWSE:1";
  l.table = "CPRF";
  SortOrderSpec byPeriod = EntryOrder("CPRFLLAVE", "CPRF:PER_PRC", 1);
  l.orders = {byPeriod};
  l.fields = {"CPRF:ANO_PRC",    "CPRF:MES_PRC",    "CPRF:PRD_PRC",    "CPRF:DSC_PRC",
              "CPRF:FCH_INI",    "CPRF:FCH_FNL",    "CPRF:FCH_CRR",    "CPRF:CND_PRD_01",
              "CPRF:CND_PRD_02", "CPRF:CND_PRD_03", "CPRF:MNS_FCT",    "CPRF:PER_PRC"};
  StandardButtons(l);
  ListFrame wm(s);
  // Number 1 is the sole dispatch number registered here, and StandardButtons above is called
  // without naming one. A second form on this list would need its own number in both places.
  wm.Calls = {{1, FRMCPRF}};
  RunProcedure(wm);
}

}  // namespace tevra

using tevra::BRWCPRF;
using tevra::FRMCPRF;
TEVRA_EXPORT("TEVR:BRWCPRF@F", BRWCPRF, 5, "Consulta de Calendarios de Procesos");
TEVRA_EXPORT("TEVR:FRMCPRF@F", FRMCPRF, 5, "Registro de Calendarios de Procesos");
