/*
 * Sends a replay with one blocking POST and reports whether an answer came, whatever its status.
 */
#include <httplib.h>

#include "submit/submit.h"

namespace {

constexpr int TimeoutSeconds = 30;

}  // namespace

bool SubmitAvailable() {
    return true;
}

bool SubmitReplay(const std::string& url, const std::string& name, const std::string& replay,
                  SubmitAnswer* answer, std::string* error) {
    // http://HOST[:PORT][/PREFIX]: the board's runs are under the prefix.
    const std::string scheme = "http://";
    if (url.compare(0, scheme.size(), scheme) != 0 || url.size() == scheme.size()) {
        *error = "--submit needs an http:// URL, not '" + url + "'";
        return false;
    }
    const size_t slash = url.find('/', scheme.size());
    // With no slash after the host, npos makes substr take the whole URL.
    const std::string host = url.substr(0, slash);
    std::string prefix = slash == std::string::npos ? "" : url.substr(slash);
    // A prefix of /a/ becomes /a, so the path is /a/runs and not /a//runs.
    while (!prefix.empty() && prefix.back() == '/') {
        prefix.pop_back();
    }
    httplib::Client client(host);
    client.set_connection_timeout(TimeoutSeconds, 0);
    client.set_read_timeout(TimeoutSeconds, 0);
    client.set_write_timeout(TimeoutSeconds, 0);
    const std::string path = prefix + "/runs?name=" + httplib::detail::encode_query_param(name);
    const httplib::Result result = client.Post(path.c_str(), replay, "text/plain");
    // A refusal such as 422 is still an answer: it returns true with its status and body, and the
    // caller must look at the status.
    if (!result) {
        *error = url + ": no answer (" + httplib::to_string(result.error()) + ")";
        return false;
    }
    answer->status = result->status;
    answer->body = result->body;
    // The body's final newline goes, to leave a bare line for printing.
    while (!answer->body.empty() && answer->body.back() == '\n') {
        answer->body.pop_back();
    }
    return true;
}
