/*
 * Loads libcurl at run time and fills a table of function pointers from it. Get() runs Open() on
 * its first call and hands out the same table, or the same failure text, on every later one.
 */
#include "backend/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace korvane {

namespace {
struct Loaded {
    CurlLibrary api{};
    bool ok = false;
    std::string failure;
};

// Looks up one symbol and casts it to the slot's own type. Only the first missing name is recorded
// in `failure`.
template <class F>
bool Bind(void* handle, const char* name, F& slot, std::string& failure) {
    slot = reinterpret_cast<F>(dlsym(handle, name));
    if (!slot && failure.empty()) failure = std::string("libcurl has no ") + name;
    return slot != nullptr;
}

Loaded Open() {
    Loaded out;
    // Kept open for the rest of the run: its threads and handles may outlive any one client.
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Reading dlerror() also clears it, so the result is kept and read only once.
        const char* why = dlerror();
        out.failure = std::string("the HTTP library could not be loaded: ") + (why ? why : "libcurl.so.4 not found");
        return out;
    }
    CurlLibrary& c = out.api;
    std::string& f = out.failure;
    // Joined with & rather than &&, so that every slot is looked up even after one has failed.
    bool ok =
        Bind(handle, "curl_global_init", c.global_init, f) & Bind(handle, "curl_easy_init", c.easy_init, f) &
        Bind(handle, "curl_easy_setopt", c.easy_setopt, f) & Bind(handle, "curl_easy_getinfo", c.easy_getinfo, f) &
        Bind(handle, "curl_easy_cleanup", c.easy_cleanup, f) & Bind(handle, "curl_easy_strerror", c.easy_strerror, f) &
        Bind(handle, "curl_slist_append", c.slist_append, f) &
        Bind(handle, "curl_slist_free_all", c.slist_free_all, f) & Bind(handle, "curl_multi_init", c.multi_init, f) &
        Bind(handle, "curl_multi_add_handle", c.multi_add_handle, f) &
        Bind(handle, "curl_multi_remove_handle", c.multi_remove_handle, f) &
        Bind(handle, "curl_multi_perform", c.multi_perform, f) &
        Bind(handle, "curl_multi_info_read", c.multi_info_read, f) &
        Bind(handle, "curl_multi_cleanup", c.multi_cleanup, f);
    if (!ok) return out;
    if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        out.failure = "the HTTP library could not start";
        return out;
    }
    out.ok = true;
    return out;
}
} // namespace

const CurlLibrary* CurlLibrary::Get(std::string& failure) {
    // A function-local static is initialised once, even with several threads calling. A failure is
    // kept as well: the library is not tried again in this run.
    static const Loaded loaded = Open();
    if (!loaded.ok) {
        failure = loaded.failure;
        return nullptr;
    }
    return &loaded.api;
}

} // namespace korvane
