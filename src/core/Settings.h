#pragma once

#include <QString>
#include <array>

// Addresses the program hands to the desktop and the mail domains of the
// account generator, kept together so that a release can change them in one place.
namespace Settings {

struct DefaultLink
{
    const char16_t* name; // at most 10 characters
    const char* url;      // at most 90 single-byte characters
};

// Page of the publisher where newer versions are offered (help picture button).
QString updatePage();

// The 30 classified-ad sites a new link collection starts with, in row order.
const std::array<DefaultLink, 30>& defaultLinks();

// Web-search pages; the keyword follows "?wd=" or "?q=" percent-encoded.
QString baiduSearchPage();  // path "/s"
QString googleSearchPage(); // path "/search"

// Free-mail services of the account window and generator.
QString mail126StartPage();
QString mail163StartPage();
QString mail126Domain();
QString mail163Domain();

} // namespace Settings
