#pragma once
#include <curl/curl.h>

#include <string>

namespace korvane {

// libcurl, opened when the first backend client with an address needs it rather than when
// the game starts: it and the libraries it brings in (TLS, Kerberos, LDAP, SSH and more)
// are a large part of the dynamic loader's work, and many runs never talk to a backend.
// Only the calls the HTTP client makes.
struct CurlLibrary {
    decltype(&curl_global_init) global_init;
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_slist_append) slist_append;
    decltype(&curl_slist_free_all) slist_free_all;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_perform) multi_perform;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_cleanup) multi_cleanup;

    // Opened (and globally initialised) once, for the whole run; null with the reason when
    // the library or one of its calls is not there.
    static const CurlLibrary* Get(std::string& failure);
};

} // namespace korvane
