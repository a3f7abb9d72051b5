#pragma once
#include <functional>
#include <memory>
#include <string>

struct SDL_Surface;

namespace korvane {

// Rasterises art off the main thread, so that a picture the game knows it will show soon
// (a splash's backdrop, the hub's) is ready, or nearly, on the frame that first draws it.
// It makes surfaces only: textures are made from them on the main thread. A few threads
// at most, started on the first job; jobs still queued when the game ends are dropped.
class ArtWorker {
public:
    // What a job makes: a surface (null when it could not be made, with the reason).
    struct Result {
        SDL_Surface* surface = nullptr;
        std::string failure;
    };
    class Job;

    // Queues `make` on a worker thread.
    static std::shared_ptr<Job> Submit(std::function<Result()> make);
    // Waits for the job and hands over what it made (the caller frees the surface); a job
    // that was dropped, or taken already, hands over nothing and says so in `dropped`.
    static Result Take(Job& job, bool& dropped);
};

} // namespace korvane
