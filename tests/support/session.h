// A second user that stays: a thread with its own connection, record
// buffers and file managers, which runs one step at a time when asked and
// keeps what it holds (an open transaction, a lock) between steps.
//
//   tevra::test::Session other;
//   other.run([] { ... begin a transaction, write a row ... });   // waits for the step
//   ... this thread finds the row locked ...
//   other.run([] { ... commit ... });
//
// run() waits for the step and rethrows what it threw; start() hands the
// step over and answers a future, for steps that wait on this thread.
// The thread ends (and its connection closes) with the object.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "gadu/files.h"

namespace tevra::test {

class Session {
 public:
  Session() : thread_([this] { loop(); }) {}
  ~Session() {
    {
      std::lock_guard<std::mutex> g(m_);
      stop_ = true;
    }
    cv_.notify_one();
    thread_.join();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  std::future<void> start(std::function<void()> step) {
    auto task = std::make_shared<std::packaged_task<void()>>(std::move(step));
    std::future<void> done = task->get_future();
    {
      std::lock_guard<std::mutex> g(m_);
      steps_.push_back([task] { (*task)(); });
    }
    cv_.notify_one();
    return done;
  }
  void run(std::function<void()> step) { start(std::move(step)).get(); }

 private:
  void loop() {
    for (;;) {
      std::function<void()> step;
      {
        std::unique_lock<std::mutex> g(m_);
        cv_.wait(g, [this] { return stop_ || !steps_.empty(); });
        if (steps_.empty()) break;
        step = std::move(steps_.front());
        steps_.pop_front();
      }
      step();
    }
    gadu::resetThread();
  }

  std::mutex m_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> steps_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace tevra::test
