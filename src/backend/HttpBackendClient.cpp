/*
 * Sends the backend's two exchanges as HTTP POSTs through libcurl's multi interface, without
 * blocking the caller. A login or title-data call encodes its request and hands it to Impl::Start,
 * which either sets up a transfer or queues a refusal. Nothing moves and no callback runs until
 * Poll(), so it must be called regularly. Poll() drives the transfers, collects the finished ones
 * and then runs their callbacks, where the status is checked and the body decoded. A client
 * without a usable address still accepts calls and fails each one at the next Poll().
 */
#include "backend/HttpBackendClient.h"

#include "backend/CurlLibrary.h"

#include <vector>

namespace korvane {

namespace {

// Called by curl for each piece of the answer, with `userdata` being the exchange's answerBody.
// The limit is checked before appending, so the body never grows past kMaxAnswerBytes.
size_t WriteBody(char* data, size_t size, size_t count, void* userdata) {
    auto* body = static_cast<std::string*>(userdata);
    size_t n = size * count;
    // Returning less than was given makes curl stop the transfer with a write error.
    if (body->size() + n > HttpBackendClient::kMaxAnswerBytes) return 0;
    body->append(data, n);
    return n;
}

// The part before "://" in lower case, so "HTTPS" and "https" compare equal; empty when there is
// no such separator.
std::string SchemeOf(const std::string& url) {
    auto p = url.find("://");
    if (p == std::string::npos) return {};
    std::string scheme = url.substr(0, p);
    for (auto& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

// What the server says goes into the game's log: one line, of bounded length, so that a
// wrong or hostile server cannot flood the log or forge lines in it.
std::string ForLog(const std::string& text) {
    std::string out;
    for (unsigned char c : text.substr(0, HttpBackendClient::kMaxErrorMessageBytes))
        out += (c < 32 || c == 127) ? '?' : char(c);
    // The dots come on top of the limit, so a shortened text is three bytes longer than
    // kMaxErrorMessageBytes.
    if (text.size() > HttpBackendClient::kMaxErrorMessageBytes) out += "...";
    return out;
}

} // namespace

struct HttpBackendClient::Impl {
    // One exchange in flight. `finish` turns the status and body (or the transport error)
    // into exactly one of the caller's callbacks.
    struct Exchange {
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        // curl does not copy the data given as CURLOPT_POSTFIELDS, so the text has to live here
        // until the transfer is over.
        std::string requestBody;
        std::string answerBody;
        std::function<void(long status, const std::string& body)> onAnswer;
        BackendClient::ErrorCallback onError;
    };

    std::string baseUrl;
    Timeouts timeouts;
    const CurlLibrary* curl = nullptr; // set with `multi`
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Exchange>> running;
    // Exchanges refused before they started; failed at the next Poll().
    std::vector<std::pair<BackendClient::ErrorCallback, std::string>> refused;

    // Every easy handle is detached and freed before the multi handle goes. Exchanges still
    // running or refused are dropped without a callback.
    ~Impl() {
        for (auto& e : running) Release(*e);
        if (multi) curl->multi_cleanup(multi);
    }

    // Frees the curl side of an exchange but leaves its bodies and callbacks usable. The header
    // list goes after the easy handle that refers to it, and the nulled pointers make a second
    // call harmless.
    void Release(Exchange& e) {
        if (e.easy) {
            if (multi) curl->multi_remove_handle(multi, e.easy);
            curl->easy_cleanup(e.easy);
            e.easy = nullptr;
        }
        if (e.headers) {
            curl->slist_free_all(e.headers);
            e.headers = nullptr;
        }
    }

    // Never calls back from within itself: every failure here is put in `refused`, so the caller
    // has returned before its onError runs.
    void Start(const char* path, std::string body, std::function<void(long, const std::string&)> onAnswer,
               BackendClient::ErrorCallback onError, const std::string& unusableReason) {
        if (!unusableReason.empty()) {
            refused.emplace_back(std::move(onError), unusableReason);
            return;
        }
        auto e = std::make_unique<Exchange>();
        e->requestBody = std::move(body);
        e->onAnswer = std::move(onAnswer);
        e->onError = std::move(onError);
        e->easy = curl->easy_init();
        if (e->easy == nullptr) {
            refused.emplace_back(std::move(e->onError), "could not start an HTTP exchange");
            return;
        }
        std::string url = baseUrl + path;
        CURL* h = e->easy;
        // curl copies the address, so the local `url` may go out of scope; the POST data below is
        // not copied.
        curl->easy_setopt(h, CURLOPT_URL, url.c_str());
        curl->easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        // A redirect is not followed: a 302 arrives as an ordinary answer, and the callers' 200 to
        // 299 check turns it into an error.
        curl->easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
        // A proxy from the environment may serve remote backends, never this machine's own.
        curl->easy_setopt(h, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        // Keeps curl from using signals for its timeouts, which would affect the whole process.
        curl->easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl->easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, timeouts.connectMs);
        curl->easy_setopt(h, CURLOPT_TIMEOUT_MS, timeouts.totalMs);
        curl->easy_setopt(h, CURLOPT_POST, 1L);
        curl->easy_setopt(h, CURLOPT_POSTFIELDS, e->requestBody.data());
        curl->easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(e->requestBody.size()));
        // Each append returns the head of the list, which has to be stored again for Release to
        // free it.
        e->headers = curl->slist_append(e->headers, "Content-Type: application/json");
        e->headers = curl->slist_append(e->headers, "Accept: application/json");
        // No "Expect: 100-continue" wait on larger bodies.
        e->headers = curl->slist_append(e->headers, "Expect:");
        curl->easy_setopt(h, CURLOPT_HTTPHEADER, e->headers);
        curl->easy_setopt(h, CURLOPT_WRITEFUNCTION, &WriteBody);
        curl->easy_setopt(h, CURLOPT_WRITEDATA, &e->answerBody);
        // Lets Poll() find the exchange that belongs to a finished handle. The pointer stays valid
        // when `running` reallocates, because the vector holds only the unique_ptr.
        curl->easy_setopt(h, CURLOPT_PRIVATE, e.get());
        if (curl->multi_add_handle(multi, h) != CURLM_OK) {
            auto onErr = std::move(e->onError);
            Release(*e);
            refused.emplace_back(std::move(onErr), "could not start an HTTP exchange");
            return;
        }
        running.push_back(std::move(e));
    }

    void Poll() {
        // Deliveries are gathered first and made last: a callback may start a new exchange.
        std::vector<std::function<void()>> deliveries;
        for (auto& [onError, reason] : refused) {
            // The reason is captured by copy because `refused` is cleared before the delivery
            // runs. A callback that is refused again therefore lands in an empty list and waits
            // for the next Poll().
            deliveries.push_back([cb = std::move(onError), reason] {
                if (cb) cb(BackendError{reason});
            });
        }
        refused.clear();

        if (multi && !running.empty()) {
            int stillRunning = 0;
            curl->multi_perform(multi, &stillRunning);
            int queued = 0;
            while (CURLMsg* msg = curl->multi_info_read(multi, &queued)) {
                if (msg->msg != CURLMSG_DONE) continue;
                // Copied out now, because `msg` may not be used once its handle has been removed
                // in Release.
                CURLcode code = msg->data.result;
                Exchange* raw = nullptr;
                curl->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
                for (auto it = running.begin(); it != running.end(); ++it) {
                    if (it->get() != raw) continue;
                    // Ownership is taken before the erase, which would otherwise destroy the
                    // exchange. The erase invalidates `it`, hence the break at the end of this
                    // pass.
                    std::unique_ptr<Exchange> e = std::move(*it);
                    running.erase(it);
                    long status = 0;
                    // Has to be read before Release, which frees the handle that holds it.
                    curl->easy_getinfo(e->easy, CURLINFO_RESPONSE_CODE, &status);
                    Release(*e);
                    if (code != CURLE_OK) {
                        // curl's own detail names the host and port; the message goes to the
                        // log, and the backend's address never does.
                        std::string why = curl->easy_strerror(code);
                        // This is how WriteBody's refusal of an oversized answer shows up.
                        if (code == CURLE_WRITE_ERROR) why = "answer larger than the client accepts";
                        deliveries.push_back([cb = std::move(e->onError), why] {
                            if (cb) cb(BackendError{why});
                        });
                    } else {
                        // std::function needs a copyable callable, which a captured unique_ptr
                        // would prevent, so the exchange moves into a shared_ptr. That also keeps
                        // answerBody alive during the callback.
                        deliveries.push_back([ex = std::shared_ptr<Exchange>(std::move(e)), status] {
                            ex->onAnswer(status, ex->answerBody);
                        });
                    }
                    break;
                }
            }
        }
        for (auto& d : deliveries) d();
    }
};

HttpBackendClient::HttpBackendClient(std::string baseUrl) : HttpBackendClient(std::move(baseUrl), Timeouts{}) {}

HttpBackendClient::HttpBackendClient(std::string baseUrl, Timeouts timeouts) : _impl(std::make_unique<Impl>()) {
    while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
    // Trailing slashes are gone by now because the exchange paths begin with one: an address
    // ending in "/api/" gives "/api/v1/login", not "/api//v1/login".
    _impl->baseUrl = baseUrl;
    _impl->timeouts = timeouts;
    std::string scheme = SchemeOf(baseUrl);
    // The first check that fails sets _unusableReason, which makes Start refuse every exchange.
    // libcurl is opened only for an address that has passed them all.
    if (baseUrl.empty()) {
        _unusableReason = "no backend address configured";
    } else if (scheme != "http" && scheme != "https") {
        _unusableReason = "backend address is not an http or https address";
    } else if (baseUrl.find_first_of("?#") != std::string::npos) {
        // The exchange paths are appended to the address: a query or fragment would swallow them.
        _unusableReason = "backend address must not carry a query or fragment";
    } else {
        std::string failure;
        _impl->curl = CurlLibrary::Get(failure);
        if (_impl->curl == nullptr) _unusableReason = failure;
        else if ((_impl->multi = _impl->curl->multi_init()) == nullptr)
            _unusableReason = "could not start the HTTP client";
    }
}

// Defined here because destroying the unique_ptr needs the complete Impl, which only this source
// file has.
HttpBackendClient::~HttpBackendClient() = default;

void HttpBackendClient::LoginWithDeviceId(const BackendLoginRequest& request, LoginCallback onResult,
                                          ErrorCallback onError) {
    // The error callback is needed in two places: in the answer handler for a bad status or body,
    // and in Start for a transport failure or refusal. Only one of them runs per exchange. The
    // copy is made beforehand because the original is moved away within the same call.
    ErrorCallback errorCopy = onError;
    _impl->Start(
        BackendProtocol::kLoginPath, BackendProtocol::EncodeLoginRequest(request),
        [onResult = std::move(onResult), onError = std::move(errorCopy)](long status, const std::string& body) {
            if (status < 200 || status >= 300) {
                if (onError) onError(BackendError{ForLog(BackendProtocol::DecodeErrorMessage(body, status))});
                return;
            }
            std::string reason;
            // A 2xx status is not enough: a body that fails the protocol's checks is reported as
            // an error too.
            auto result = BackendProtocol::DecodeLoginResult(body, reason);
            if (!result) {
                if (onError) onError(BackendError{ForLog("malformed login answer: " + reason)});
                return;
            }
            if (onResult) onResult(*result);
        },
        std::move(onError), _unusableReason);
}

// Follows the same path as LoginWithDeviceId, with the title-data encoder and decoder.
void HttpBackendClient::GetTitleData(const std::string& titleId, TitleDataCallback onResult, ErrorCallback onError) {
    ErrorCallback errorCopy = onError;
    _impl->Start(
        BackendProtocol::kTitleDataPath, BackendProtocol::EncodeTitleDataRequest(titleId),
        [onResult = std::move(onResult), onError = std::move(errorCopy)](long status, const std::string& body) {
            if (status < 200 || status >= 300) {
                if (onError) onError(BackendError{ForLog(BackendProtocol::DecodeErrorMessage(body, status))});
                return;
            }
            std::string reason;
            auto result = BackendProtocol::DecodeTitleDataResult(body, reason);
            if (!result) {
                if (onError) onError(BackendError{ForLog("malformed title-data answer: " + reason)});
                return;
            }
            if (onResult) onResult(*result);
        },
        std::move(onError), _unusableReason);
}

void HttpBackendClient::Poll() { _impl->Poll(); }

// Refused exchanges count until the next Poll() takes them out. Within a callback, the exchange
// being delivered is no longer counted.
size_t HttpBackendClient::outstandingExchanges() const { return _impl->running.size() + _impl->refused.size(); }

// Drops credentials, query and fragment: "user:pw@host:80/a?k=1" becomes "host:80/a".
std::string HttpBackendClient::RedactedAddress(const std::string& url) {
    std::string rest = url;
    std::string scheme;
    auto p = rest.find("://");
    if (p != std::string::npos) {
        scheme = rest.substr(0, p + 3);
        rest = rest.substr(p + 3);
    }
    // Cut before looking for the path, so that a slash inside the query is not taken for its
    // start.
    auto cut = rest.find_first_of("?#");
    if (cut != std::string::npos) rest = rest.substr(0, cut);
    auto slash = rest.find('/');
    std::string authority = rest.substr(0, slash);
    std::string path = slash == std::string::npos ? std::string() : rest.substr(slash);
    // The last '@' is used, so a password containing one is removed whole. Only the authority is
    // searched, which leaves an '@' in the path alone.
    auto at = authority.rfind('@');
    if (at != std::string::npos) authority = authority.substr(at + 1);
    return scheme + authority + path;
}

} // namespace korvane
