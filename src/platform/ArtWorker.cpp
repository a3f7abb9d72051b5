/*
 * Runs picture-making functions on a few background threads and hands each result back through a
 * job the caller holds. Submit queues the job and a pool thread runs it, while Take blocks until
 * it is done or dropped. Each job guards its result with its own mutex, separate from the one
 * guarding the pool's queue.
 */
#include "platform/ArtWorker.h"

#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace korvane {

class ArtWorker::Job {
public:
    explicit Job(std::function<Result()> make) : _make(std::move(make)) {}
    ~Job() {
        // Frees a surface nobody took; Take clears the field, so a surface handed out is not freed
        // here.
        if (_result.surface) SDL_FreeSurface(_result.surface);
    }

    void Run(bool drop) {
        Result made;
        // The work runs outside the lock, on a pool thread, so the function must not rely on the
        // submitting thread.
        if (!drop) made = _make();
        // Lets go of whatever the function captured before any waiter is woken.
        _make = nullptr;
        std::lock_guard lock(_mutex);
        _result = made;
        _dropped = drop;
        _done = true;
        _doneChanged.notify_all();
    }

    Result Take(bool& dropped) {
        std::unique_lock lock(_mutex);
        _doneChanged.wait(lock, [this] { return _done; });
        // The result can be taken once; a second call returns an empty one and reports it as
        // dropped.
        dropped = _dropped || _taken;
        _taken = true;
        Result out = _result;
        _result = {};
        return out;
    }

private:
    std::function<Result()> _make;
    std::mutex _mutex;
    std::condition_variable _doneChanged;
    bool _done = false, _dropped = false, _taken = false;
    Result _result;
};

namespace {
class Pool {
public:
    ~Pool() {
        std::deque<std::shared_ptr<ArtWorker::Job>> left;
        {
            // Stopping and emptying the queue happen under one lock, so no thread can pick up a
            // job in between. Jobs already running are finished before join returns, and the
            // waiting ones are then marked dropped to release anyone blocked in Take.
            std::lock_guard lock(_mutex);
            _stop = true;
            left.swap(_queue);
        }
        _queueChanged.notify_all();
        for (auto& t : _threads) t.join();
        for (auto& job : left) job->Run(true);
    }

    void Push(std::shared_ptr<ArtWorker::Job> job) {
        std::shared_ptr<ArtWorker::Job> dropNow;
        {
            std::lock_guard lock(_mutex);
            _queue.push_back(std::move(job));
            // One more thread while there are more jobs waiting than threads, up to a few:
            // the launch's backdrops raster side by side, and the rest of the machine is left
            // to the game's own frame.
            const size_t cap = std::clamp<size_t>(std::thread::hardware_concurrency() / 2, 1, 3);
            // An idle thread is counted as covering one waiting job, so a single job with one idle
            // thread starts no new thread. The cap is 3 on eight cores, and 1 when the core count
            // is reported as 0.
            if (_threads.size() < cap && _queue.size() > _idle) {
                try {
                    _threads.emplace_back([this] { Loop(); });
                } catch (const std::system_error&) {
                    // No thread to be had: with none at all the job is dropped, and its
                    // picture is rasterised when first drawn, as without a worker.
                    if (_threads.empty()) dropNow = std::move(_queue.back()), _queue.pop_back();
                }
            }
        }
        // Run outside the pool's lock, as it takes the job's own lock and wakes its waiters.
        if (dropNow) dropNow->Run(true);
        _queueChanged.notify_one();
    }

private:
    void Loop() {
        std::unique_lock lock(_mutex);
        for (;;) {
            ++_idle;
            _queueChanged.wait(lock, [this] { return _stop || !_queue.empty(); });
            --_idle;
            if (_stop) return;
            auto job = std::move(_queue.front());
            _queue.pop_front();
            // Released while the job runs so that others can push and take jobs meanwhile.
            lock.unlock();
            job->Run(false);
            lock.lock();
        }
    }

    std::mutex _mutex;
    std::condition_variable _queueChanged;
    std::deque<std::shared_ptr<ArtWorker::Job>> _queue;
    std::vector<std::thread> _threads;
    size_t _idle = 0;
    bool _stop = false;
};

Pool& ThePool() {
    // Built at the first Submit and destroyed at program exit, which joins the threads.
    static Pool pool;
    return pool;
}
} // namespace

std::shared_ptr<ArtWorker::Job> ArtWorker::Submit(std::function<Result()> make) {
    auto job = std::make_shared<Job>(std::move(make));
    ThePool().Push(job);
    return job;
}

ArtWorker::Result ArtWorker::Take(Job& job, bool& dropped) { return job.Take(dropped); }

} // namespace korvane
