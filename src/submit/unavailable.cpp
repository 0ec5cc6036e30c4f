/*
 * Stands in for the HTTP client: sending fails with a one-line error.
 */
#include "submit/submit.h"

bool SubmitAvailable() {
    return false;
}

bool SubmitReplay(const std::string&, const std::string&, const std::string&, SubmitAnswer*,
                  std::string* error) {
    *error = "--submit: not available in this build";
    return false;
}
