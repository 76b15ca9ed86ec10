// The view manager: the sort orders, ranges, record and SQL filters of a
// view (gadu::View) and the row it stands on. The lists (BROWSECLASS)
// derive from it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/errors.h"
#include "framework/locators.h"
#include "framework/record_filter.h"
#include "gadu/files.h"

// A field's value as a view locates and ranges by it: a text without its
// trailing blanks, anything else as stored.
std::string valueOf(const gadu::Field& f);

class VIEWMANAGER {
 public:
  VIEWMANAGER() = default;
  virtual ~VIEWMANAGER();
  VIEWMANAGER(const VIEWMANAGER&) = delete;
  VIEWMANAGER& operator=(const VIEWMANAGER&) = delete;

  // ---- virtual operations, in slot order ----------------------------------
  virtual void Destruct();
  virtual void AppendOrder(const std::string& order);
  // Puts the sort order's record filters on the view; lists with an SQL
  // filter set it here before calling this one.
  virtual void ApplyFilter();
  virtual void ApplyOrder();
  // Puts the sort order's range on the view: answers true when the range
  // values differ from those of the last reading.
  virtual bool ApplyRange();
  virtual void Close();
  virtual void Close(bool force);
  virtual void ClearFilesRecord();  // the buffers of the view's tables (primary and joined) blank
  virtual bool GetFreeElementAscending();
  virtual std::string GetFreeElementName();  // "DEP:DPTO": the first key field after the range
  virtual int GetFreeElementPosition();      // 1-based component of the key
  virtual void Kill();
  // The row after (Previous: before) the highlighted one into the buffers:
  // Benign; Notify at the end of the rows; Fatal when the read failed (the
  // error was reported, ReadFailed() says so until the next good read).
  virtual int Next();
  virtual int Open();
  virtual int Previous();
  // Primes the primary record for an insert: blank, with the range fields
  // taken from the parent's buffer.
  virtual int PrimeRecord(bool suppressClear = false);
  virtual void Reset(bool force);
  virtual void Reset();
  virtual void RestoreBuffers();
  virtual void SaveBuffers();
  virtual void SetFilter(const std::string& expression);  // record filter of the sort order
  virtual void SetFilter(const std::string& expression, const std::string& id);
  virtual void SetOrder(const std::string& keyName);      // the sort order's key
  virtual bool SetSort(int order);                        // answers true when the order changed
  // A row as read: answers Benign to keep it. The base one runs the sort
  // order's record filters (see SetFilter).
  virtual int ValidateRecord(const gadu::ViewRow& row);

  // ---- non-virtual --------------------------------------------------------
  void Init(gadu::View& view, gadu::RelationManager& relation);
  // Adds a sort order on `key`; answers its number (1 for the first).
  int AddSortOrder(const gadu::Key& key);
  // The last added sort order shows only the rows whose `childField` holds
  // the parent's code (the relation between the two tables).
  void AddRange(gadu::Field& childField, gadu::RelationManager& child, gadu::RelationManager& parent);
  // A fixed range: the field equals `value`.
  void AddRange(gadu::Field& childField, const std::string& value);

  // The SQL condition ("A." names the primary table). Answers Benign, or
  // gadu::Err::Sql as a number when the driver refuses it (the text of the
  // refusal is in SqlError()); the filter then stays set: callers clear it.
  int SetSqlFilter(const std::string& condition);
  const std::string& SqlFilter() const { return sqlFilter_; }
  const std::string& SqlError() const { return sqlError_; }
  // Whether the last read of the view failed (rather than found no rows).
  bool ReadFailed() const { return !lastReadError_.empty(); }

  gadu::View* View = nullptr;
  gadu::RelationManager* Relation = nullptr;  // of the primary table
  int Order = 0;                              // the sort order in use, 1-based

  struct RangeLink {
    int childField = -1;   // index in the primary table
    std::string parentTable;
    int parentField = -1;  // index in the parent table, -1: fixed value
    std::string value;
  };
  struct SortOrder {
    std::string key;                 // key of the primary table
    STEPCLASS* step = nullptr;
    LOCATORCLASS* locator = nullptr;
    std::vector<RangeLink> range;
    std::map<std::string, std::string> filters;  // id -> record filter expression
    std::string appended;
    // An order by columns put in place of the key (ReplaceSort).
    std::vector<gadu::OrderTerm> terms;
  };
  std::vector<SortOrder> Orders;
  SortOrder* Current();

  // Values of the range of the current order, from the parent's buffer.
  std::vector<std::pair<std::string, std::string>> RangeValues();

  // The order an order text gives: "+UPPER(OBR:DSC_OBR),-OBR:FCH_INI" is the
  // description ascending, case ignored, then the start date descending.
  // Elements that name no field are left out.
  static std::vector<gadu::OrderTerm> ParseOrderText(const std::string& order);

 protected:
  // What identifies the order the view reads in: the key, and the columns
  // of a replaced order.
  static std::string OrderSignature(const SortOrder& o);
  gadu::Record& primary() const;
  // Runs a view read, reporting a driver error through the window's error
  // manager (when given) and answering what was read.
  std::vector<gadu::ViewRow> read(const std::function<std::vector<gadu::ViewRow>()>& f);
  virtual void ReportReadError(const std::string& text);

  std::string sqlFilter_;
  std::string sqlError_;
  std::vector<std::pair<std::string, std::string>> appliedRange_;
  bool rangeApplied_ = false;
  std::string appliedKey_;
  std::vector<std::unique_ptr<gadu::Record>> saved_;
  std::vector<std::string> viewTables_;  // prefixes of the tables of a row, as read
  std::string cursor_;                   // Next / Previous
  std::string lastReadError_;
  std::vector<std::shared_ptr<const RecordFilter>> compiled_;
  int compiledOrder_ = -1;
  int filterVersion_ = 0, compiledVersion_ = -1;
  bool screening_ = false;
};
