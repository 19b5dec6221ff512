#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class HttpClient;
class HttpResponse;

enum class HttpMethod { Get, Post };

// One request to the HTTP client. Built on the main thread, then handed to
// HttpClient::send, which keeps it (shared) until its reply has been handled;
// the caller may drop its own pointer right away. Changing a request after
// sending it changes nothing on the wire: the client copies what it sends.
class HttpRequest {
public:
    // Runs on the main thread, exactly once per send, at the start of a frame.
    using ResponseCallback = std::function<void(HttpClient* client, const HttpResponse& response)>;

    static std::shared_ptr<HttpRequest> create() { return std::make_shared<HttpRequest>(); }

    void setUrl(std::string url) { _url = std::move(url); }
    const std::string& getUrl() const { return _url; }

    void setMethod(HttpMethod method) { _method = method; }
    HttpMethod getMethod() const { return _method; }

    // The body of a POST, sent byte for byte (no terminating zero added). A GET
    // sends no body whatever is set here.
    void setBody(const char* data, size_t length) { _body.assign(data, data + (data ? length : 0)); }
    void setBody(const std::string& bytes) { _body.assign(bytes.begin(), bytes.end()); }
    const std::vector<char>& getBody() const { return _body; }

    // Header lines "Name: value". A line holding a carriage return or line feed
    // is dropped when sent (it could smuggle in another header).
    void setHeaders(std::vector<std::string> headers) { _headers = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return _headers; }

    // A caller's label; the client does not read it.
    void setTag(std::string tag) { _tag = std::move(tag); }
    const std::string& getTag() const { return _tag; }

    // A caller's pointer, not owned; the client does not read it.
    void setUserData(void* userData) { _userData = userData; }
    void* getUserData() const { return _userData; }

    void setResponseCallback(ResponseCallback callback) {
        _callback = std::move(callback);
        _owner.reset();
        _hasOwner = false;
    }
    // The callback is dropped without a call when `owner` (a Ref's lifeToken())
    // has expired by the time the reply arrives.
    void setResponseCallback(std::weak_ptr<void> owner, ResponseCallback callback) {
        _callback = std::move(callback);
        _owner = std::move(owner);
        _hasOwner = true;
    }
    const ResponseCallback& getResponseCallback() const { return _callback; }
    // True when the callback is bound to an owner that is gone.
    bool isOwnerGone() const { return _hasOwner && _owner.expired(); }

private:
    std::string _url;
    HttpMethod _method = HttpMethod::Get;
    std::vector<char> _body;
    std::vector<std::string> _headers;
    std::string _tag;
    void* _userData = nullptr;
    ResponseCallback _callback;
    std::weak_ptr<void> _owner;  // meaningful only while _hasOwner
    bool _hasOwner = false;
};

// The reply to one request, as its callback sees it.
//
// Succeeded means the exchange completed with an HTTP status of 200-299. Any
// other status (404, 500, an unfollowed redirect...) is delivered too, with
// its code and body, but as not succeeded and with an error text, so callers
// that only look at the flag treat an HTTP error like a failed connection,
// and callers that care about the code can still read it. A request that
// never got a status (refused, timed out, bad URL) has code 0.
class HttpResponse {
public:
    HttpResponse(std::shared_ptr<HttpRequest> request, bool succeeded, long responseCode,
                 std::vector<char> body, std::string errorText)
        : _request(std::move(request)),
          _succeeded(succeeded),
          _responseCode(responseCode),
          _body(std::move(body)),
          _errorText(std::move(errorText)) {}

    const std::shared_ptr<HttpRequest>& getRequest() const { return _request; }
    bool isSucceeded() const { return _succeeded; }
    long getResponseCode() const { return _responseCode; }
    const std::vector<char>& getBody() const { return _body; }
    std::string getBodyText() const { return std::string(_body.begin(), _body.end()); }
    // Empty when succeeded.
    const std::string& getErrorText() const { return _errorText; }

private:
    std::shared_ptr<HttpRequest> _request;
    bool _succeeded;
    long _responseCode;
    std::vector<char> _body;
    std::string _errorText;
};

}  // namespace engine
