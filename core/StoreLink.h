#pragma once
// The app store's details page of this application, built from the store's address (a
// setting in content) and the application's identifier.
#include <string>

struct StoreLink {
    // storeAddress + "/store/apps/details?id=" + identifier; a trailing slash on the
    // address is dropped and the identifier is percent-encoded.
    static std::string DetailsPage(const std::string& storeAddress, const std::string& identifier);
    // The page of this application; opened with the platform's safe opener.
    static void Open(const std::string& storeAddress);
};
