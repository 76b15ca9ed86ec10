// The column-header sorter of the central browse's lists: the order texts
// it hands to its list and the markers it puts on the headers.
#include <gtest/gtest.h>

#include "gadu/tables/workers.h"
#include "gadu/tables/works.h"
#include "tevra/resources/works.h"
#include "tevra/works/central_header_sort.h"

namespace {

using tevra::ColumnHeaderSorter;

// Clicks column headers and checks two results together: the order text handed to the list and the
// markers left in the window's header texts. The recording sorter keeps the order texts passed to
// SetListOrder, while LastOrder gives the latest one. Tests call start or startWorks before
// clicking, because these fill the queue's field names, set the view's files, find the list and
// run Init. Column numbers count from one, so field name n - 1 belongs to column n.
class RecordingSorter : public ColumnHeaderSorter {
 public:
  // The base method runs first so the sorter behaves as usual, and then the text is recorded.
  // Empty texts are recorded as well, which the Shift+click test depends on.
  void SetListOrder(const std::string& order) override {
    ColumnHeaderSorter::SetListOrder(order);
    orders.push_back(order);
  }
  std::vector<std::string> orders;
};

// One list of the central browse's window with its sorter.
class HeaderSort : public ::testing::Test {
 protected:
  HeaderSort() : window_(tevra::res::TEVRA001()) { wm_.Window = &window_; }
  // Detaches the window from the manager before the members go. The sorter is declared first and
  // is therefore destroyed last, after the window, queue and view that Init was given.
  ~HeaderSort() override { wm_.Window = nullptr; }

  // The view is moved into a member because Init receives its address, so it has to outlive this
  // call. A test may call this again to replace the fields, view and list and run Init once more.
  void start(const char* list, std::vector<std::string> fields, const gadu::Key& pk, std::vector<std::string> view) {
    queue_.Fields = std::move(fields);
    view_ = std::move(view);
    list_ = window_.number(list);
    sorter.Init(queue_, list_, false, &pk, &view_, false, {}, {}, wm_);
  }
  void startWorks() {
    start("?BROWSE:1",
          {"OBR:CDG_OBR", "OBR:TIP_OBR", "OBR:DSC_OBR", "OBR:DRC_OBR", "OBR:IDF_CLI", "OBR:CIU_OBR", "OBR:TLF_OBR",
           "OBR:FAX_OBR", "OBR:FCH_INI", "OBR:FCH_FNL"},
          OBR.OBRLLAVE, {"OBR"});
  }
  // Column 1 is index 0. A column of 0 would turn into a huge index through the unsigned cast.
  std::string header(int column) { return window_.at(list_).columns.at(static_cast<std::size_t>(column - 1)).header; }
  const std::string& order() { return sorter.LastOrder(); }

  RecordingSorter sorter;
  rt::Window window_;
  WINDOWMANAGER wm_;
  ListQueue queue_;
  std::vector<std::string> view_;
  int list_ = 0;
};

TEST_F(HeaderSort, APlainClickSortsByTheColumnAndASecondOneTurnsIt) {
  startWorks();
  sorter.Click(1, ColumnHeaderSorter::kLeft);
  // The key column appears twice because the UPPER form is not the same element as the bare key
  // component, so the component is still appended.
  EXPECT_EQ(order(), "+UPPER(OBR:CDG_OBR),+OBR:CDG_OBR");
  EXPECT_EQ(header(1), "Obra[+]");
  sorter.Click(1, ColumnHeaderSorter::kLeft);
  // Only the clicked term turns; the appended key component stays ascending.
  EXPECT_EQ(order(), "-UPPER(OBR:CDG_OBR),+OBR:CDG_OBR");
  EXPECT_EQ(header(1), "Obra[-]");
  // Another column: alone, ascending, and the first one's marker is gone.
  sorter.Click(3, ColumnHeaderSorter::kLeft);
  EXPECT_EQ(order(), "+UPPER(OBR:DSC_OBR),+OBR:CDG_OBR");
  EXPECT_EQ(header(1), "Obra");
  EXPECT_EQ(header(3), "Descripcion[+]");
}

TEST_F(HeaderSort, DateAndNumberColumnsSortWithoutUpper) {
  startWorks();
  sorter.Click(9, ColumnHeaderSorter::kLeft);
  EXPECT_EQ(order(), "+OBR:FCH_INI,+OBR:CDG_OBR");
  EXPECT_EQ(header(9), "Fecha de Iniciacion[+]");

  RecordingSorter workers;
  workers.Init(queue_, window_.number("?LIST:2"), false, &SBCT.SBCTLLAVE0, nullptr, false, {}, {}, wm_);
  // The names change after Init, and the orders expected below use the new ones, so the sorter has
  // to read the fields when a header is clicked.
  queue_.Fields = {"SBCT:IDF_SBC", "SBCT:APL_NMB",   "SBCT:FCH_ING",   "SBCT:FCH_RET", "SBCT:SLR_MNS",
                   "SBCT:CDG_OBR", "SBCT:IDF_CTR",   "SBCT:CODIGOEMP", "SBCT:CNSSBCT"};
  // Column 9 is the key component itself. It sorts without UPPER, matches the component exactly,
  // and so nothing is appended after it.
  struct Case {
    int column;
    const char* order;
  } cases[] = {{3, "+SBCT:FCH_ING,+SBCT:CNSSBCT"},
               {5, "+SBCT:SLR_MNS,+SBCT:CNSSBCT"},
               {9, "+SBCT:CNSSBCT"},
               {2, "+UPPER(SBCT:APL_NMB),+SBCT:CNSSBCT"}};
  for (const Case& c : cases) {
    workers.Click(c.column, ColumnHeaderSorter::kLeft);
    EXPECT_EQ(workers.LastOrder(), c.order) << c.column;
  }
}

TEST_F(HeaderSort, CtrlClickAddsAColumnOrTurnsOneAlreadyThere) {
  startWorks();
  sorter.Click(3, ColumnHeaderSorter::kLeft);
  sorter.Click(5, ColumnHeaderSorter::kCtrlLeft);
  EXPECT_EQ(order(), "+UPPER(OBR:DSC_OBR),+UPPER(OBR:IDF_CLI),+OBR:CDG_OBR");
  // With two sort columns each marker carries its position, as in [+1] and [+2]; with a single
  // column the number is left out.
  EXPECT_EQ(header(3), "Descripcion[+1]");
  EXPECT_EQ(header(5), "Cliente[+2]");
  sorter.Click(5, ColumnHeaderSorter::kCtrlLeft);
  EXPECT_EQ(order(), "+UPPER(OBR:DSC_OBR),-UPPER(OBR:IDF_CLI),+OBR:CDG_OBR");
  EXPECT_EQ(header(5), "Cliente[-2]");
  // A plain click on the column Ctrl+clicked last sorts by it alone, turned.
  sorter.Click(5, ColumnHeaderSorter::kLeft);
  // The sign stays minus: the Ctrl+click before had already left column 5 descending.
  EXPECT_EQ(order(), "-UPPER(OBR:IDF_CLI),+OBR:CDG_OBR");
  EXPECT_EQ(header(3), "Descripcion");
  EXPECT_EQ(header(5), "Cliente[-]");
}

TEST_F(HeaderSort, ShiftClickGoesBackToTheListsOwnOrder) {
  startWorks();
  sorter.Click(3, ColumnHeaderSorter::kLeft);
  // Drops the order of the first click, so the comparison sees just the calls made by the
  // Shift+click.
  sorter.orders.clear();
  sorter.Click(3, ColumnHeaderSorter::kShiftLeft);
  // the list's own sort order first, then the completing key alone
  EXPECT_EQ(sorter.orders, (std::vector<std::string>{"", "+OBR:CDG_OBR"}));
  EXPECT_EQ(header(3), "Descripcion");
  EXPECT_TRUE(sorter.QUEUELISTSORT.empty());
}

TEST_F(HeaderSort, TheKeysComponentsCompleteTheOrderUnlessPresentAsIs) {
  start("?LIST",
        {"COB:IDF_CTR", "CTT:APL_NMB", "CTT:CDG_RFT", "CTT:FCH_ING", "COB:CDG_OFC", "CTT:FCH_RET", "COB:CDG_OBR",
         "CTT:IDF_CTR"},
        COB.COBLLAVE, {"COB", "CTT"});
  sorter.Click(7, ColumnHeaderSorter::kLeft);
  EXPECT_EQ(order(), "+UPPER(COB:CDG_OBR),+COB:CDG_OBR,+COB:IDF_CTR");
  sorter.Click(2, ColumnHeaderSorter::kLeft);  // a joined column
  EXPECT_EQ(order(), "+UPPER(CTT:APL_NMB),+COB:CDG_OBR,+COB:IDF_CTR");
  sorter.NOCASE = 0;  // a text element as the key has it counts as present
  sorter.Click(1, ColumnHeaderSorter::kLeft);
  // The bare COB:IDF_CTR already counts as one key component, so only COB:CDG_OBR is added, behind
  // it, even though the key itself puts COB:CDG_OBR first.
  EXPECT_EQ(order(), "+COB:IDF_CTR,+COB:CDG_OBR");
}

TEST_F(HeaderSort, ColumnsOutsideTheViewDoNotSort) {
  start("?BROWSE:1", {"OBR:CDG_OBR", "OBR:TIP_OBR", "OBR:DSC_OBR"}, OBR.OBRLLAVE, {"COB"});
  sorter.Click(1, ColumnHeaderSorter::kLeft);
  // No order at all is handed over, not even an empty one, since OBR is not among the view's
  // files.
  EXPECT_TRUE(sorter.orders.empty());
  EXPECT_EQ(header(1), "Obra");
  // a column with no queue field has no name
  start("?BROWSE:1", {}, OBR.OBRLLAVE, {"OBR"});
  sorter.Click(2, ColumnHeaderSorter::kLeft);
  EXPECT_TRUE(sorter.orders.empty());
}

TEST_F(HeaderSort, ResetAndKillPutTheHeadersBack) {
  startWorks();
  sorter.Click(3, ColumnHeaderSorter::kLeft);
  sorter.ResetHeaderSort();
  EXPECT_EQ(header(3), "Descripcion");
  EXPECT_EQ(sorter.PREVSORTORDER, 0);
  // after a reset a click on the same column sorts it ascending again
  sorter.Click(3, ColumnHeaderSorter::kLeft);
  EXPECT_EQ(order(), "+UPPER(OBR:DSC_OBR),+OBR:CDG_OBR");
  // Column 3 is still marked here, so this shows that Kill restores the header without a reset
  // before it.
  sorter.Kill();
  EXPECT_EQ(header(3), "Descripcion");
  EXPECT_EQ(sorter.REGIONCONTROL, 0);
}

}  // namespace
