// ColumnHeaderSorter: sorts a browse list by clicking its column headers.
//
// A plain click on a header sorts by that column alone, a second click on
// it turns the direction; Ctrl+click adds a column to the sort or turns
// one already in it; Shift+click drops the header sort. The sort columns'
// headers carry a marker ("Descripcion[+]", "Obra[-1]", "Cliente[+2]"). The
// order goes to the owner as a text of the columns' field names, string
// columns upper-cased, completed by the components of a unique key so that
// it is total: "+UPPER(OBR:DSC_OBR),+OBR:CDG_OBR". The owner applies it to
// its list by overriding SetListOrder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/browse.h"

namespace tevra {

class ColumnHeaderSorter {
 public:
  // Key codes of the press being handled.
  static constexpr int kLeft = 1, kShiftLeft = 257, kCtrlLeft = 513;

  struct HeaderEntry {
    std::string LISTHEADERTEXT;  // CSTRING(512)
    std::int32_t FIELDNO = 0;    // list-queue field the column shows
  };
  struct SortEntry {
    std::int32_t LISTSORTCOLUMN = 0;
    std::int32_t PREVLISTSORTCOLUMN = 0;  // +column ascending, -column descending
  };

  virtual ~ColumnHeaderSorter() = default;

  // ---- virtual operations, in slot order ------------------------------------
  virtual std::string OrderElement(const std::string& sign, const std::string& name, const std::string& picture);
  virtual void SetListOrder(const std::string& order);
  virtual bool ColumnInView(const std::string& name);

  // (list queue, list control, restore switch, completing key, the tables
  // the view reads, restore switch, settings file, procedure name) in the
  // window of `wm`. Does nothing when already initialised.
  void Init(ListQueue& queue, int listControl, bool restore1, const gadu::Key* pk,
            const std::vector<std::string>* view, bool restore2, const std::string& iniFileName,
            const std::string& procedureName, WINDOWMANAGER& wm);
  void Kill();
  void SetAlerts();
  // 0 the event is not the sorter's; 1 or 2 it was taken.
  int TakeEvent();
  void ResetHeaderSort();

  // A press on header `column` released inside its cell, with key code
  // kLeft, kShiftLeft or kCtrlLeft (the header clicks of the display come
  // here).
  void Click(int column, int keyCode);

  // ---- fields -------------------------------------------------------------------
  ListQueue* LISTQUEUE = nullptr;
  std::vector<HeaderEntry> QUEUELISTHEADER;
  std::vector<SortEntry> QUEUELISTSORT;
  int LISTCONTROL = 0;
  int REGIONCONTROL = 0;
  std::string INIFILENAME, PROCEDURENAME;
  std::int16_t SORTORDER = 0;
  std::int16_t PREVSORTORDER = 0;
  std::uint8_t MOUSEREGIONSTATUS = 0;
  std::uint8_t FORCECHANGESIGNORDER = 0;
  std::uint8_t FORCEFINDRECORD = 0;
  std::int32_t LASTKEYCODE = kLeft;
  std::string FIRSTSORTFIELD;
  const std::vector<std::string>* VIEW = nullptr;
  const gadu::Key* PK = nullptr;
  std::uint8_t DISABLENONVIEWCOLUMNS = 0;
  std::uint8_t NOCASE = 0;

  // The last order text given to SetListOrder.
  const std::string& LastOrder() const { return lastOrder_; }

 protected:
  void PressColumn();
  void SortByColumn();
  void UpdateSortList();
  void RebuildSort();
  void RestoreHeaders();

  rt::Control* list() const;
  std::string columnName(int column) const;  // upper-cased label of the column's queue field

  WINDOWMANAGER* wm_ = nullptr;
  int mouseDownColumn_ = 0;
  std::string lastOrder_;
};

}  // namespace tevra
