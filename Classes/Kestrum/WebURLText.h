#pragma once

#include <string>

// A URL's login and the URL without it.
struct WebURLCredentials
{
    std::string user;
    std::string password;
    std::string urlWithout;
};

// When the URL carries a user name: its user and password (percent-decoded) and the URL rebuilt
// without them, keeping every other part (query and fragment included). False for a URL without a
// user name, or one that cannot be parsed.
bool SplitCredentialsFromURL(const std::string& url, WebURLCredentials& credentials);

// The reference (a "Location" value) made absolute against the URL it came from; the reference as
// it is when either cannot be parsed.
std::string ResolveURLReference(const std::string& baseURL, const std::string& reference);
