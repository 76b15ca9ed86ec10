// The window manager of a window procedure and its companions: the
// component interface (lists), toolbars and the resizer.
//
// A procedure derives its own class from WINDOWMANAGER, overrides the
// operations its window needs and calls Run(). Run calls Init; when Init
// answers 0 the event loop (Ask) runs until the window closes; then Kill.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/errors.h"
#include "framework/labels.h"
#include "framework/request.h"
#include "gadu/files.h"
#include "runtime/window.h"

class WINDOWMANAGER;

// The controls of a definition in the order the runtime numbers them
// (depth-first, a container before what it holds), each with the number of
// its container (0 for the window) and the label it answers to.
struct FlatControl {
  const rt::ControlDef* def;
  int parent;
  std::string label;
};
std::vector<FlatControl> FlattenControls(const rt::WindowDef& window);

// The interface the window manager uses to drive its components (lists).
class WINDOWCOMPONENT {
 public:
  virtual ~WINDOWCOMPONENT() = default;
  virtual void Kill() = 0;
  virtual void Reset(bool force) = 0;
  virtual bool ResetRequired() = 0;
  virtual void SetAlerts() = 0;
  virtual int TakeEvent() = 0;  // non-zero: the event is consumed
  virtual void Update() = 0;    // controls into variables
  virtual void UpdateWindow() = 0;
};

class TOOLBARCLASS {
 public:
  virtual ~TOOLBARCLASS() = default;
  void AddTarget(WINDOWCOMPONENT* target) { targets.push_back(target); }
  std::vector<WINDOWCOMPONENT*> targets;
  int HelpButton = 0;
};

class TOOLBARUPDATECLASS : public TOOLBARCLASS {};

class WINDOWRESIZECLASS {
 public:
  virtual ~WINDOWRESIZECLASS() = default;
  // strategy, set the window's minimum size, set its maximum size
  virtual void Init(int strategy, int setMinSize, int setMaxSize) {
    Strategy = strategy;
    SetMinSize = setMinSize;
    SetMaxSize = setMaxSize;
  }
  virtual void SetParentDefaults() {}
  int Strategy = 0, SetMinSize = 0, SetMaxSize = 0;
};

class WINDOWMANAGER {
 public:
  WINDOWMANAGER() = default;
  virtual ~WINDOWMANAGER();
  WINDOWMANAGER(const WINDOWMANAGER&) = delete;
  WINDOWMANAGER& operator=(const WINDOWMANAGER&) = delete;

  // ---- virtual operations, in slot order ---------------------------------
  virtual int Ask();
  virtual int Init();
  virtual int Kill();
  virtual void Open();
  virtual void Open(const rt::WindowDef& window, WINDOWMANAGER* owner);
  virtual void PrimeFields();
  virtual int PrimeUpdate();
  virtual void Reset(bool force = false);
  virtual void RestoreField(int control);
  virtual int Run();
  virtual int Run(int number, int request);
  virtual void SetAlerts();
  virtual void SetResponse(int response);
  virtual int TakeAccepted();
  virtual int TakeCompleted();
  virtual int TakeCloseEvent();
  virtual int TakeEvent();
  virtual int TakeFieldEvent();
  virtual int TakeNewSelection();
  virtual int TakeNotify(long notifyCode, long thread, long parameter);
  virtual int TakeRejected();
  virtual int TakeSelected();
  virtual int TakeWindowEvent();
  virtual void Update();
  virtual void TakeDisableButton(int control, bool flag);
  virtual int InsertAction();
  virtual int ChangeAction();
  virtual int DeleteAction();
  virtual int SaveOnChangeAction();
  virtual int SaveOnInsertAction();

  // ---- non-virtual operations --------------------------------------------
  void AddItem(TOOLBARCLASS& toolbar);
  void AddItem(WINDOWRESIZECLASS& resizer);
  void AddItem(WINDOWCOMPONENT& component);
  void AddItem(int control, int response);  // the control ends the window with `response`
  void AddUpdateFile(gadu::FileManager& file);
  void AddHistoryFile(gadu::Record& record, gadu::Record& history);
  void AddHistoryField(int control, int fieldNumber);  // field numbers count from 1

  // ---- the event being handled -------------------------------------------
  rt::EventKind EVENT() const { return event_.kind; }
  int FIELD() const { return event_.control; }
  int ACCEPTED() const { return event_.kind == rt::EventKind::Accepted ? event_.control : 0; }
  int KEYCODE() const { return event_.key; }
  const rt::Event& CurrentEvent() const { return event_; }
  // True while OK runs the accepted handling of every entry before saving.
  bool InAcceptAll() const { return acceptAll_; }

  // Posts an event to this window (control 0: a window event).
  void Post(rt::EventKind kind, int control = 0);
  // Puts the focus on a control.
  void Select(int control);

  // ---- fields the procedures set -----------------------------------------
  int REQUEST = 0;
  int Response = RequestCancelled;
  int FirstField = 0;
  int* VCRRequest = nullptr;
  ERRORCLASS* Errors = nullptr;
  bool FilesOpened = false;
  gadu::RelationManager* Primary = nullptr;
  struct Actions {
    int Insert = 0, Change = 0, Delete = 0, Cancel = 0;
  };
  Actions ActionsSet;  // the insert, change, delete and cancel actions
  int OkControl = 0;
  int HistoryKey = 0;
  bool BatchProcessing = false;
  bool Dead = false;

  const rt::WindowDef* WindowDef = nullptr;  // loaded before Init
  rt::Window* Window = nullptr;               // open between Open and the end of Ask

  // Control numbers by label (0 when the window has none).
  int Control(std::string_view label) const;

 protected:
  // Runs the accepted handling of every entry in window order; false when
  // one refused (the focus is left there).
  bool AcceptAll();
  // Saves the record for the request; answers Benign when it is saved.
  int SaveRecord();
  void CloseWindowNow();

  std::vector<WINDOWCOMPONENT*> components_;
  std::vector<std::pair<int, int>> responseItems_;
  TOOLBARCLASS* toolbar_ = nullptr;
  WINDOWRESIZECLASS* resizer_ = nullptr;
  gadu::FileManager* updateFile_ = nullptr;
  gadu::Record* historyRecord_ = nullptr;
  gadu::Record* historyBuffer_ = nullptr;
  std::vector<std::pair<int, int>> historyFields_;
  std::unique_ptr<gadu::Record> original_;  // the record as primed, to restore on cancel

 private:
  rt::Event event_;
  bool acceptAll_ = false;
  bool closing_ = false;
};
