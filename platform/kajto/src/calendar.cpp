// The date picker: the days of a month, moved a month at a time; OK
// answers the chosen date, Cancel the date it was given.
#include "framework/windowmanager.h"
#include "kajto/kajto.h"
#include "runtime/values.h"
#include "windows.h"

namespace kajto {
namespace {

const char* const kMonths[] = {"Enero", "Febrero", "Marzo",      "Abril",   "Mayo",      "Junio",
                               "Julio", "Agosto",  "Septiembre", "Octubre", "Noviembre", "Diciembre"};
const char* const kDays[] = {"Domingo", "Lunes", "Martes", "Miércoles", "Jueves", "Viernes", "Sábado"};

class Calendar : public WINDOWMANAGER {
 public:
  // The date is kept in given_ untouched for the whole run, so it can be handed back exactly as it
  // came, even when it lies outside the range Init accepts.
  explicit Calendar(std::int32_t date) : given_(date) {
    WindowDef = &res::Calendar();
    locals_.add("KAJCAL:FECHA", chosen_, true);
    locals_.add("KAJCAL:MES", month_text_, 20);
  }

  // Any close that leaves Response at another value gives back given_, whatever day was picked
  // meanwhile.
  std::int32_t Answer() const { return Response == RequestCompleted ? chosen_ : given_; }

  int Init() override {
    int answer = WINDOWMANAGER::Init();
    if (answer != Level::Benign) return answer;
    std::int32_t start = given_;
    // A start outside 1 to rt::kLastDay becomes 0, which stands for no chosen date: the window
    // then opens on today's month with no day highlighted.
    if (start < 1 || start > rt::kLastDay) start = 0;
    chosen_ = start;
    rt::Ymd ymd = rt::calendar(start ? start : rt::Today());
    year_ = ymd.year;
    month_ = ymd.month;
    OpenOn(*this, "?DIAS");
    fill();
    return Level::Benign;
  }

  int TakeAccepted() override {
    int c = ACCEPTED();
    if (!c) return WINDOWMANAGER::TakeAccepted();
    if (c == Control("?ANTERIOR")) {
      move(-1);
    } else if (c == Control("?SIGUIENTE")) {
      move(1);
    } else if (c == Control("?HOY")) {
      chosen_ = rt::Today();
      showChosen();
    } else if (c == Control("?FECHA")) {
      showChosen();
    } else if (c == Control("?OK")) {
      try {
        // A ValueError leaves Response unset and puts the user back on the date, so the window
        // cannot answer with a value the field refused.
        Window->update(Control("?FECHA"));
      } catch (const rt::ValueError& e) {
        rt::Message(e.what(), "Revise", rt::Icon::Exclamation);
        Select(Control("?FECHA"));
        return Level::Notify;
      }
      SetResponse(RequestCompleted);
      return Level::Benign;
    }
    return WINDOWMANAGER::TakeAccepted();
  }

  int TakeNewSelection() override {
    if (FIELD() == Control("?DIAS") && Window) {
      int h = Window->at(FIELD()).highlighted;
      // fill() adds the days in order from 1, so the row number is the day; 0 means no row is
      // highlighted.
      if (h >= 1 && h <= rt::daysInMonth(year_, month_)) {
        chosen_ = rt::dayNumber(year_, month_, h);
        Window->display(Control("?FECHA"));
      }
    }
    return WINDOWMANAGER::TakeNewSelection();
  }

 private:
  void move(int months) {
    // Works on a month counted from 0, and takes the year before m is wrapped. January with -1
    // gives m = -1, so the year drops by one and the month becomes 12; December with 1 gives m =
    // 12, so the year rises and the month becomes 1. Callers pass only -1 or 1.
    int m = month_ - 1 + months;
    int y = year_ + (m < 0 ? -1 : m / 12);
    m = ((m % 12) + 12) % 12 + 1;
    // Returns before year_ and month_ change, so they always hold a month inside the supported
    // years.
    if (y < rt::kFirstYear || y > rt::kLastYear) return;
    year_ = y;
    month_ = m;
    fill();
  }

  // Shows the month of the chosen date, with that day highlighted.
  void showChosen() {
    if (chosen_ > 0) {
      rt::Ymd ymd = rt::calendar(chosen_);
      year_ = ymd.year;
      month_ = ymd.month;
    }
    fill();
  }

  void fill() {
    if (!Window) return;
    month_text_ = std::string(kMonths[month_ - 1]) + " " + std::to_string(year_);
    rt::Control& days = Window->at(Control("?DIAS"));
    days.rows.clear();
    int n = rt::daysInMonth(year_, month_);
    for (int d = 1; d <= n; ++d)
      days.rows.push_back(rt::ListRow{{std::to_string(d), kDays[rt::dayOfWeek(rt::dayNumber(year_, month_, d))]}});
    days.highlighted = 0;
    // The highlight shows only while the displayed month holds the chosen date; moving to another
    // month leaves chosen_ as it was.
    if (chosen_ > 0) {
      rt::Ymd c = rt::calendar(chosen_);
      if (c.year == year_ && c.month == month_) days.highlighted = c.day;
    }
    Window->display();
  }

  std::int32_t given_;
  int year_ = 0, month_ = 1;
  std::int32_t chosen_ = 0;
  std::string month_text_;
  rt::Locals locals_;
};

}  // namespace
}  // namespace kajto

std::int32_t O_CALENDAR(std::int32_t date) {
  kajto::Calendar calendar(date);
  calendar.Run();
  return calendar.Answer();
}
