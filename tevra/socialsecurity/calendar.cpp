// The self-assessment calendar: the list of open periods (BRWCAT), which is
// also the period lookup of the affiliation browse and the withdrawal
// confirmation, and the form of one period (FRMCAT), which fills the
// period's dates and name from the month typed on insert. Both take the
// calendar group IN: the list keeps to its planilla type and state, the
// form fixes its planilla type.
#include <string>

#include "gadu/tables/socialsecurity.h"
#include "kajto/kajto.h"
#include "roth/roth.h"
#include "runtime/values.h"
#include "tevra/frame/exports.h"
#include "tevra/frame/list.h"
#include "tevra/frame/procedure.h"
#include "tevra/resources/socialsecurity.h"
#include "tevra/socialsecurity/socialsecurity.h"

namespace tevra {

std::string BuildCalendarSqlFilter(const CalendarGroup& IN) {
  std::string filter;
  if (!IN.TIPO_PLANILLA.clip().empty()) filter = " A.TIPO_PLANILLA = " + FNSQLFMT(IN.TIPO_PLANILLA.clip());
  if (!IN.ESTADO.clip().empty()) {
    if (!filter.empty())
      filter = rt::clip(filter) + " AND " + "A.ESTADO = " + FNSQLFMT(IN.ESTADO.str());
    else
      filter = "A.ESTADO = " + FNSQLFMT(IN.ESTADO.str());
  }
  return filter;
}

std::string CalendarMonthName(int month) {
  static const char* const names[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                                      "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
  return month >= 1 && month <= 12 ? names[month - 1] : "";
}

namespace {

// A text of the calendar taken as a number: its digits, blanks around
// ignored; anything else is 0.
int asNumber(const std::string& text) {
  std::string t = rt::trim(text);
  if (t.empty() || t.size() > 6) return 0;
  int n = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

// A year of four digits the calendar has days for.
bool fourDigitYear(const std::string& text) {
  const std::string t = rt::trim(text);
  return t.size() == 4 && asNumber(t) >= rt::kFirstYear;
}

class CalendarForm : public FormFrame {
 public:
  explicit CalendarForm(const CalendarGroup& in)
      : FormFrame({.procedureKey = "Tevr:FrmCAT",
                   .window = &res::TEVRA016(),
                   .table = "CAT",
                   .insertText = "Insertando Calendario de Autoliquidación",
                   .changeText = "Cambiando Calendario de Autoliquidación",
                   .rightsList = {"?CAT:ANO", "?CAT:MES", "?CAT:DESCRIPCION", "?Button4", "?Button5", "?CAT:F_LGAP",
                                  "?CAT:F_LPAP", "?OK", "?Cancel", "?Help"}}),
        IN(in) {}

  void PrimeFields() override {
    FormFrame::PrimeFields();
    CAT.TIPO_PLANILLA = IN.TIPO_PLANILLA.clip().empty() ? std::string("I") : IN.TIPO_PLANILLA.clip();
  }

  // The planilla type is fixed when the caller names one.
  void OpeningCode() override { EnableControl("?CAT:TIPO_PLANILLA", IN.TIPO_PLANILLA.clip().empty()); }

  int TakeAccepted() override {
    int answer = FormFrame::TakeAccepted();
    int c = ACCEPTED();
    if (!c) return answer;
    if (c == Control("?CAT:ANO")) {
      if (!fourDigitYear(CAT.ANO.str())) {
        rt::Message("El año del periodo debe tener cuatro dígitos", "Revise", rt::Icon::Exclamation, rt::BUTTON_OK,
                    rt::BUTTON_OK);
        Select(c);
        return Level::Notify;
      }
    } else if (c == Control("?CAT:MES")) {
      // The month is kept in two digits ("02"), as the periods are looked
      // for from a date.
      const int m = asNumber(CAT.MES.str());
      if (m < 1 || m > 12) {
        rt::Message("El mes del periodo debe estar entre 1 y 12", "Revise", rt::Icon::Exclamation, rt::BUTTON_OK,
                    rt::BUTTON_OK);
        Select(c);
        return Level::Notify;
      }
      CAT.MES = (m < 10 ? "0" : "") + std::to_string(m);
      // The pass OK runs over every entry leaves the dates as the user left
      // them: they are filled when the month is accepted, not again on OK.
      if (REQUEST == InsertRecord && !InAcceptAll()) {
        fillFromMonth();
        Reset(false);
      }
      if (Window) Window->display();
    } else if (c == Control("?Button4")) {
      dateButton(CAT.F_INI);
    } else if (c == Control("?Button5")) {
      dateButton(CAT.F_FIN);
    }
    return answer;
  }

  const CalendarGroup IN;

 private:
  // Day 1 to the last day of the month typed, both limit dates on day 1,
  // and the month's name with the year. A month or year the calendar has
  // no day for leaves the dates as they are.
  void fillFromMonth() {
    int y = asNumber(CAT.ANO.str());
    int m = asNumber(CAT.MES.str());
    if (m >= 1 && m <= 12 && y >= rt::kFirstYear && y <= rt::kLastYear) {
      std::int32_t first = rt::dayNumber(y, m, 1);
      int ny = m + 1 > 12 ? y + 1 : y;
      int nm = m + 1 > 12 ? 1 : m + 1;
      int last = ny <= rt::kLastYear ? rt::calendar(rt::dayNumber(ny, nm, 1) - 1).day : 31;
      CAT.F_INI = static_cast<std::int64_t>(first);
      CAT.F_FIN = static_cast<std::int64_t>(rt::dayNumber(y, m, last));
      CAT.F_LGAP = static_cast<std::int64_t>(first);
      CAT.F_LPAP = static_cast<std::int64_t>(first);
    }
    std::string name = rt::clip(CalendarMonthName(m)) + " " + CAT.ANO.clip();
    CAT.DESCRIPCION = rt::u8cut(name, 15);
  }

  void dateButton(gadu::Field& date) {
    Update();
    date = static_cast<std::int64_t>(O_CALENDAR(static_cast<std::int32_t>(date.n())));
    if (Window) Window->display();
  }
};

class CalendarList : public ListFrame {
 public:
  CalendarList(Setup s, const CalendarGroup& in) : ListFrame(std::move(s)), IN(in) {}
  const CalendarGroup IN;

 protected:
  // Whatever the number, the calendar form with this list's group.
  bool CallProcedure(int /*number*/) override {
    FRMCAT(IN);
    return true;
  }
};

}  // namespace

void FRMCAT(CalendarGroup IN) {
  CalendarForm wm(IN);
  RunProcedure(wm);
}

void BRWCAT(CalendarGroup IN) {
  // Built once per call, before the window opens.
  const std::string filter = BuildCalendarSqlFilter(IN);
  ListFrame::Setup s;
  s.procedureKey = "Tevr:BrwCAT";
  s.window = &res::TEVRA017();
  s.table = "CAT";
  s.rightsList = {"?Select:2", "?Insert:3", "?Change:3", "?Delete:3", "?CAT:ANO", "?Close", "?Help"};
  ListSpec& l = s.lists.emplace_back();
  l.list = "?BROWSE:1";
  l.table = "CAT";
  SortOrderSpec byPeriod = EntryOrder("CATLLAVE", "CAT:ANO", 0);
  byPeriod.recordFilter = "(cat:estado = '')";
  l.orders = {byPeriod};
  l.fields = {"CAT:ANO",   "CAT:MES",    "CAT:DESCRIPCION", "CAT:TIPO_PLANILLA", "CAT:F_INI",
              "CAT:F_FIN", "CAT:F_LGAP", "CAT:F_LPAP",      "CAT:ESTADO",        "CAT:CNSCAT"};
  StandardButtons(l);
  l.sqlFilter = [filter] { return filter; };
  CalendarList wm(std::move(s), IN);
  RunProcedure(wm);
}

}  // namespace tevra

namespace {
// The exported entries take the caller's calendar group from the module's
// GIN, as the callers in the module pass it.
void BRWCAT_Export() { tevra::BRWCAT(tevra::Globals().GIN); }
void FRMCAT_Export() { tevra::FRMCAT(tevra::Globals().GIN); }
const ::tevra::ExportProcedure exportBRWCAT("TEVR:BRWCAT@Fsb", "BRWCAT", 3, "Calendario de Autoliquidación",
                                            &BRWCAT_Export);
const ::tevra::ExportProcedure exportFRMCAT("TEVR:FRMCAT@Fsb", "FRMCAT", 3,
                                            "Registro de Calendario de Autoliquidación", &FRMCAT_Export);
}  // namespace
