// The record an insert request brings along: it lasts for the request and
// answers for its own record only.
#include <gtest/gtest.h>

#include <thread>

#include "framework/request.h"
#include "gadu/tables/catalogs.h"

namespace {

TEST(PrimedInsert, TheMarkLastsForTheRequestAndAnswersForItsRecordOnly) {
  gadu::Record primed(DEP.def()), other(DEP.def());
  {
    PrimedInsert sent(&primed);
    EXPECT_TRUE(TakePrimedForInsert(&primed));
    EXPECT_FALSE(TakePrimedForInsert(&primed));  // taken once
  }
  {
    PrimedInsert sent(&primed);  // the called form never took it
  }
  EXPECT_FALSE(TakePrimedForInsert(&primed));
  {
    PrimedInsert sent(&primed);
    EXPECT_FALSE(TakePrimedForInsert(&other));
    EXPECT_FALSE(TakePrimedForInsert(&primed));  // a form of another table cleared it
  }
  {
    PrimedInsert none(nullptr);
    EXPECT_FALSE(TakePrimedForInsert(nullptr));
  }
  // The mark is the calling thread's.
  PrimedInsert sent(&primed);
  bool seen = true;
  std::thread([&] { seen = TakePrimedForInsert(&primed); }).join();
  EXPECT_FALSE(seen);
  EXPECT_TRUE(TakePrimedForInsert(&primed));
}

}  // namespace
