/*
 * Ties libcurl's global init and cleanup to the lifetime of this framework singleton.
 */
#include "engine/run/CurlLibrary.h"

#include <curl/curl.h>

#include <string>

#include "engine/core/base/Exception.h"

namespace kol::impl {

CurlLibrary::CurlLibrary() {
    const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) {
        // Throwing from the constructor means no object exists, so the matching cleanup never
        // runs.
        ThrowException("Error initializing curl library. Error: " + std::to_string(result) + ", " +
                       curl_easy_strerror(result));
    }
}

CurlLibrary::~CurlLibrary() {
    curl_global_cleanup();
}

}  // namespace kol::impl
