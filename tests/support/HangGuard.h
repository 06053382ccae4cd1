#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

// Ends the test program with a failure when the code it guards has not
// returned within a limit: a call that never returns (a loop inside a
// library) fails the run with a message naming the call, instead of stopping
// it until the test driver's timeout. The limit is far beyond what the code
// needs; this is no speed goal.
class HangGuard
{
public:
    explicit HangGuard(std::chrono::seconds limit = std::chrono::seconds(10))
        : m_watch([this, limit] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, limit, [this] { return m_released; })) {
                  std::fprintf(stderr, "HANG: no answer within %lld s to: %s\n",
                               static_cast<long long>(limit.count()), m_asking.c_str());
                  std::fflush(stderr);
                  std::_Exit(EXIT_FAILURE);
              }
          })
    {}

    ~HangGuard()
    {
        {
            std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_done.notify_all();
        m_watch.join();
    }

    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

    // What is being asked now, named should it not return.
    void asking(std::string what)
    {
        std::lock_guard lock(m_mutex);
        m_asking = std::move(what);
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_released = false;
    std::string m_asking = "(nothing yet)";
    std::thread m_watch; // last: starts once the rest is made
};
