// cezcurl: multipart form parts and extra header lines.
//
// The form is built with libcurl's mime API; the parts, their order and the
// bytes on the wire are those of the older form API (a value part has no
// content type, a file part carries the file's last path component as its
// file name and a content type guessed from its extension).
#include <string>

#include "link/net/ezcurl.h"
#include "win32/path.h"

int cezcurl::addheader(const char* line) noexcept {
    if (curl_slist* l = curl_slist_append(headers, line ? line : "")) headers = l;
    if (curl) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    return 0;
}

int cezcurl::clearheaders() noexcept {
    if (curl) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, static_cast<curl_slist*>(nullptr));
    curl_slist_free_all(headers);
    headers = nullptr;
    return 0;
}

namespace {

// A new part at the end of the form (made on first use); null when none.
curl_mimepart* newpart(curl_mime*& form, CURL* curl, const char* name) noexcept {
    if (!form) form = curl_mime_init(curl);
    if (!form) return nullptr;
    curl_mimepart* part = curl_mime_addpart(form);
    if (part) curl_mime_name(part, name ? name : "");
    return part;
}

}  // namespace

int cezcurl::addformvar(const char* name, const char* value) noexcept {
    curl_mimepart* part = newpart(form, curl, name);
    formrc = part ? curl_mime_data(part, value ? value : "", CURL_ZERO_TERMINATED) : CURLE_OUT_OF_MEMORY;
    return formrc == CURLE_OK ? 0 : -1;
}

int cezcurl::addformfile(const char* name, const char* path) noexcept {
    curl_mimepart* part = newpart(form, curl, name);
    if (!part) {
        formrc = CURLE_OUT_OF_MEMORY;
        return -1;
    }
    // libcurl opens the file itself: hand it the host form of the path.
    std::string host;
    try {
        host = win32::hostpath(path);
    } catch (...) {
        formrc = CURLE_OUT_OF_MEMORY;
        return -1;
    }
    formrc = curl_mime_filedata(part, host.c_str());
    return formrc == CURLE_OK ? 0 : -1;
}

int cezcurl::clearform() noexcept {
    if (curl) curl_easy_setopt(curl, CURLOPT_MIMEPOST, static_cast<curl_mime*>(nullptr));
    if (curl) curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_mime_free(form);
    form = nullptr;
    return 0;
}

int cezcurl::setformpost() noexcept {
    if (needhandle() == 0) {
        if (form)
            setcode(curl_easy_setopt(curl, CURLOPT_MIMEPOST, form));
        else
            setcode(curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L));
    }
    return 0;
}

int cezcurl::clearformpost() noexcept {
    if (needhandle() == 0) setcode(curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L));
    return 0;
}
