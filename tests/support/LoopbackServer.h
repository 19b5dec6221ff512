#pragma once

#include <httplib.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/testing/FrameDriver.h"

namespace testsupport {

// Steps frames until `done` holds, for at most `seconds` of wall time (a
// real network wait; game time moves one frame per step). False on time-out.
inline bool stepUntil(const std::function<bool()>& done, double seconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::testing::step(1);
        std::this_thread::yield();
    }
    return true;
}

// "a%20b" -> "a b"; a "+" stays a "+" (the client's encoder writes spaces as
// %20, so a plus in the wire text is a plus). Malformed escapes stay as sent.
inline std::string percentDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return -1;
        };
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

using FormFields = std::vector<std::pair<std::string, std::string>>;

// A form body split at "&" and the first "=" of each piece, both sides
// decoded, in wire order.
inline FormFields decodeForm(const std::string& body) {
    FormFields fields;
    if (body.empty()) return fields;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string piece = body.substr(start, end - start);
        const size_t eq = piece.find('=');
        fields.emplace_back(percentDecode(piece.substr(0, eq)),
                            eq == std::string::npos ? std::string() : percentDecode(piece.substr(eq + 1)));
        start = end + 1;
    }
    return fields;
}

inline std::vector<std::string> keysOf(const FormFields& fields) {
    std::vector<std::string> keys;
    for (const auto& f : fields) keys.push_back(f.first);
    return keys;
}

inline std::string fieldOf(const FormFields& fields, const std::string& key) {
    for (const auto& f : fields)
        if (f.first == key) return f.second;
    return std::string();
}

// A real HTTP server on 127.0.0.1, one per test, serving:
// - plain paths for the HTTP client's own tests: "/hello", "/missing" (404),
//   "/binary", "/slow" (held until released), "/echo" (POST, the body back),
//   "/redirect-same", "/redirect-file", "/huge" (past the body limit),
//   "/cut" (closes mid-body);
// - the rank board: "/api/rank/setUserInfo", "/api/rank/getUserRakInfo" and
//   "/api/rank/setRaktype" (form bodies decoded; a score table; pulls answer
//   the asker's own row first, then the rows by score, of one country when
//   the body names one), and the geo-IP lookup "/geoip" (GET);
// - for each rank and geo-IP path a fault to answer with instead, and a hold
//   that keeps replies back until released.
// Every request to a rank or geo-IP path is recorded.
class LoopbackServer {
public:
    enum class Fault {
        None,
        MalformedJson,  // JSON cut short, with a control byte and the asker's uid in it
        WrongTypes,     // right names, wrong kinds of values
        StatusString,   // "status": "1"
        Http500,
        Slow,     // held past any short read time-out (until released or 10 s)
        Dropped,  // headers, then the connection closes before the body
    };

    struct Recorded {
        std::string method;
        std::string path;
        std::string appid;  // the decoded "appid" query parameter
        std::string body;   // as sent
        FormFields fields;  // the body decoded
    };

    struct Row {
        std::string uid;
        int score = 0;
        std::string uinfo;  // as the client sent it (JSON text)
    };

    static constexpr const char* kRegister = "/api/rank/setUserInfo";
    static constexpr const char* kPull = "/api/rank/getUserRakInfo";
    static constexpr const char* kPush = "/api/rank/setRaktype";
    static constexpr const char* kGeoIp = "/geoip";

    LoopbackServer() {
        _sigPipe.restore();
        plainPaths();
        _server.Post(kRegister, [this](const httplib::Request& req, httplib::Response& res) {
            if (answerFault(kRegister, req, res)) return;
            const FormFields f = decodeForm(req.body);
            std::lock_guard<std::mutex> lock(_mutex);
            Row& row = _table[fieldOf(f, "uid")];
            row.uid = fieldOf(f, "uid");
            row.uinfo = fieldOf(f, "uinfo");
            res.set_content(R"({"status":1,"msg":"ok"})", "application/json");
        });
        _server.Post(kPush, [this](const httplib::Request& req, httplib::Response& res) {
            if (answerFault(kPush, req, res)) return;
            const FormFields f = decodeForm(req.body);
            std::lock_guard<std::mutex> lock(_mutex);
            Row& row = _table[fieldOf(f, "uid")];
            row.uid = fieldOf(f, "uid");
            row.score = std::atoi(fieldOf(f, "score").c_str());
            row.uinfo = fieldOf(f, "uinfo");
            res.set_content(R"({"status":1,"msg":"ok"})", "application/json");
        });
        _server.Post(kPull, [this](const httplib::Request& req, httplib::Response& res) {
            if (answerFault(kPull, req, res)) return;
            const FormFields f = decodeForm(req.body);
            res.set_content(pullReply(fieldOf(f, "uid"), fieldOf(f, "country")), "application/json");
        });
        _server.Get(kGeoIp, [this](const httplib::Request& req, httplib::Response& res) {
            if (answerFault(kGeoIp, req, res)) return;
            std::lock_guard<std::mutex> lock(_mutex);
            res.set_content(R"({"status":"success","countryCode":")" + _countryCode + "\"}",
                            "application/json");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // stop() is a no-op until the listen loop runs, so a test that ends
        // quickly would join a server that never stops: wait until it runs.
        for (int i = 0; i < 10000 && !_server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    ~LoopbackServer() {
        release();
        _server.stop();
        _thread.join();
    }

    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }
    std::string base() const { return url(""); }
    int port() const { return _port; }

    static std::string binaryBytes() {
        std::string bytes;
        for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
        bytes += std::string("\0\0tail\0", 7);
        return bytes;
    }

    // --- rank board set-up ---------------------------------------------------
    void setFault(const std::string& path, Fault fault) {
        std::lock_guard<std::mutex> lock(_mutex);
        _faults[path] = fault;
    }
    // Replies of the path wait until release() (or 10 s).
    void hold(const std::string& path) {
        std::lock_guard<std::mutex> lock(_mutex);
        _held[path] = true;
    }
    void setCountryCode(const std::string& code) {
        std::lock_guard<std::mutex> lock(_mutex);
        _countryCode = code;
    }
    // A row of another player.
    void addRow(const std::string& uid, int score, const std::string& nick, const std::string& country) {
        std::lock_guard<std::mutex> lock(_mutex);
        _table[uid] = Row{uid, score,
                          R"({"score":)" + std::to_string(score) + R"(,"countryCode":")" + country +
                              R"(","nick":")" + nick + "\"}"};
    }
    std::map<std::string, Row> table() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _table;
    }

    // --- what arrived ----------------------------------------------------------
    std::vector<Recorded> recorded() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _recorded;
    }
    std::vector<Recorded> recorded(const std::string& path) {
        std::lock_guard<std::mutex> lock(_mutex);
        std::vector<Recorded> out;
        for (const Recorded& r : _recorded)
            if (r.path == path) out.push_back(r);
        return out;
    }
    // The plain "/echo" requests.
    std::vector<httplib::Request> posted() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _posted;
    }

    // --- held replies ------------------------------------------------------------
    void release() {
        std::lock_guard<std::mutex> lock(_mutex);
        _released = true;
        _cv.notify_all();
    }
    // Waits (bounded) until a held or slow request reached its handler.
    bool waitForSlowRequest() {
        std::unique_lock<std::mutex> lock(_mutex);
        return _cv.wait_for(lock, std::chrono::seconds(10), [this] { return _slowArrived > 0; });
    }
    int slowAnswered() {
        std::lock_guard<std::mutex> lock(_mutex);
        return _slowAnswered;
    }

private:
    void plainPaths() {
        _server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        _server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        _server.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(binaryBytes(), "application/octet-stream");
        });
        _server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            waitForRelease();
            std::lock_guard<std::mutex> lock(_mutex);
            ++_slowAnswered;
            res.set_content("late", "text/plain");
        });
        _server.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(_mutex);
            _posted.push_back(req);
            res.set_content(req.body, "application/octet-stream");
        });
        _server.Get("/redirect-same", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect(url("/hello"));
        });
        _server.Get("/redirect-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // Announces one byte past the client's 64 MiB body limit, sends a
        // little, then holds the rest until the test ends.
        _server.Get("/huge", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(
                (64u << 20) + 1, "application/octet-stream", [this](size_t, size_t, httplib::DataSink& sink) {
                    sink.write(std::string(1024, 'x').data(), 1024);
                    std::unique_lock<std::mutex> lock(_mutex);
                    _cv.wait_for(lock, std::chrono::seconds(10), [this] { return _released; });
                    return false;
                });
        });
        // Announces 100 bytes and closes the connection after 10.
        _server.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(100, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
                sink.write("0123456789", 10);
                return false;
            });
        });
    }

    void waitForRelease() {
        std::unique_lock<std::mutex> lock(_mutex);
        ++_slowArrived;
        _cv.notify_all();
        _cv.wait_for(lock, std::chrono::seconds(10), [this] { return _released; });
    }

    // Records the request, waits while the path is held, and answers the
    // path's fault when one is set (true: answered).
    bool answerFault(const std::string& path, const httplib::Request& req, httplib::Response& res) {
        Fault fault;
        bool held;
        std::string uid;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            Recorded r{req.method, path, req.has_param("appid") ? req.get_param_value("appid") : "", req.body,
                       decodeForm(req.body)};
            uid = fieldOf(r.fields, "uid");
            _recorded.push_back(std::move(r));
            fault = _faults.count(path) ? _faults[path] : Fault::None;
            held = _held.count(path) && _held[path];
        }
        if (held || fault == Fault::Slow) waitForRelease();
        const bool pull = path == kPull;
        const bool geo = path == kGeoIp;
        switch (fault) {
            case Fault::None:
            case Fault::Slow:
                return false;
            case Fault::MalformedJson:
                res.set_content("{\"status\":1,\"msg\":\"ok\",\"data\":[{\"u\":\"" + uid + "\",\x01\n\"r\":",
                                "application/json");
                return true;
            case Fault::WrongTypes:
                res.set_content(pull  ? R"({"status":1,"msg":"ok","data":{"0":{"r":1,"u":"x"}}})"
                                : geo ? R"({"status":"success","countryCode":49})"
                                      : R"({"status":true,"msg":["ok"]})",
                                "application/json");
                return true;
            case Fault::StatusString:
                res.set_content(geo ? R"(["countryCode","DE"])" : R"({"status":"1","msg":"ok","data":[]})",
                                "application/json");
                return true;
            case Fault::Http500:
                res.status = 500;
                res.set_content("server error", "text/plain");
                return true;
            case Fault::Dropped:
                res.set_content_provider(100, "application/json",
                                         [](size_t, size_t, httplib::DataSink&) { return false; });
                return true;
        }
        return false;
    }

    // {"status":1,"msg":"ok","data":[own row, then the others by score]}.
    std::string pullReply(const std::string& uid, const std::string& country) {
        std::lock_guard<std::mutex> lock(_mutex);
        std::vector<Row> rows;
        for (const auto& entry : _table) {
            if (entry.first == uid) continue;
            if (!country.empty() &&
                entry.second.uinfo.find("\"countryCode\":\"" + country + "\"") == std::string::npos)
                continue;
            rows.push_back(entry.second);
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row& a, const Row& b) { return a.score > b.score; });
        std::string data;
        const auto rowText = [](const Row& row, int rank) {
            return R"({"r":)" + std::to_string(rank) + R"(,"u":")" + row.uid + R"(","i":")" +
                   escape(row.uinfo) + R"(","s":)" + std::to_string(row.score) + "}";
        };
        auto own = _table.find(uid);
        int ownRank = 0;
        if (own != _table.end()) {
            ownRank = 1;
            for (const Row& r : rows)
                if (r.score > own->second.score) ++ownRank;
            data += rowText(own->second, ownRank);
        } else {
            data += R"({"r":-1,"u":")" + uid + R"("})";
        }
        for (size_t i = 0; i < rows.size(); ++i) data += "," + rowText(rows[i], static_cast<int>(i) + 1);
        return R"({"status":1,"msg":"ok","data":[)" + data + "]}";
    }

    // The text as the body of a JSON string.
    static std::string escape(const std::string& text) {
        std::string out;
        for (char c : text) {
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
                continue;
            }
            if (c == '"' || c == '\\') out.push_back('\\');
            out.push_back(c);
        }
        return out;
    }

    // The server's constructor sets SIGPIPE to ignored. Where a handler was
    // already installed (the embedded JVM's, which passes SIGPIPE by and
    // whose JNI checks report any change to it) that handler is put back
    // once the server is built.
    struct SigPipeKept {
        struct sigaction saved {};
        SigPipeKept() { sigaction(SIGPIPE, nullptr, &saved); }
        void restore() const {
            if (saved.sa_handler != SIG_DFL) sigaction(SIGPIPE, &saved, nullptr);
        }
    };
    SigPipeKept _sigPipe;  // before the server: taken before its constructor runs
    httplib::Server _server;
    std::thread _thread;
    int _port = -1;
    std::mutex _mutex;
    std::condition_variable _cv;
    bool _released = false;
    int _slowArrived = 0;
    int _slowAnswered = 0;
    std::vector<httplib::Request> _posted;
    std::vector<Recorded> _recorded;
    std::map<std::string, Fault> _faults;
    std::map<std::string, bool> _held;
    std::map<std::string, Row> _table;
    std::string _countryCode = "DE";
};

}  // namespace testsupport
