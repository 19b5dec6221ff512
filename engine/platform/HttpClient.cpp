#include "engine/platform/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"

namespace engine {

namespace {

const char* const kTag = "HttpClient";

// Enough for the game's parallel needs (a score push and two pulls) without
// opening many sockets from a phone.
constexpr size_t kMaxParallel = 4;
constexpr long kMaxRedirects = 5;
// A reply larger than this fails: nothing the program asks for comes near it,
// so a bigger one is a broken or hostile server. One announced larger fails
// as soon as its headers arrive; one without a length when it passes this.
constexpr size_t kMaxBodyBytes = 64u << 20;
// Longest idle wait of the worker; a wake-up (new request, shutdown) ends it at once.
constexpr int kIdlePollMs = 1000;
constexpr double kMaxTimeoutSeconds = 24.0 * 3600.0;

// Names under the reserved "invalid" domain never resolve: requests to them
// fail here at once, so a placeholder address sends not even a name lookup
// off the machine.
bool hostIsReservedInvalid(const std::string& url) {
    CURLU* parsed = curl_url();
    if (!parsed) return false;
    bool reserved = false;
    char* host = nullptr;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK && host) {
        std::string name(host);
        curl_free(host);
        while (!name.empty() && name.back() == '.') name.pop_back();
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        static const std::string kSuffix = ".invalid";
        reserved =
            name == "invalid" || (name.size() > kSuffix.size() &&
                                  name.compare(name.size() - kSuffix.size(), kSuffix.size(), kSuffix) == 0);
    }
    curl_url_cleanup(parsed);
    return reserved;
}

// What the worker needs of a request: a copy, so that the worker never touches
// the caller's HttpRequest (nor destroys its callback off the main thread).
struct Job {
    uint64_t id = 0;
    std::string url;
    bool post = false;
    std::vector<char> body;
    std::vector<std::string> headers;
    long connectTimeoutMs = 0;
    long totalTimeoutMs = 0;
    Scheduler* scheduler = nullptr;  // kept alive by the pending entry until the client shuts down

    // Transfer state, worker only.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::vector<char> received;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

long toMilliseconds(double seconds) { return static_cast<long>(std::lround(seconds * 1000.0)); }

bool startsWithNoCase(const std::string& text, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (text.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

size_t onBodyBytes(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<Job*>(user);
    size_t n = size * count;
    if (job->received.size() + n > kMaxBodyBytes) {
        job->tooLarge = true;
        return 0;  // aborts the transfer with a write error
    }
    job->received.insert(job->received.end(), data, data + n);
    return n;
}

}  // namespace

struct HttpClient::Result {
    bool succeeded = false;
    long code = 0;
    std::vector<char> body;
    std::string error;
};

struct HttpClient::Impl {
    // --- main thread only ---
    struct Pending {
        std::shared_ptr<HttpRequest> request;
        RefPtr<Scheduler> scheduler;  // the queue the reply goes to must outlive the worker's post
    };
    std::unordered_map<uint64_t, Pending> pending;
    uint64_t nextId = 1;
    // Replies queued on the main thread carry a weak copy; once the client is
    // gone they do nothing.
    std::shared_ptr<char> alive = std::make_shared<char>(0);

    // --- shared with the worker, under `mutex` ---
    std::mutex mutex;
    std::deque<std::unique_ptr<Job>> queue;
    bool stopping = false;

    // Created before and destroyed after the worker; curl_multi_wakeup is the
    // one call the main thread makes on it.
    CURLM* multi = nullptr;
    std::thread worker;

    void run(HttpClient* client, std::weak_ptr<char> token);
    void start(Job& job);
    static void post(Scheduler* scheduler, std::weak_ptr<char> token, HttpClient* client, uint64_t id,
                     Result result);
};

void HttpClient::Impl::post(Scheduler* scheduler, std::weak_ptr<char> token, HttpClient* client, uint64_t id,
                            Result result) {
    scheduler->performFunctionInMainThread(
        [token = std::move(token), client, id, result = std::move(result)]() mutable {
            if (token.expired()) return;
            client->deliver(id, result);
        });
}

void HttpClient::Impl::start(Job& job) {
    CURL* easy = curl_easy_init();
    job.easy = easy;
    if (!easy) return;
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &job);
    curl_easy_setopt(easy, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBodyBytes);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &job);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, job.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, job.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxBodyBytes));

    // Only the web, and a redirect only within the scheme asked for: a
    // server must not be able to send us to a file, another protocol, or
    // from https down to plain http.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR,
                     startsWithNoCase(job.url, "https://") ? "https" : "http");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);

    // curl would otherwise hold back a large body for up to a second waiting
    // for a "100 Continue".
    job.headerList = curl_slist_append(job.headerList, "Expect:");
    for (const std::string& line : job.headers) {
        if (line.find_first_of("\r\n") != std::string::npos) continue;
        if (curl_slist* grown = curl_slist_append(job.headerList, line.c_str())) job.headerList = grown;
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, job.headerList);

    if (job.post) {
        static const char kEmpty[] = "";
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job.body.empty() ? kEmpty : job.body.data());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
}

void HttpClient::Impl::run(HttpClient* client, std::weak_ptr<char> token) {
    std::vector<std::unique_ptr<Job>> active;

    auto release = [this](Job& job) {
        if (job.easy) {
            curl_multi_remove_handle(multi, job.easy);
            curl_easy_cleanup(job.easy);
            job.easy = nullptr;
        }
        curl_slist_free_all(job.headerList);
        job.headerList = nullptr;
    };

    for (;;) {
        std::vector<std::unique_ptr<Job>> starting;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping) break;
            while (active.size() + starting.size() < kMaxParallel && !queue.empty()) {
                starting.push_back(std::move(queue.front()));
                queue.pop_front();
            }
        }
        for (auto& job : starting) {
            start(*job);
            if (!job->easy || curl_multi_add_handle(multi, job->easy) != CURLM_OK) {
                release(*job);
                Result failed;
                failed.error = "could not start the request";
                post(job->scheduler, token, client, job->id, std::move(failed));
                continue;
            }
            active.push_back(std::move(job));
        }

        int running = 0;
        curl_multi_perform(multi, &running);

        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Job* job = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&job));
            CURLcode code = msg->data.result;
            auto it =
                std::find_if(active.begin(), active.end(), [job](const auto& j) { return j.get() == job; });
            if (it == active.end()) continue;

            Result result;
            curl_easy_getinfo(job->easy, CURLINFO_RESPONSE_CODE, &result.code);
            // A transfer that did not complete hands over no body: part of
            // one would read as a whole, shorter reply.
            if (code == CURLE_OK) result.body = std::move(job->received);
            if (job->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
                result.error = "reply body too large";
            } else if (code != CURLE_OK) {
                result.error = job->errorBuffer[0] ? job->errorBuffer : curl_easy_strerror(code);
            } else if (result.code >= 200 && result.code < 300) {
                result.succeeded = true;
            } else {
                result.error = "HTTP status " + std::to_string(result.code);
            }
            release(*job);
            post(job->scheduler, token, client, job->id, std::move(result));
            active.erase(it);
        }

        curl_multi_poll(multi, nullptr, 0, kIdlePollMs, nullptr);
    }

    // Shutting down: abandon what is in flight. Removing a handle closes its
    // connection at once; nothing waits for a server.
    for (auto& job : active) release(*job);
}

namespace {

HttpClient* g_instance = nullptr;

// Joins the worker at process exit, whoever forgot to.
struct InstanceReaper {
    ~InstanceReaper() { HttpClient::destroyInstance(); }
} g_reaper;

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!g_instance) g_instance = new HttpClient;
    return g_instance;
}

void HttpClient::destroyInstance() {
    HttpClient* instance = g_instance;
    g_instance = nullptr;
    delete instance;
}

HttpClient::HttpClient() : _impl(std::make_unique<Impl>()) {
    static std::once_flag curlReady;
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    _impl->multi = curl_multi_init();
    if (!_impl->multi) {
        ENGINE_LOGE(kTag, "curl_multi_init failed: every request will fail");
        return;
    }
    _impl->worker = std::thread(&Impl::run, _impl.get(), this, std::weak_ptr<char>(_impl->alive));
}

HttpClient::~HttpClient() {
    _impl->alive.reset();
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        _impl->stopping = true;
    }
    if (_impl->multi) curl_multi_wakeup(_impl->multi);
    if (_impl->worker.joinable()) _impl->worker.join();
    if (_impl->multi) curl_multi_cleanup(_impl->multi);
    _impl->queue.clear();
    _impl->pending.clear();
}

void HttpClient::setTimeoutForConnect(double seconds) {
    if (!(seconds > 0.0)) {
        ENGINE_LOGW(kTag, "ignoring connect time-out %g s", seconds);
        return;
    }
    _connectTimeout = std::min(seconds, kMaxTimeoutSeconds);
}

void HttpClient::setTimeoutForRead(double seconds) {
    if (!(seconds > 0.0)) {
        ENGINE_LOGW(kTag, "ignoring read time-out %g s", seconds);
        return;
    }
    _readTimeout = std::min(seconds, kMaxTimeoutSeconds);
}

size_t HttpClient::getPendingCount() const { return _impl->pending.size(); }

void HttpClient::send(std::shared_ptr<HttpRequest> request) {
    if (!request) {
        ENGINE_LOGW(kTag, "send: null request ignored");
        return;
    }
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (!scheduler) {
        ENGINE_LOGE(kTag, "send: no scheduler to deliver the reply to; %s dropped",
                    request->getUrl().c_str());
        return;
    }
    uint64_t id = _impl->nextId++;
    _impl->pending[id] = Impl::Pending{request, RefPtr<Scheduler>(scheduler)};

    const bool reserved = hostIsReservedInvalid(request->getUrl());
    if (request->getUrl().empty() || !_impl->multi || reserved) {
        Result failed;
        failed.error = request->getUrl().empty() ? "empty URL"
                       : reserved                ? "host under the reserved .invalid domain, not looked up"
                                                 : "HTTP client unavailable";
        Impl::post(scheduler, _impl->alive, this, id, std::move(failed));
        return;
    }

    auto job = std::make_unique<Job>();
    job->id = id;
    job->url = request->getUrl();
    job->post = request->getMethod() == HttpMethod::Post;
    if (job->post) job->body = request->getBody();
    job->headers = request->getHeaders();
    job->connectTimeoutMs = toMilliseconds(_connectTimeout);
    job->totalTimeoutMs = toMilliseconds(_readTimeout);
    job->scheduler = scheduler;
    {
        std::lock_guard<std::mutex> lock(_impl->mutex);
        _impl->queue.push_back(std::move(job));
    }
    curl_multi_wakeup(_impl->multi);
}

void HttpClient::deliver(uint64_t id, Result& result) {
    auto it = _impl->pending.find(id);
    if (it == _impl->pending.end()) return;
    Impl::Pending entry = std::move(it->second);
    _impl->pending.erase(it);

    const std::shared_ptr<HttpRequest>& request = entry.request;
    if (!result.succeeded) {
        ENGINE_LOGW(kTag, "%s %s: %s", request->getMethod() == HttpMethod::Post ? "POST" : "GET",
                    request->getUrl().c_str(), result.error.c_str());
    }
    if (request->isOwnerGone()) return;
    // A copy: the callback may replace its own request's callback, or shut
    // the client down; nothing below touches the client.
    HttpRequest::ResponseCallback callback = request->getResponseCallback();
    if (!callback) return;
    HttpResponse response(request, result.succeeded, result.code, std::move(result.body),
                          std::move(result.error));
    callback(this, response);
}

}  // namespace engine
