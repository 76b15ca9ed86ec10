// The error manager shared by the procedures of every thread: its status and
// history stay whole when several threads report at once, and the history
// keeps only the latest reports.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "framework/errors.h"

namespace {

TEST(ErrorManager, ReportsFromManyThreadsLeaveAWholeStatusAndABoundedHistory) {
  ERRORSTATUSCLASS status;
  ERRORCLASS errors;
  errors.Init(&status);
  errors.Silent = true;
  constexpr int kThreads = 8, kEach = 400;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&errors, t] {
      const std::string name = "PROC" + std::to_string(t);
      errors.SetProcedureName(name);
      for (int i = 0; i < kEach; ++i) errors.report(1, name + " fallo " + std::to_string(i));
    });
  }
  for (std::thread& t : threads) t.join();

  // The status names the procedure of the message it holds.
  const ERRORSTATUSCLASS last = errors.LastStatus();
  EXPECT_EQ(last.Level, 1);
  EXPECT_EQ(last.Message.rfind(last.Procedure + " fallo ", 0), 0u) << last.Procedure << " / " << last.Message;

  const std::vector<std::string> history = errors.History();
  EXPECT_LE(history.size(), ERRORCLASS::kHistoryLimit);
  EXPECT_GE(history.size(), ERRORCLASS::kHistoryLimit / 2);
  EXPECT_EQ(history.back(), last.Procedure + ": " + last.Message);
}

}  // namespace
