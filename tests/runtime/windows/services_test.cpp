// List formats, the stop routine, the clipboard, the clock, data fields bound
// by name and per-thread data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "gadu/record.h"
#include "runtime/window.h"

namespace {

TEST(ListFormat, ReadsColumnsHeadersPicturesAndLocators) {
  // In the first column 23 is the width, L the justification and (3) the indent; |M gives a right
  // border and a resizable column, ~Código~ the header with its own indent in L(0), @s2@ the
  // picture and the closing ? the locator.
  auto cols = rt::parseListFormat("23L(3)|M~Código~L(0)@s2@?85L|M~Nombre~@s30@60L|M~País~L(1)@s15@");
  ASSERT_EQ(cols.size(), 3u);
  EXPECT_EQ(cols[0].width, 23);
  EXPECT_EQ(cols[0].justify, 'L');
  EXPECT_EQ(cols[0].indent, 3);
  EXPECT_TRUE(cols[0].rightBorder);
  EXPECT_TRUE(cols[0].resizable);
  EXPECT_EQ(cols[0].header, "Código");
  EXPECT_EQ(cols[0].headerIndent, 0);
  EXPECT_EQ(cols[0].picture, "s2");
  EXPECT_TRUE(cols[0].locator);
  EXPECT_FALSE(cols[1].locator);
  EXPECT_EQ(cols[1].header, "Nombre");
  EXPECT_EQ(cols[2].headerIndent, 1);
}

TEST(ListFormat, ColumnGroupsCarryTheirHeaderOnTheirFirstColumn) {
  // The brackets hold the third and fourth columns, and the header written after ] names the
  // group, not a column. So cols[2] carries "Fechas de" with a count of 2, cols[3] has an empty
  // group, and the 60R(1) after that header starts the fifth column.
  auto cols = rt::parseListFormat(
      "23L|M~Obra~@s6@160L|M~Descripcion~@s40@[49L(1)|M~Iniciacion~L(0)@d6.@40L(1)|M~Finalizacion~L(0)@d6.@]|M~"
      "Fechas de~60R(1)|M~Valor del Contrato~L(0)@n-15.0@");
  ASSERT_EQ(cols.size(), 5u);
  EXPECT_EQ(cols[2].group, "Fechas de");
  EXPECT_EQ(cols[2].groupColumns, 2);
  EXPECT_EQ(cols[3].group, "");
  EXPECT_EQ(cols[4].justify, 'R');
  EXPECT_EQ(cols[4].picture, "n-15.0");
  auto sized = rt::parseListFormat("48L|M~Id~@s12@[40R(2)|M~Ingreso~L@d6.@40L(2)|M~Retiro~@d6.@](87)|M~Fechas de~");
  EXPECT_EQ(sized[1].group, "Fechas de");
}

TEST(ListFormat, BadFormatsAreRefusedWithTheirPosition) {
  // Each entry breaks one rule: no valid justification after the width, an unclosed header, an
  // unclosed group, an unclosed picture, a missing width, an unknown picture.
  for (const char* bad : {"23X~a~", "23L~unterminated", "[23L~a~", "23L@s2", "L~a~", "23L@zz9@"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(rt::parseListFormat(bad), rt::ValueError);
  }
  try {
    rt::parseListFormat("23L~a~X");
    FAIL();
  } catch (const rt::ValueError& e) {
    // Positions count from one: 23L~a~ takes six characters, so the stray X is the seventh.
    EXPECT_NE(std::string(e.what()).find("posición 7"), std::string::npos) << e.what();
  }
}

// Stands in for the screen without waiting: next closes the window at once and message answers the
// default button. endProgram is the answer to a stop, which decides whether rt::Stop returns or
// throws.
class StopDisplay : public rt::Display {
 public:
  void opened(rt::Window&) override {}
  void closed(rt::Window&) override {}
  void refresh(rt::Window&) override {}
  rt::Event next(rt::Window&) override { return {rt::EventKind::CloseWindow}; }
  int message(const rt::MessageBox& b) override { return b.defaultButton; }
  bool stop(const std::string& text) override {
    seen = text;
    return endProgram;
  }
  std::string seen;
  bool endProgram = false;
};

class StopRoutine : public ::testing::Test {
 protected:
  void SetUp() override {
    log_ = std::filesystem::temp_directory_path() /
           ("tevra-stop-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".log");
    // Text left by an earlier run under the same name would satisfy the searches in logText().
    std::filesystem::remove(log_);
    rt::setLogFile(log_.string());
    rt::setDisplay(&d_);
  }
  void TearDown() override {
    // The runtime was given a bare pointer to d_, so it is detached before the fixture is
    // destroyed.
    rt::setDisplay(nullptr);
    rt::setLogFile("");
    std::filesystem::remove(log_);
  }
  // Reads the whole file afresh on each call; a log that does not exist reads as empty text.
  std::string logText() const {
    std::ifstream in(log_);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  StopDisplay d_;
  std::filesystem::path log_;
};

TEST_F(StopRoutine, GoingOnReturnsToTheCallerAndLogs) {
  d_.endProgram = false;
  EXPECT_NO_THROW(rt::Stop("SQL rechazado: no such table XYZ"));
  EXPECT_EQ(d_.seen, "SQL rechazado: no such table XYZ");
  EXPECT_NE(logText().find("SQL rechazado: no such table XYZ"), std::string::npos);
}

TEST_F(StopRoutine, EndingTheProgramThrowsProgramEnd) {
  d_.endProgram = true;
  EXPECT_THROW(rt::Stop("fatal"), rt::ProgramEnd);
  EXPECT_NE(logText().find("fatal"), std::string::npos);
}

// A display that fails while a window closes, or a hook that fails as its
// thread ends, is written to the log: the window still closes and the other
// hooks still run.
class FailingCloseDisplay : public StopDisplay {
 public:
  void closed(rt::Window&) override { throw std::runtime_error("la pantalla no respondió"); }
};

TEST_F(StopRoutine, AFailureWhileClosingAWindowOrEndingAThreadIsLogged) {
  FailingCloseDisplay failing;
  rt::setDisplay(&failing);
  rt::WindowDef def;
  def.title = "Ventana de prueba";
  rt::Window* w = rt::openWindow(def);
  const int open = rt::windowCount();
  EXPECT_NO_THROW(rt::closeWindow(w));
  EXPECT_EQ(rt::windowCount(), open - 1);
  // failing is a local of this test and is gone before TearDown runs, so the display goes back to
  // d_ here.
  rt::setDisplay(&d_);
  EXPECT_NE(logText().find("Ventana de prueba"), std::string::npos) << logText();
  EXPECT_NE(logText().find("la pantalla no respondió"), std::string::npos) << logText();

  bool laterHookRan = false;
  std::thread([&] {
    rt::atThreadExit([&] { laterHookRan = true; });
    // An exception that escaped the thread would end the whole process through std::terminate, so
    // the runtime has to catch this one. The flag and the log are read only after join(), once the
    // thread's hooks have run.
    rt::atThreadExit([] { throw std::runtime_error("hilo sin cierre"); });
  }).join();
  EXPECT_TRUE(laterHookRan);
  EXPECT_NE(logText().find("hilo sin cierre"), std::string::npos) << logText();
}

TEST(Clipboard, KeepsTheLastTextAndHonoursAHandler) {
  rt::SetClipboard("SELECT 1");
  EXPECT_EQ(rt::Clipboard(), "SELECT 1");
  std::string system;
  rt::setClipboardHandler([&](const std::string& t) { system = t; }, [&] { return system; });
  rt::SetClipboard("SELECT 2");
  EXPECT_EQ(system, "SELECT 2");
  system = "from outside";
  EXPECT_EQ(rt::Clipboard(), "from outside");
  // Both handlers refer to the local system, so they are removed before it goes. The runtime's own
  // text then answers: SELECT 2 was kept there as well as handed over, while "from outside" was
  // only in the handler's string.
  rt::setClipboardHandler(nullptr, nullptr);
  EXPECT_EQ(rt::Clipboard(), "SELECT 2");
}

TEST(Clock, TodayIsSettableByTestsAndBySetting) {
  ::unsetenv("TEVRA_TODAY");
  // Zero takes away the test's own day; with the setting also unset, the next reading is the
  // system date.
  rt::setToday(0);
  std::int32_t system = rt::Today();
  EXPECT_GT(system, rt::dayNumber(2020, 1, 1));

  ::setenv("TEVRA_TODAY", "2026-12-26", 1);
  EXPECT_EQ(rt::Today(), rt::dayNumber(2026, 12, 26));
  rt::setToday(rt::dayNumber(2001, 2, 3));  // the test's own day wins over the setting
  EXPECT_EQ(rt::Today(), rt::dayNumber(2001, 2, 3));
  rt::setToday(0);
  EXPECT_EQ(rt::Today(), rt::dayNumber(2026, 12, 26));
  ::setenv("TEVRA_TODAY", "26/12/2026", 1);  // not a setting we read: the system date
  EXPECT_EQ(rt::Today(), system);
  ::unsetenv("TEVRA_TODAY");

  std::int32_t t = rt::ClockTime();
  EXPECT_GE(t, 1);
  EXPECT_LE(t, rt::kLastTime);
}

// A small table of the tests' own, bound through the data module by name.
#define RTT_FIELDS(F) F(CODE, CSTRING, 3, 0) F(NAME, STRING, 5, 0) F(AMOUNT, DECIMAL, 7, 2) F(QTY, SHORT, 0, 0)
#define RTT_KEYS(K)
GADU_RECORD(RTT, RTT_FIELDS, RTT_KEYS)
GADU_TABLE(RTT, RTT_FIELDS, ())

TEST(FieldVariables, BindDataFieldsAndRefuseWhatDoesNotFit) {
  rt::Variable* code = rt::findVariable("rtt:code");
  ASSERT_NE(code, nullptr);
  // CODE is a CSTRING of 3, and one byte goes to the closing null, so two characters fit.
  EXPECT_EQ(code->capacity(), 2);
  code->set("AB");
  EXPECT_EQ(RTT.CODE.clip(), "AB");
  try {
    code->set("ABC");
    FAIL();
  } catch (const rt::ValueError& e) {
    EXPECT_NE(std::string(e.what()).find("RTT:CODE"), std::string::npos) << e.what();
  }
  EXPECT_EQ(RTT.CODE.clip(), "AB");

  rt::Variable* amount = rt::findVariable("RTT:AMOUNT");
  ASSERT_NE(amount, nullptr);
  EXPECT_TRUE(amount->numeric());
  amount->set("12345.67");
  EXPECT_EQ(amount->get(), "12345.67");
  // DECIMAL 7, 2 leaves five digits before the point: 12345.67 fits, while 123456.7 has seven
  // digits too but six of them before the point.
  EXPECT_THROW(amount->set("123456.7"), rt::ValueError);
  EXPECT_THROW(amount->set("12,5"), rt::ValueError);
  EXPECT_EQ(amount->get(), "12345.67");

  rt::Variable* qty = rt::findVariable("RTT:QTY");
  // A SHORT ends at 32767, and a fraction is refused instead of being rounded.
  EXPECT_THROW(qty->set("40000"), rt::ValueError);
  EXPECT_THROW(qty->set("1.5"), rt::ValueError);
  qty->set("-7");
  EXPECT_EQ(qty->get(), "-7");

  rt::Variable* name = rt::findVariable("RTT:NAME");
  name->set("ñandú");  // five characters, more bytes
  EXPECT_EQ(name->get(), "ñandú");
  EXPECT_EQ(rt::findVariable("RTT:NOPE"), nullptr);
}

TEST(FieldVariables, EachThreadBindsItsOwnBuffer) {
  rt::findVariable("RTT:CODE")->set("M1");
  std::string other;
  std::thread t([&] {
    // The lookup is made inside the thread because it binds to the buffer of the thread that asks;
    // RTT below names that same buffer.
    rt::Variable* v = rt::findVariable("RTT:CODE");
    v->set("T2");
    other = RTT.CODE.clip();
  });
  t.join();
  EXPECT_EQ(other, "T2");
  EXPECT_EQ(RTT.CODE.clip(), "M1");
}

TEST(PerThread, DataAndExitHooksBelongToTheirThread) {
  struct Counter {
    int n = 0;
  };
  rt::perThread<Counter>().n = 5;
  int inThread = -1;
  bool ran = false;
  std::thread t([&] {
    // The first use in a thread makes a fresh Counter, so n is 0 here and not the 5 set outside.
    inThread = rt::perThread<Counter>().n;
    rt::atThreadExit([&] { ran = true; });
  });
  t.join();
  EXPECT_EQ(inThread, 0);
  EXPECT_TRUE(ran);
  EXPECT_EQ(rt::perThread<Counter>().n, 5);
}

}  // namespace
